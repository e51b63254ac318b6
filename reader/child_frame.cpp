#include "reader/child_frame.h"

#include "platform/ui/popup_menus.h"
#include "reader/clipboard.h"
#include "reader/page_keys.h"
#include "reader/resource.h"

namespace {

constexpr COLORREF kAroundThePages = RGB(0, 0, 0x40);
constexpr long kSmallestRatio = 10;
constexpr long kLargestRatio = 400;
constexpr UINT_PTR AUTOSCROLL_TIMER = 100;
constexpr UINT kAutoScrollMs = 100;

struct Choice {
    UINT command;
    DISPID property;
    long value;
};

constexpr Choice kChoices[] = {
    {ID_TOOL_DRAG, DISPID_VIEWER_CURRENT_TOOL, TOOL_DRAG},
    {ID_TOOL_TEXT, DISPID_VIEWER_CURRENT_TOOL, TOOL_TEXT},
    {ID_FIT_WIDTH, DISPID_VIEWER_AUTO_VIEW_MODE, AUTO_VIEW_FITWIDTH},
    {ID_FIT_HEIGHT, DISPID_VIEWER_AUTO_VIEW_MODE, AUTO_VIEW_FITHEIGHT},
    {ID_FIT_PAGE, DISPID_VIEWER_AUTO_VIEW_MODE, AUTO_VIEW_FITPAGE},
    {ID_VIEW_SINGLE, DISPID_VIEWER_VIEW_STYLE, VIEW_SINGLE},
    {ID_VIEW_SEQUENCE, DISPID_VIEWER_VIEW_STYLE, VIEW_SEQUENCE},
};

struct Method {
    UINT command;
    DISPID method;
    DISPID disabledBy = DISPID_UNKNOWN;
};

constexpr Method kMethods[] = {
    {ID_FILE_PRINT, DISPID_VIEWER_PRINT},
    {ID_FILE_PROPERTY, DISPID_VIEWER_DISP_PROPERTY},
    {ID_SCROLL_PAGE_UP, DISPID_VIEWER_SCROLL_PAGE_UP},
    {ID_SCROLL_PAGE_DOWN, DISPID_VIEWER_SCROLL_PAGE_DOWN},
    {ID_PAGE_FIRST, DISPID_VIEWER_GOTO_FIRST, DISPID_VIEWER_FIRST},
    {ID_PAGE_PREV, DISPID_VIEWER_GOTO_PREV, DISPID_VIEWER_FIRST},
    {ID_PAGE_NEXT, DISPID_VIEWER_GOTO_NEXT, DISPID_VIEWER_LAST},
    {ID_PAGE_LAST, DISPID_VIEWER_GOTO_LAST, DISPID_VIEWER_LAST},
};

// The control itself knows no keys.
struct ScrollKey {
    WPARAM key;
    UINT message;
    WPARAM request;
};

constexpr int kLinesPerKey = 5;  // its line is a few pixels
constexpr ScrollKey kScrollKeys[] = {
    {VK_UP, WM_VSCROLL, SB_LINEUP},
    {VK_DOWN, WM_VSCROLL, SB_LINEDOWN},
    {VK_LEFT, WM_HSCROLL, SB_LINELEFT},
    {VK_RIGHT, WM_HSCROLL, SB_LINERIGHT},
};

}  // namespace

CChildFrame::CChildFrame(FrameSite& frame, DocumentArea& area) : DocumentWindow(area), frame_(frame), viewer_(hwnd()) {
    viewer_.SetBackColor(kAroundThePages);
    viewer_.OnStatusText([&frame](const std::wstring& text) { frame.ShowStatusText(text); });
    viewer_.MoveTo(ClientRect(hwnd()));
    AddCommands();
    AddViewerCommands();
    Listen();
}

void CChildFrame::BindDocument(IDispatch* document, const std::wstring& title) {
    SetWindowTextW(hwnd(), title.c_str());
    ApplyQuality();
    viewer_.Call(DISPID_VIEWER_ATTACH_DOC, {document});
}

void CChildFrame::ApplyQuality() const {
    viewer_.Put(DISPID_VIEWER_VIEW_QUALITY, long{g_nViewQuality});
}

