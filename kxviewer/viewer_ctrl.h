// The viewer control: shows a document page by page, and keeps its host and its two panes informed.
#pragma once

#include "kxviewer/page_view.h"
#include "kxviewer/viewer_bm.h"
#include "kxviewer/viewer_miniature.h"

class CViewerCtrl : public DualControl<IViewerCtrl> {
public:
    CViewerCtrl();

    STDMETHODIMP get_doc(IViewerDoc** document) override;
    STDMETHODIMP AttachDoc(IViewerDoc* document, VARIANT_BOOL* ret) override;
    STDMETHODIMP DetachDoc() override;
    STDMETHODIMP get_MiniatureWnd(IViewerMiniature** pane) override;
    STDMETHODIMP put_MiniatureWnd(IViewerMiniature* pane) override;
    STDMETHODIMP get_BookMarkWnd(IViewerBM** pane) override;
    STDMETHODIMP put_BookMarkWnd(IViewerBM* pane) override;

    STDMETHODIMP get_ViewRatio(LONG* ratio) override;
    STDMETHODIMP put_ViewRatio(LONG ratio) override;
    STDMETHODIMP get_AutoViewMode(KXVIEW_AUTOMODE* mode) override;
    STDMETHODIMP put_AutoViewMode(KXVIEW_AUTOMODE mode) override;
    STDMETHODIMP get_ViewStyle(KXVIEW_STYLE* style) override;
    STDMETHODIMP put_ViewStyle(KXVIEW_STYLE style) override;
    STDMETHODIMP get_ViewQuality(KXVIEW_QUALITY* quality) override;
    STDMETHODIMP put_ViewQuality(KXVIEW_QUALITY quality) override;
    STDMETHODIMP get_CurrentTool(KXVIEW_TOOL* tool) override;
    STDMETHODIMP put_CurrentTool(KXVIEW_TOOL tool) override;

    STDMETHODIMP get_CurrentPage(LONG* page) override;
    STDMETHODIMP put_CurrentPage(LONG page) override;
    STDMETHODIMP get_First(VARIANT_BOOL* first) override;
    STDMETHODIMP get_Last(VARIANT_BOOL* last) override;
    STDMETHODIMP GotoFirst() override;
    STDMETHODIMP GotoPrev() override;
    STDMETHODIMP GotoNext() override;
    STDMETHODIMP GotoLast() override;
    STDMETHODIMP GotoPosition(LONG page, LONG offy) override;
    STDMETHODIMP ScrollLineUp() override { return Scroll(SB_LINEUP); }
    STDMETHODIMP ScrollLineDown() override { return Scroll(SB_LINEDOWN); }
    STDMETHODIMP ScrollPageUp() override { return Scroll(SB_PAGEUP); }
    STDMETHODIMP ScrollPageDown() override { return Scroll(SB_PAGEDOWN); }

    STDMETHODIMP get_SelectedText(BSTR* text) override;
    STDMETHODIMP FindString(BSTR text, KXVIEW_FINDDIR direction, VARIANT_BOOL byCase, LONG* page) override;

    STDMETHODIMP Print(VARIANT_BOOL* ret) override;
    STDMETHODIMP DispPorperty(VARIANT_BOOL* ret) override;
    STDMETHODIMP DispConfig(KXVIEW_CONF type) override;

private:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool OnMouse(UINT message, WPARAM wParam, LPARAM lParam);
    void OnDraw(HDC dc) override { view_.Draw(dc); }
    void OnDrawn() override;

    int PageCount() const { return state_.document ? state_.document->PageCount() : 0; }
    int CurrentPage() const { return view_.Theme().GetCurPage(); }
    void ChangeDocument(CViewerDoc* document);
    // Fires OnRatioChanged when the change leads to another ratio.
    void ChangeRatio(const std::function<void()>& change);
    HRESULT Goto(int page, bool announce);
    void AnnouncePage(int page);
    HRESULT Scroll(int code);
    VARIANT_BOOL RunDialog(const std::function<void(const ViewDocLink&)>& dialog);
    void StopSearch() const;

    ViewState state_;
    PageView view_{state_};
    PaneLink<CViewerMiniature> miniatureWnd_{state_};
    PaneLink<CViewerBM> bookMarkWnd_{state_};
    int announcedPage_ = 0;
    KXVIEW_TOOL tool_ = TOOL_DRAG;
    SearchPace* search_ = nullptr;  // while one runs
    HCURSOR cursor_;
};
