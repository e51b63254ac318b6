#include "platform/ui/drag.h"

#include "platform/ui/look.h"

bool TrackDrag(HWND window, const std::function<void(POINT)>& onMove) {
    const RECT stillAClick =
        Inflated(RectAt(PressPosition(), {1, 1}), GetSystemMetrics(SM_CXDRAG), GetSystemMetrics(SM_CYDRAG));
    SetCapture(window);
    const ScopeExit release([&] {
        if (GetCapture() == window) ReleaseCapture();
    });
    bool dragging = false;
    while (GetCapture() == window) {
        MSG message;
        if (!GetMessageW(&message, nullptr, 0, 0)) {
            PostQuitMessage(message.wParam);
            break;
        }
        if (message.message == WM_MOUSEMOVE || message.message == WM_LBUTTONUP) {
            dragging = dragging || !Contains(stillAClick, message.pt);
            if (dragging) onMove(message.pt);
            if (message.message == WM_LBUTTONUP) return dragging;
        } else if (message.message == WM_RBUTTONDOWN ||
                   (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE)) {
            break;
        } else if (message.message < WM_KEYFIRST || message.message > WM_KEYLAST) {
            DispatchMessageW(&message);
        }
    }
    return false;
}

POINT PressPosition() {
    return PointOf(GetMessagePos());
}

WindowSpec OverlaySpec(HWND owner) {
    return {.style = WS_POPUP | WS_DISABLED,
            .exStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE,
            .parent = owner};
}

DropOutline::DropOutline(HWND owner) : PaintedWindow(OverlaySpec(owner)) {
    Listen();
}

void DropOutline::Show(const RECT& onScreen) {
    constexpr int kThickness = 3;
    const RECT before = ScreenRect(hwnd());
    if (Width(before) != Width(onScreen) || Height(before) != Height(onScreen)) {
        const RECT outer = RectAt({}, SizeOf(onScreen));
        const RECT inner = Inflated(outer, -kThickness, -kThickness);
        UniqueRegion shape(CreateRectRgnIndirect(&outer));
        CombineRgn(shape.get(), shape.get(), UniqueRegion(CreateRectRgnIndirect(&inner)).get(), RGN_DIFF);
        SetWindowRgn(hwnd(), shape.release(), FALSE);
    }
    MoveTo(hwnd(), onScreen);
    SetShown(hwnd(), true);
}

void DropOutline::Paint(HDC dc) {
    Fill(dc, ClientRect(hwnd()), Colours().accent);
}