bool CChildFrame::PreTranslate(const MSG& message) {
    if (message.message != WM_KEYDOWN) return false;
    if (PostFirstOrLastPage(frame_, message.wParam)) return true;
    const auto scroll = std::ranges::find(kScrollKeys, message.wParam, &ScrollKey::key);
    if (scroll == std::end(kScrollKeys)) return false;
    for (int line = 0; line < kLinesPerKey; ++line) {
        SendMessageW(viewer_.hwnd(), scroll->message, scroll->request, 0);
    }
    return true;
}

void CChildFrame::AddCommands() {
    commands_[ID_FILE_CLOSE] = {[this] { SendMessageW(hwnd(), WM_CLOSE, 0, 0); }};
    commands_[ID_EDIT_COPY] = {[this] { CopyToClipboard(hwnd(), viewer_.GetSelectedText()); },
                               [this] { return CommandState::EnabledIf(!viewer_.GetSelectedText().empty()); }};
    commands_[ID_ZOOM_OUT] = {[this] { viewer_.Put(DISPID_VIEWER_VIEW_RATIO, viewer_.GetViewRatio() * 8 / 10); },
                              [this] { return CommandState::EnabledIf(viewer_.GetViewRatio() > kSmallestRatio); }};
    commands_[ID_ZOOM_IN] = {[this] { viewer_.Put(DISPID_VIEWER_VIEW_RATIO, viewer_.GetViewRatio() * 10 / 8); },
                             [this] { return CommandState::EnabledIf(viewer_.GetViewRatio() < kLargestRatio); }};
    commands_[ID_AUTO_SCROLL] = {[this] { ToggleAutoScroll(); }};
}

void CChildFrame::AddViewerCommands() {
    for (const Choice& choice : kChoices) {
        commands_[choice.command] = {
            [&choice, this] { viewer_.Put(choice.property, choice.value); },
            [&choice, this] { return CommandState::ChosenIf(viewer_.Get(choice.property).AsLong() == choice.value); }};
    }
    for (const Method& entry : kMethods) {
        commands_[entry.command] = {[&entry, this] { viewer_.Call(entry.method); }};
        if (entry.disabledBy == DISPID_UNKNOWN) continue;
        commands_[entry.command].state = [&entry, this] {
            return CommandState::EnabledIf(!viewer_.Get(entry.disabledBy).AsBool());
        };
    }
}

void CChildFrame::ToggleAutoScroll() {
    autoScrolling_ = !autoScrolling_;
    if (autoScrolling_) {
        SetTimer(hwnd(), AUTOSCROLL_TIMER, kAutoScrollMs, nullptr);
    } else {
        KillTimer(hwnd(), AUTOSCROLL_TIMER);
    }
}

LRESULT CChildFrame::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // The boxes of the main frame show the active window alone.
    if (message == CURPAGE_CHANGED && IsActive()) {
        SendMessageW(frame_.FrameHandle(), message, viewer_.GetPageCount(), viewer_.GetCurrentPage());
    } else if (message == RATIO_CHANGED && IsActive()) {
        SendMessageW(frame_.FrameHandle(), message, 0, viewer_.GetViewRatio());
    }
    switch (message) {
        case WM_SIZE:
            if (wParam != SIZE_MINIMIZED) viewer_.MoveTo(ClientRect(hwnd()));
            break;
        case WM_SETFOCUS:
            DocumentWindow::OnMessage(message, wParam, lParam);
            if (!IsIconic(hwnd())) SetFocus(viewer_.hwnd());
            return 0;
        case WM_CONTEXTMENU:
            frame_.Menus().Show(ReadPopupMenu(IDR_VIEWER_MENU), ContextMenuPoint(hwnd(), lParam));
            return 0;
        case WM_TIMER:
            viewer_.Call(DISPID_VIEWER_SCROLL_LINE_DOWN);
            break;
        case WM_DESTROY:
            viewer_.Call(DISPID_VIEWER_DETACH_DOC);
            viewer_.Close();
            break;
    }
    return DocumentWindow::OnMessage(message, wParam, lParam);
}
