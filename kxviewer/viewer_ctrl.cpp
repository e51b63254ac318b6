#include "kxviewer/viewer_ctrl.h"

#include <windowsx.h>

#include <cstdio>

#include "kxviewer/res/resource.h"
#include "kxviewer/scroll_bar.h"
#include "platform/win/library.h"
#include "platform/win/text.h"

namespace {

const ControlClass kClass{CLSID_ViewerCtrl, DIID__IViewerCtrlEvents, 0xFFFFFF, WS_HSCROLL | WS_VSCROLL};

// Null for a value that names no tool.
HCURSOR CursorOf(KXVIEW_TOOL tool) {
    if (tool == TOOL_DRAG) return LoadCursorW(ThisModule(), MAKEINTRESOURCEW(IDC_DRAG));
    if (tool == TOOL_TEXT) return LoadCursorW(nullptr, IDC_IBEAM);
    return tool == TOOL_NONE || tool == TOOL_IMAGE ? LoadCursorW(nullptr, IDC_ARROW) : nullptr;
}

// After that the status bar shows how far a search has come.
constexpr DWORD kMomentMs = 300;

std::wstring SearchProgress(int page, int pageCount) {
    wchar_t text[256];
    std::swprintf(text, std::size(text), LoadText(IDS_SEARCHING).c_str(), page + 1, pageCount);
    return text;
}

// Hosts count pages from 1.
int PageIndex(LONG number) {
    return number >= 1 ? number - 1 : kNoPage;
}

}  // namespace

CViewerCtrl::CViewerCtrl() : DualControl(kClass), cursor_(CursorOf(tool_)) {}

HRESULT CViewerCtrl::get_doc(IViewerDoc** document) {
    return ComAnswer(document, [&] { return state_.document ? ComPtr(&state_.document->Object()).Detach() : nullptr; });
}

HRESULT CViewerCtrl::AttachDoc(IViewerDoc* document, VARIANT_BOOL* ret) {
    return ComAnswer(ret, [&] {
        const auto alive = KeepAlive();
        const ComPtr<CViewerDoc> own = CViewerDoc::Own::Behind(document);
        ChangeDocument(own.get());
        if (!own) return VARIANT_FALSE;
        Fire(DISPID_VIEWER_ON_CUR_PAGE_CHANGED);
        Fire(DISPID_VIEWER_ON_RATIO_CHANGED);
        return VARIANT_TRUE;
    });
}

HRESULT CViewerCtrl::DetachDoc() {
    return ComGuarded([&] { ChangeDocument(nullptr); });
}

void CViewerCtrl::ChangeDocument(CViewerDoc* document) {
    StopSearch();
    document ? state_.StartRender(*document) : state_.StopRender();
    announcedPage_ = 0;
    view_.Restart();
    bookMarkWnd_.Refresh();
    miniatureWnd_.Refresh();
}

HRESULT CViewerCtrl::get_MiniatureWnd(IViewerMiniature** pane) {
    return ComAnswer(pane, [&] { return miniatureWnd_.Get().Detach(); });
}

HRESULT CViewerCtrl::put_MiniatureWnd(IViewerMiniature* pane) {
    return ComGuarded([&] { miniatureWnd_.Set(CViewerMiniature::Own::Behind(pane)); });
}

HRESULT CViewerCtrl::get_BookMarkWnd(IViewerBM** pane) {
    return ComAnswer(pane, [&] { return bookMarkWnd_.Get().Detach(); });
}

HRESULT CViewerCtrl::put_BookMarkWnd(IViewerBM* pane) {
    return ComGuarded([&] { bookMarkWnd_.Set(CViewerBM::Own::Behind(pane)); });
}

HRESULT CViewerCtrl::get_ViewRatio(LONG* ratio) {
    return ComAnswer(ratio, [&] { return view_.Ratio(); });
}

HRESULT CViewerCtrl::put_ViewRatio(LONG ratio) {
    if (view_.Style() == VIEW_SINGLE && ratio == view_.Ratio()) return S_OK;
    return ComGuarded([&] { ChangeRatio([&] { view_.SetRatio(std::clamp<int>(ratio, kMinRatio, kMaxRatio)); }); });
}

HRESULT CViewerCtrl::get_AutoViewMode(KXVIEW_AUTOMODE* mode) {
    return ComAnswer(mode, [&] { return view_.AutoMode(); });
}

