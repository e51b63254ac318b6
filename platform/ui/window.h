// A window with a C++ object behind it, and small conveniences for any window.
#pragma once

#include <windows.h>

#include <commctrl.h>
#include <windowsx.h>

#include <functional>
#include <string>

#include "platform/ui/layout/geometry.h"
#include "platform/win/library.h"

struct WindowSpec {
    const wchar_t* className = nullptr;  // null: a plain class without background or icon
    std::wstring text;
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    DWORD exStyle = 0;
    RECT rect{};
    HWND parent = nullptr;
    UINT id = 0;
    void* parameter = nullptr;
};

// Throws std::runtime_error.
HWND MakeWindow(const WindowSpec& spec);

// Registers a class, once, and answers its name.
const wchar_t* WindowClass(const wchar_t* name, WNDPROC procedure = DefWindowProcW, UINT style = CS_DBLCLKS);

// Messages reach OnMessage only between Listen and Destroy. So the most derived class calls Listen last in its
// constructor and, if its members own windows, Destroy in its destructor.
class Window : Pinned {
public:
    virtual ~Window() { Destroy(); }

    // Null once the window is gone.
    HWND hwnd() const { return hwnd_; }

protected:
    explicit Window(const WindowSpec& spec) : hwnd_(MakeWindow(spec)) {}
    explicit Window(HWND adopted) : hwnd_(adopted) {}

    void Listen();
    void Destroy();

    // What is not overridden goes to the window's class.
    virtual LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);

    // Answers WM_PAINT, and WM_PRINTCLIENT with its device context, without flicker.
    LRESULT PaintBuffered(WPARAM givenDC, const std::function<void(HDC)>& paint) const;
    void Invalidate() const { InvalidateRect(hwnd_, nullptr, FALSE); }
    void AskForMouseLeave() const;

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                      DWORD_PTR self);

    HWND hwnd_;
};

// A window that paints all of its client area by itself.
class PaintedWindow : public Window {
protected:
    using Window::Window;

    virtual void Paint(HDC dc) = 0;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// The other bits of WM_SYSCOMMAND's wParam are the system's.
constexpr WPARAM kSystemCommandMask = 0xFFF0;

std::wstring WindowText(HWND window);

RECT ClientRect(HWND window);
RECT ScreenRect(HWND window);
RECT ToScreen(HWND window, RECT rect);
POINT ToScreen(HWND window, POINT point);
POINT FromScreen(HWND window, POINT point);
POINT CursorPosition();

inline POINT PointOf(LPARAM lParam) {
    return {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
}

// Where to show the menu that WM_CONTEXTMENU asks for; the keyboard gives no point.
POINT ContextMenuPoint(HWND window, LPARAM lParam);

bool HasStyle(HWND window, DWORD style);
bool IsWithin(HWND ancestor, HWND window);
bool IsKeyDown(int key);

// None of these activates a window or changes the z-order.
void MoveTo(HWND window, const RECT& rect);
void SetShown(HWND window, bool shown);
void Reparent(HWND window, HWND parent);
