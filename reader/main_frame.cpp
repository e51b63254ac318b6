#include "reader/main_frame.h"

#include <dde.h>
#include <shellapi.h>

#include "platform/win/text.h"
#include "reader/dde.h"
#include "reader/opening.h"
#include "reader/resource.h"

namespace {

constexpr wchar_t kLayoutKey[] = L"Software\\Orvela\\Orvela Reader\\UI_Setting";
constexpr int kPageBoxWidth = 80;
constexpr int kRatioBoxWidth = 100;
constexpr long kNaturalRatio = 100;
constexpr const wchar_t* RatioChoices[] = {L"10%", L"20%", L"50%", L"100%", L"150%", L"200%", L"300%", L"400%"};

// In the order of art/panes.svg.
enum PaneImage { kMiniatureImage, kBookmarkImage, kDocumentImage };

// In the order of art/commands.svg.
constexpr UINT kPicturedCommands[] = {
    ID_FILE_OPEN,        ID_FILE_CLOSE,  ID_FILE_PROPERTY, ID_EDIT_FIND, ID_PAGE_FIRST, ID_PAGE_PREV,
    ID_PAGE_NEXT,        ID_PAGE_LAST,   ID_FILE_PRINT,    ID_APP_ABOUT, ID_TOOL_DRAG,  ID_TOOL_TEXT,
    ID_TOOL_IMAGE,       ID_FIT_HEIGHT,  ID_FIT_WIDTH,     ID_FIT_PAGE,  ID_ZOOM_OUT,   ID_ZOOM_IN,
    ID_VIEW_FULL_SCREEN, ID_VIEW_SINGLE, ID_VIEW_SEQUENCE, ID_EDIT_COPY};

constexpr UINT kMainToolbar[] = {ID_FILE_OPEN, ID_FILE_CLOSE, ID_FILE_PROPERTY, kSeparator,   ID_EDIT_FIND,
                                 kSeparator,   ID_PAGE_FIRST, ID_PAGE_PREV,     ID_GOTO_PAGE, ID_PAGE_NEXT,
                                 ID_PAGE_LAST, kSeparator,    ID_FILE_PRINT,    kSeparator,   ID_APP_ABOUT};
constexpr UINT kToolsToolbar[] = {ID_TOOL_DRAG, ID_TOOL_TEXT, ID_TOOL_IMAGE, kSeparator,   ID_FIT_HEIGHT, ID_FIT_WIDTH,
                                  ID_FIT_PAGE,  kSeparator,   ID_ZOOM_OUT,   ID_SET_RATIO, ID_ZOOM_IN};
constexpr UINT kViewToolbar[] = {ID_VIEW_FULL_SCREEN, ID_VIEW_SINGLE, ID_VIEW_SEQUENCE};

// 0 for a text that does not begin with one.
long LeadingNumber(const std::wstring& text) {
    return std::wcstol(text.c_str(), nullptr, 10);
}

}  // namespace

CMainFrame::CMainFrame()
    : FrameWindow({.className = L"Orvela.Reader",
                   .resource = IDR_MAINFRAME,
                   .documentMenu = IDR_DOCUMENT,
                   .exStyle = WS_EX_ACCEPTFILES,
                   .layoutKey = kLayoutKey}),
      paneImages_(ImageStrip::FromResource(IDB_PANES)),
      miniaturePane_(*this, {&paneImages_, kMiniatureImage}),
      bookmarkPane_(*this, {&paneImages_, kBookmarkImage}),
      findDialog_(hwnd()) {
    AddCommands();
    AddToolbars();
    Panes().Add(miniaturePane_);
    Panes().Add(bookmarkPane_, &miniaturePane_);
    Documents().SetTabImage({&paneImages_, kDocumentImage});
    ShowRatio(kNaturalRatio);
    RestoreLayout();
    Listen();
}

void CMainFrame::OpenDocument(const std::wstring& path) try {
    // A dialog whose owner is still hidden would have no button on the task bar.
    const Automation document = LoadDocument(IsWindowVisible(hwnd()) ? hwnd() : nullptr, path);
    if (!document) return;
    auto child = std::make_unique<CChildFrame>(*this, Documents());
    child->BindDocument(document.get(), FileNameFromPath(path));
    Documents().Add(std::move(child));
} catch (const ComError&) {
    ReportMissingViewer(hwnd());
}