HRESULT CViewerCtrl::put_AutoViewMode(KXVIEW_AUTOMODE mode) {
    if (!state_.document) return S_OK;
    return ComGuarded([&] { ChangeRatio([&] { view_.AutoFit(mode); }); });
}

void CViewerCtrl::ChangeRatio(const std::function<void()>& change) {
    const int oldRatio = view_.Ratio();
    change();
    if (view_.Ratio() != oldRatio) Fire(DISPID_VIEWER_ON_RATIO_CHANGED);
}

HRESULT CViewerCtrl::get_ViewStyle(KXVIEW_STYLE* style) {
    return ComAnswer(style, [&] { return view_.Style(); });
}

HRESULT CViewerCtrl::put_ViewStyle(KXVIEW_STYLE style) {
    view_.SetStyle(style);
    return S_OK;
}

HRESULT CViewerCtrl::get_ViewQuality(KXVIEW_QUALITY* quality) {
    return ComAnswer(quality, [&] { return state_.quality; });
}

HRESULT CViewerCtrl::put_ViewQuality(KXVIEW_QUALITY quality) {
    // Painting asks for the pages at the quality of the moment.
    if (std::exchange(state_.quality, quality) != quality) Invalidate();
    return S_OK;
}

HRESULT CViewerCtrl::get_CurrentTool(KXVIEW_TOOL* tool) {
    return ComAnswer(tool, [&] { return tool_; });
}

HRESULT CViewerCtrl::put_CurrentTool(KXVIEW_TOOL tool) {
    tool_ = tool;
    if (const HCURSOR cursor = CursorOf(tool)) SetCursor(cursor_ = cursor);
    return S_OK;
}

HRESULT CViewerCtrl::get_CurrentPage(LONG* page) {
    return ComAnswer(page, [&] { return CurrentPage() + 1; });
}

HRESULT CViewerCtrl::put_CurrentPage(LONG page) {
    view_.Move(&CKXTheme::GotoPage, PageIndex(page));
    return S_OK;
}

HRESULT CViewerCtrl::get_First(VARIANT_BOOL* first) {
    return ComAnswer(first, [&] { return ToVariantBool(view_.Theme().IsFirst()); });
}

HRESULT CViewerCtrl::get_Last(VARIANT_BOOL* last) {
    return ComAnswer(last, [&] { return ToVariantBool(view_.Theme().IsLast() || announcedPage_ == PageCount() - 1); });
}

HRESULT CViewerCtrl::GotoFirst() {
    return announcedPage_ == 0 && CurrentPage() == 0 ? S_OK : Goto(0, announcedPage_ != 0);
}

HRESULT CViewerCtrl::GotoPrev() {
    const int page = std::max(0, CurrentPage() - 1);
    return Goto(page, page != announcedPage_);
}

HRESULT CViewerCtrl::GotoNext() {
    const int page = CurrentPage() + 1;
    return Goto(std::min(page, PageCount() - 1), page < PageCount());
}

HRESULT CViewerCtrl::GotoLast() {
    return Goto(PageCount() - 1, announcedPage_ != PageCount() - 1);
}

HRESULT CViewerCtrl::Goto(int page, bool announce) {
    if (PageCount() == 0) return S_OK;
    return ComGuarded([&] {
        // First, so that a sink which asks for the current page gets the new one.
        view_.Move(&CKXTheme::GotoPage, page);
        if (announce) AnnouncePage(page);
    });
}

void CViewerCtrl::OnDrawn() {
    if (const int page = CurrentPage(); page != kNoPage && page != announcedPage_) AnnouncePage(page);
}

void CViewerCtrl::AnnouncePage(int page) {
    const auto alive = KeepAlive();
    announcedPage_ = state_.mini.selected = page;
    Fire(DISPID_VIEWER_ON_CUR_PAGE_CHANGED);
    miniatureWnd_.Refresh();
}

HRESULT CViewerCtrl::GotoPosition(LONG page, LONG offy) {
    view_.Move(&CKXTheme::GotoPosition, PageIndex(page), offy);
    return S_OK;
}

HRESULT CViewerCtrl::Scroll(int code) {
    view_.Move(&CKXTheme::VScroll, code, 0);
    return S_OK;
}

