#include "platform/ui/floating_frame.h"

namespace {

constexpr POINT kSmallestSize = {120, 100};

}  // namespace

FloatingFrame::FloatingFrame(HWND owner, DWORD style, Handlers handlers)
    : Window({.className = WindowClass(L"Orvela.Floating"),
              .style = style | WS_POPUP | WS_CLIPCHILDREN,
              .exStyle = WS_EX_TOOLWINDOW,
              .parent = owner}),
      handlers_(std::move(handlers)) {
    Listen();
}

void FloatingFrame::Show(HWND content, const RECT& onScreen) {
    placing_ = true;
    Reparent(content, hwnd());
    MoveTo(hwnd(), onScreen);
    MoveTo(content, ClientRect(hwnd()));
    SetShown(content, true);
    SetShown(hwnd(), IsWindowVisible(GetWindow(hwnd(), GW_OWNER)));
    placing_ = false;
}

SIZE FloatingFrame::OuterSize(SIZE content) const {
    RECT rect = RectAt({}, content);
    AdjustWindowRectEx(&rect, GetWindowStyle(hwnd()), FALSE, GetWindowExStyle(hwnd()));
    return SizeOf(rect);
}

LRESULT FloatingFrame::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CLOSE:
            handlers_.close();
            return 0;
        case WM_NCLBUTTONDOWN:
        case WM_NCLBUTTONDBLCLK:
            if (wParam != HTCAPTION) break;
            (message == WM_NCLBUTTONDOWN ? handlers_.captionPressed : handlers_.captionDoubleClicked)();
            return 0;
        case WM_MOUSEACTIVATE:
            // A click on a floating bar leaves the keyboard with the document.
            if (!HasStyle(hwnd(), WS_CAPTION) || GetActiveWindow() == hwnd()) break;
            SetForegroundWindow(GetWindow(hwnd(), GW_OWNER));
            return MA_NOACTIVATE;
        case WM_SYSCOMMAND:
            if ((wParam & kSystemCommandMask) != SC_KEYMENU) break;
            return SendMessageW(GetWindow(hwnd(), GW_OWNER), message, wParam, lParam);
        case WM_GETMINMAXINFO:
            if (HasStyle(hwnd(), WS_THICKFRAME)) reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = kSmallestSize;
            return 0;
        case WM_SIZE:
        case WM_MOVE:
            if (placing_ || !IsWindowVisible(hwnd())) break;
            MoveTo(GetWindow(hwnd(), GW_CHILD), ClientRect(hwnd()));
            handlers_.moved(ScreenRect(hwnd()));
            break;
    }
    return Window::OnMessage(message, wParam, lParam);
}