void CMainFrame::OpenEmptyWindow() try {
    Documents().Add(std::make_unique<CChildFrame>(*this, Documents()));
} catch (const ComError&) {
    ReportMissingViewer(hwnd());
}

void CMainFrame::AddToolbars() {
    Catalog().AddNames(ReadMenu(IDR_TOOLBAR_ONLY_COMMANDS));
    Catalog().SetImages(ImageStrip::FromResource(IDB_COMMANDS), kPicturedCommands);
    Catalog().SetUserImages(ImageStrip::FromFile(L".\\UserImages.bmp"));
    Catalog().AddBox(ID_GOTO_PAGE, {kPageBoxWidth});
    Catalog().AddBox(ID_SET_RATIO, {kRatioBoxWidth, {std::begin(RatioChoices), std::end(RatioChoices)}});
    AddToolbar(ID_MAIN_TOOLBAR, LoadText(IDS_MAIN_TOOLBAR), kMainToolbar);
    AddToolbar(ID_TOOLS_TOOLBAR, LoadText(IDS_TOOLS_TOOLBAR), kToolsToolbar);
    AddToolbar(ID_VIEW_TOOLBAR, LoadText(IDS_VIEW_TOOLBAR), kViewToolbar);
}

void CMainFrame::AddCommands() {
    const auto withDocumentWindow = [this] { return CommandState::EnabledIf(ActiveChild()); };
    Commands()[ID_GOTO_PAGE] = {[this] { OnGotoPage(); }, withDocumentWindow};
    Commands()[ID_SET_RATIO] = {[this] { OnSetRatio(); }, withDocumentWindow};
    Commands()[ID_EDIT_FIND] = {[this] { findDialog_.Show(); }, withDocumentWindow};
    for (const KXVIEW_QUALITY quality : {QUALITY_DRAFT, QUALITY_NORMAL, QUALITY_BEST}) {
        const auto choose = [=, this] {
            if (std::exchange(g_nViewQuality, quality) != quality) ApplyQualityToAll();
        };
        Commands()[ID_QUALITY_DRAFT + quality] = {choose,
                                                  [=] { return CommandState::CheckedIf(g_nViewQuality == quality); }};
    }
}

void CMainFrame::OnGotoPage() {
    const std::wstring& typed = Catalog().BoxOf(ID_GOTO_PAGE)->entered;
    if (!typed.empty()) ActiveChild()->Viewer().Put(DISPID_VIEWER_CURRENT_PAGE, LeadingNumber(typed));
}

void CMainFrame::OnSetRatio() {
    const CViewerCtrl& viewer = ActiveChild()->Viewer();
    viewer.Put(DISPID_VIEWER_VIEW_RATIO, LeadingNumber(Catalog().BoxOf(ID_SET_RATIO)->entered));
    ShowRatio(viewer.GetViewRatio());
}

void CMainFrame::ApplyQualityToAll() {
    for (const DocumentWindow* document : Documents().All()) {
        static_cast<const CChildFrame*>(document)->ApplyQuality();
    }
}

// The bars are refreshed at once, because the frame is never idle while a scroll bar is held.
void CMainFrame::ShowPage(long page, long count) {
    Catalog().BoxOf(ID_GOTO_PAGE)->text = std::to_wstring(page) + L'/' + std::to_wstring(count);
    RefreshBars();
}

void CMainFrame::ClearPage() {
    Catalog().BoxOf(ID_GOTO_PAGE)->text.clear();
    RefreshBars();
}

void CMainFrame::ShowRatio(long ratio) {
    Catalog().BoxOf(ID_SET_RATIO)->text = std::to_wstring(ratio) + L'%';
    RefreshBars();
}

void CMainFrame::LinkPanes(CChildFrame* child) {
    if (child == linked_) return;
    if (const CChildFrame* old = std::exchange(linked_, child)) {
        old->Viewer().SetMiniatureWnd(nullptr);
        old->Viewer().SetBookMarkWnd(nullptr);
    }
    if (!child) return;
    child->Viewer().SetMiniatureWnd(miniaturePane_.Hosted().get());
    child->Viewer().SetBookMarkWnd(bookmarkPane_.Hosted().get());
}

bool CMainFrame::PreTranslate(MSG& message) {
    if (searchingIn_ && message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE) {
        StopSearch();
        return true;
    }
    if (IsWithin(findDialog_.hwnd(), message.hwnd)) return IsDialogMessageW(findDialog_.hwnd(), &message);
    return FrameWindow::PreTranslate(message);
}

