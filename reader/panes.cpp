#include "reader/panes.h"

#include "reader/page_keys.h"
#include "reader/resource.h"

namespace {

// The control marks the selected page in its own default background colour, so on that it would not show.
constexpr COLORREF kThumbnailBackground = RGB(240, 244, 250);

}  // namespace

ControlPane::ControlPane(FrameSite& frame, UINT id, UINT title, Image icon)
    : Pane(frame.FrameHandle(), id, LoadText(title), icon), frame_(frame) {}

void ControlPane::TellFrame(UINT message, WPARAM wParam, LPARAM lParam) const {
    SendMessageW(frame_.FrameHandle(), message, wParam, lParam);
}

LRESULT ControlPane::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SIZE) Hosted().MoveTo(Inflated(ClientRect(hwnd()), -1, -1));
    if (message == WM_DESTROY) Hosted().Close();
    return Pane::OnMessage(message, wParam, lParam);
}

void ControlPane::Paint(HDC dc) {
    const RECT client = ClientRect(hwnd());
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNSHADOW));
}

CWorkSpaceBar::CWorkSpaceBar(FrameSite& frame, Image icon)
    : ControlPane(frame, ID_MINIATURE_PANE, IDS_MINIATURE, icon), miniature_(hwnd()) {
    miniature_.SetBackColor(kThumbnailBackground);
    Listen();
}

LRESULT CWorkSpaceBar::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == COLS_CHANGED) TellFrame(message, 0, miniature_.Get(DISPID_MINI_COLS).AsLong());
    if (message == SEL_CHANGED) TellFrame(message, 0, miniature_.Get(DISPID_MINI_SEL_PAGE).AsLong());
    switch (message) {
        case WM_CONTEXTMENU:
            return 0;
        case WM_SHOWWINDOW:
            TellFrame(WM_MINI_SHOW, wParam, lParam);
            break;
        case WM_KEYDOWN:
            OnKey(wParam);
            return 0;
        case WM_MOUSEWHEEL:
            OnWheel(GET_WHEEL_DELTA_WPARAM(wParam));
            return 0;
    }
    return ControlPane::OnMessage(message, wParam, lParam);
}

void CWorkSpaceBar::OnKey(WPARAM key) const {
    if (key == VK_UP || key == VK_LEFT) frame_.PostCommand(ID_PAGE_PREV);
    if (key == VK_DOWN || key == VK_RIGHT) frame_.PostCommand(ID_PAGE_NEXT);
    PostFirstOrLastPage(frame_, key);
}

void CWorkSpaceBar::OnWheel(int delta) {
    for (wheelRest_ += delta; std::abs(wheelRest_) >= WHEEL_DELTA;) {
        SendMessageW(miniature_.hwnd(), WM_VSCROLL, wheelRest_ > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
        wheelRest_ -= wheelRest_ > 0 ? WHEEL_DELTA : -WHEEL_DELTA;
    }
}

CWorkSpaceBar2::CWorkSpaceBar2(FrameSite& frame, Image icon)
    : ControlPane(frame, ID_BOOKMARK_PANE, IDS_BOOKMARK, icon), bookmarks_(hwnd()) {
    bookmarks_.SetBackColor(GetSysColor(COLOR_WINDOW));
    Listen();
}

LRESULT CWorkSpaceBar2::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == SEL_CHANGED_BM) TellFrame(message, wParam, lParam);
    if (message == WM_SETFOCUS) SetFocus(bookmarks_.hwnd());
    return ControlPane::OnMessage(message, wParam, lParam);
}
