#include "platform/ui/window.h"

#include <stdexcept>

HWND MakeWindow(const WindowSpec& spec) {
    const HWND window =
        CreateWindowExW(spec.exStyle, spec.className ? spec.className : WindowClass(L"Orvela.Window"),
                        spec.text.c_str(), spec.style, spec.rect.left, spec.rect.top, Width(spec.rect),
                        Height(spec.rect), spec.parent, reinterpret_cast<HMENU>(spec.id), ThisModule(), spec.parameter);
    if (!window) throw std::runtime_error("A window cannot be created.");
    return window;
}

const wchar_t* WindowClass(const wchar_t* name, WNDPROC procedure, UINT style) {
    const WNDCLASSW windowClass{.style = style,
                                .lpfnWndProc = procedure,
                                .hInstance = ThisModule(),
                                .hCursor = LoadCursorW(nullptr, IDC_ARROW),
                                .lpszClassName = name};
    RegisterClassW(&windowClass);
    return name;
}

void Window::Listen() {
    SetWindowSubclass(hwnd_, Procedure, 0, reinterpret_cast<DWORD_PTR>(this));
}

void Window::Destroy() {
    const HWND window = std::exchange(hwnd_, nullptr);
    if (!window) return;
    RemoveWindowSubclass(window, Procedure, 0);
    DestroyWindow(window);
}

LRESULT Window::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return hwnd_ ? DefSubclassProc(hwnd_, message, wParam, lParam) : 0;
}

LRESULT Window::PaintBuffered(WPARAM givenDC, const std::function<void(HDC)>& paint) const {
    if (givenDC) {
        paint(reinterpret_cast<HDC>(givenDC));
        return 0;
    }
    PAINTSTRUCT update;
    const HDC dc = BeginPaint(hwnd_, &update);
    const ScopeExit end([&] { EndPaint(hwnd_, &update); });
    const RECT& area = update.rcPaint;
    if (IsRectEmpty(&area)) return 0;

    const UniqueBitmap bitmap(CreateCompatibleBitmap(dc, Width(area), Height(area)));
    const BitmapDC buffer(bitmap.get(), dc);
    SetWindowOrgEx(buffer, area.left, area.top, nullptr);
    paint(buffer);
    BitBlt(dc, area.left, area.top, Width(area), Height(area), buffer, area.left, area.top, SRCCOPY);
    return 0;
}

void Window::AskForMouseLeave() const {
    TRACKMOUSEEVENT request{sizeof request, TME_LEAVE, hwnd_};
    TrackMouseEvent(&request);
}

LRESULT CALLBACK Window::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR self) {
    Window& object = *reinterpret_cast<Window*>(self);
    if (message == WM_NCDESTROY) {
        object.hwnd_ = nullptr;
        RemoveWindowSubclass(window, Procedure, 0);
        return DefSubclassProc(window, message, wParam, lParam);
    }
    return Guarded<LRESULT>(0, [&] { return object.OnMessage(message, wParam, lParam); });
}

LRESULT PaintedWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ERASEBKGND:
            return TRUE;
        case WM_PAINT:
        case WM_PRINTCLIENT:
            return PaintBuffered(wParam, [this](HDC dc) { Paint(dc); });
        case WM_SIZE:
            Invalidate();
            break;
    }
    return Window::OnMessage(message, wParam, lParam);
}

std::wstring WindowText(HWND window) {
    std::wstring text(GetWindowTextLengthW(window) + 1, L'\0');
    text.resize(GetWindowTextW(window, text.data(), text.size()));
    return text;
}

RECT ClientRect(HWND window) {
    RECT rect{};
    GetClientRect(window, &rect);
    return rect;
}

RECT ScreenRect(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

RECT ToScreen(HWND window, RECT rect) {
    return RectAt(ToScreen(window, OriginOf(rect)), SizeOf(rect));
}

POINT ToScreen(HWND window, POINT point) {
    ClientToScreen(window, &point);
    return point;
}

POINT FromScreen(HWND window, POINT point) {
    ScreenToClient(window, &point);
    return point;
}

POINT CursorPosition() {
    POINT point{};
    GetCursorPos(&point);
    return point;
}

POINT ContextMenuPoint(HWND window, LPARAM lParam) {
    constexpr POINT kNearTheCorner = {16, 16};
    const POINT point = PointOf(lParam);
    return point.x == -1 && point.y == -1 ? ToScreen(window, kNearTheCorner) : point;
}

bool HasStyle(HWND window, DWORD style) {
    return (GetWindowLongW(window, GWL_STYLE) & style) == style;
}

bool IsWithin(HWND ancestor, HWND window) {
    return window && (window == ancestor || IsChild(ancestor, window));
}

bool IsKeyDown(int key) {
    return GetKeyState(key) < 0;
}

void MoveTo(HWND window, const RECT& rect) {
    SetWindowPos(window, nullptr, rect.left, rect.top, Width(rect), Height(rect), SWP_NOZORDER | SWP_NOACTIVATE);
}

void SetShown(HWND window, bool shown) {
    if (HasStyle(window, WS_VISIBLE) != shown) ShowWindow(window, shown ? SW_SHOWNA : SW_HIDE);
}

void Reparent(HWND window, HWND parent) {
    if (GetParent(window) == parent) return;
    SetShown(window, false);
    SetParent(window, parent);
}