void CMainFrame::OnActiveDocumentChanged() {
    FrameWindow::OnActiveDocumentChanged();
    CChildFrame* const child = ActiveChild();
    LinkPanes(child && child->Viewer().GetDoc() ? child : nullptr);
    child ? ShowPage(child->Viewer().GetCurrentPage(), child->Viewer().GetPageCount()) : ClearPage();
    ShowRatio(child ? child->Viewer().GetViewRatio() : kNaturalRatio);
}

LRESULT CMainFrame::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_DDE_INITIATE:
            AnswerDdeInitiate(hwnd(), wParam, lParam);
            return 0;
        case WM_DDE_EXECUTE: {
            const std::wstring path = AcceptDdeExecute(hwnd(), wParam, lParam);
            ComeToFront();
            OpenDocument(path);
            return 0;
        }
        case WM_DDE_TERMINATE:
            AnswerDdeTerminate(hwnd(), wParam, lParam);
            return 0;
        case WM_DROPFILES:
            OnDropFiles(reinterpret_cast<HDROP>(wParam));
            return 0;
        case WM_CANCELMODE:
            StopSearch();
            break;
    }
    constexpr UINT kFirstRegisteredMessage = 0xC000;
    if (message >= kFirstRegisteredMessage && ActiveChild()) {
        if (const LRESULT result = OnNotification(ActiveChild()->Viewer(), message, wParam, lParam)) return result;
    }
    return FrameWindow::OnMessage(message, wParam, lParam);
}

LRESULT CMainFrame::OnNotification(const CViewerCtrl& viewer, UINT message, WPARAM wParam, LPARAM lParam) {
    const BookMarkSelInfo& bookmark = bookmarkPane_.Hosted().Selection();
    if (message == CURPAGE_CHANGED) {
        ShowPage(lParam, wParam);
    } else if (message == RATIO_CHANGED) {
        ShowRatio(lParam);
    } else if (message == SEL_CHANGED) {
        if (viewer.GetCurrentPage() != lParam) viewer.Put(DISPID_VIEWER_CURRENT_PAGE, lParam);
    } else if (message == SEL_CHANGED_BM && lParam == reinterpret_cast<LPARAM>(&bookmark)) {
        // Any program can send a registered message, so no other address is followed.
        viewer.Call(DISPID_VIEWER_GOTO_POSITION, {bookmark.page, static_cast<long>(bookmark.rTop)});
    } else if (message == WM_MINI_SHOW) {
        OnActiveDocumentChanged();
    } else if (message == KXFINDSTRING) {
        return Find(viewer);
    }
    return 0;
}

// The viewer answers the windows while it searches, and shows how far it has come in the status bar. A search that
// the user stops answers 0, so that the dialog says nothing.
long CMainFrame::Find(const CViewerCtrl& viewer) {
    if (searchingIn_) return 0;
    const CDlgFind::Query& query = findDialog_.Asked();
    const long direction = query.lookUp ? FIND_UP : FIND_DOWN;
    searchingIn_ = viewer.hwnd();
    searchStopped_ = false;
    const ScopeExit over([this] { searchingIn_ = nullptr; });
    try {
        const long found = viewer.Call(DISPID_VIEWER_FIND_STRING, {query.text, direction, query.matchCase}).AsLong();
        return searchStopped_ ? 0 : found;
    } catch (const ComError& error) {
        ShowMessage(findDialog_.hwnd(), LoadText(IDS_SEARCH_FAILED) + L"\n\n" + ErrorText(error.Result()),
                    MB_OK | MB_ICONWARNING);
        return 0;
    }
}

void CMainFrame::StopSearch() {
    if (!searchingIn_) return;
    searchStopped_ = true;
    SendMessageW(searchingIn_, WM_CANCELMODE, 0, 0);
}

void CMainFrame::OnDropFiles(HDROP drop) {
    const Unique<HDROP, DragFinish> finish(drop);
    ComeToFront();
    const UINT count = DragQueryFileW(drop, UINT_MAX, nullptr, 0);
    for (UINT index = 0; index < count; ++index) {
        std::wstring path(DragQueryFileW(drop, index, nullptr, 0), L'\0');
        DragQueryFileW(drop, index, path.data(), path.size() + 1);
        OpenDocument(path);
    }
}

void CMainFrame::ComeToFront() {
    if (IsIconic(hwnd())) ShowWindow(hwnd(), SW_RESTORE);
    SetForegroundWindow(GetLastActivePopup(hwnd()));
}