HRESULT CViewerCtrl::get_SelectedText(BSTR* text) {
    const PageSelection& selection = view_.Selection();
    return ComAnswer(text,
                     [&] { return selection.Page() == kNoPage ? nullptr : MakeBstr(selection.Text()).release(); });
}

// The window goes on answering while the search runs, so a host may ask for another meanwhile; it is refused.
HRESULT CViewerCtrl::FindString(BSTR text, KXVIEW_FINDDIR direction, VARIANT_BOOL byCase, LONG* page) {
    return ComAnswer(page, [&] {
        if (search_) throw ComError(E_PENDING);
        const auto alive = KeepAlive();
        const DWORD start = GetTickCount();
        bool shown = false;
        SearchPace pace;
        pace.tick = [&] {
            if (GetTickCount() - start < kMomentMs || pace.reached == kNoPage || pace.stop) return;
            shown = true;
            ShowStatusText(SearchProgress(pace.reached, PageCount()));
        };
        search_ = &pace;
        const ScopeExit over([&] {
            search_ = nullptr;
            if (shown) ShowStatusText(L"");
        });
        const int found = view_.Find({UpToNul(text, SysStringLen(text)), direction == FIND_DOWN, byCase != 0}, pace);
        return found == kNoPage ? -1 : found + 1;
    });
}

void CViewerCtrl::StopSearch() const {
    if (search_) search_->stop = true;
}

HRESULT CViewerCtrl::Print(VARIANT_BOOL* ret) {
    return ComAnswer(ret, [&] {
        return RunDialog([&](const ViewDocLink& link) { link.Print(Window(), std::max(0, CurrentPage())); });
    });
}

HRESULT CViewerCtrl::DispPorperty(VARIANT_BOOL* ret) {
    return ComAnswer(ret, [&] { return RunDialog([&](const ViewDocLink& link) { link.ShowProperties(Window()); }); });
}

// The host runs inside the dialog's message loop. It may detach the document and let go of everything meanwhile.
VARIANT_BOOL CViewerCtrl::RunDialog(const std::function<void(const ViewDocLink&)>& dialog) {
    if (!state_.document) return VARIANT_FALSE;
    const auto alive = KeepAlive();
    const CViewerDoc::Attachment inUse(state_.document->Object());
    dialog(inUse.get()->Link());
    return VARIANT_TRUE;
}

HRESULT CViewerCtrl::DispConfig(KXVIEW_CONF type) {
    return ComGuarded([&] {
        const auto alive = KeepAlive();
        const EngineLibrary* const engine = ViewEngine(type);
        if (engine && engine->ViewConfig) engine->ViewConfig(Window());
    });
}

LRESULT CViewerCtrl::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
        case WM_SIZE:
            ChangeRatio([&] { view_.SetWindow(Window(), ClientSize()); });
            return 0;
        case WM_DESTROY:
            StopSearch();
            view_.ForgetWindow();
            return 0;
        case WM_CANCELMODE:
            StopSearch();
            break;
        case WM_HSCROLL:
            view_.Move(&CKXTheme::OnHScroll, LOWORD(wParam), HIWORD(wParam));
            return 0;
        case WM_VSCROLL:
            view_.Move(&CKXTheme::VScroll, LOWORD(wParam), TrackPosition(Window(), SB_VERT));
            return 0;
        case WM_PAGE_READY:
            view_.OnPageReady(lParam);
            return 0;
        case WM_SETCURSOR:
            if (LOWORD(lParam) != HTCLIENT) break;
            SetCursor(cursor_);
            return TRUE;
    }
    return OnMouse(message, wParam, lParam) ? 0 : DualControl::OnMessage(message, wParam, lParam);
}

bool CViewerCtrl::OnMouse(UINT message, WPARAM wParam, LPARAM lParam) {
    const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (message) {
        case WM_LBUTTONDOWN:
            SetFocus(Window());
            view_.OnLButtonDown(point);
            return true;
        case WM_MOUSEMOVE:
            view_.MouseMove(point, tool_);
            return true;
        case WM_LBUTTONUP:
        case WM_CAPTURECHANGED:
            view_.EndDrag();
            return true;
        case WM_RBUTTONDOWN:
            SetFocus(Window());
            return true;
        case WM_MOUSEWHEEL:
            view_.Move(&CKXTheme::OnMouseWheel, -GET_WHEEL_DELTA_WPARAM(wParam));
            return true;
        default:
            return false;
    }
}
