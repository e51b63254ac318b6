// The reader's main window. Its page box, its ratio box and its panes follow the active document window.
#pragma once

#include "platform/ui/frame.h"
#include "reader/child_frame.h"
#include "reader/dialogs.h"
#include "reader/panes.h"

class CMainFrame : public FrameWindow {
public:
    // Throws ComError when the controls of the panes cannot be created.
    CMainFrame();
    ~CMainFrame() override { Destroy(); }

    // Both tell the user when they fail.
    void OpenDocument(const std::wstring& path);
    void OpenEmptyWindow();

private:
    void AddToolbars();
    void AddCommands();
    CChildFrame* ActiveChild() { return static_cast<CChildFrame*>(Documents().Active()); }

    void OnGotoPage();
    void OnSetRatio();
    void ApplyQualityToAll();
    void ShowPage(long page, long count);
    void ClearPage();
    void ShowRatio(long ratio);
    // Null unlinks them.
    void LinkPanes(CChildFrame* child);

    bool PreTranslate(MSG& message) override;
    void OnActiveDocumentChanged() override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnNotification(const CViewerCtrl& viewer, UINT message, WPARAM wParam, LPARAM lParam);
    long Find(const CViewerCtrl& viewer);
    void StopSearch();
    void OnDropFiles(HDROP drop);
    void ComeToFront();

    ImageStrip paneImages_;
    CWorkSpaceBar miniaturePane_;
    CWorkSpaceBar2 bookmarkPane_;
    CDlgFind findDialog_;
    CChildFrame* linked_ = nullptr;
    HWND searchingIn_ = nullptr;  // the viewer, while it searches
    bool searchStopped_ = false;
};
