#include "platform/com/control/in_place_object.h"

#include "platform/win/gdi.h"
#include "platform/win/library.h"

namespace {

// The system does not unregister the classes of a library that is unloaded.
class ControlWindowClass : Pinned {
public:
    static constexpr const wchar_t* kName = L"OrvelaControl";

    explicit ControlWindowClass(WNDPROC procedure) {
        const WNDCLASSW description{.style = CS_HREDRAW | CS_VREDRAW,
                                    .lpfnWndProc = procedure,
                                    .hInstance = ThisModule(),
                                    .hCursor = LoadCursorW(nullptr, IDC_ARROW),
                                    .lpszClassName = kName};
        RegisterClassW(&description);
    }
    ~ControlWindowClass() { UnregisterClassW(kName, ThisModule()); }
};

struct WindowContext {
    explicit WindowContext(IOleInPlaceSite& site) {
        OLEINPLACEFRAMEINFO info{.cb = sizeof info};
        result = site.GetWindowContext(frame.Receive(), document.Receive(), &position, &clip, &info);
    }

    void SetActiveObject(IOleInPlaceActiveObject* object) const {
        for (IOleInPlaceUIWindow* window : {static_cast<IOleInPlaceUIWindow*>(frame.get()), document.get()}) {
            if (!window) continue;
            window->SetActiveObject(object, nullptr);
            if (object) window->SetBorderSpace(nullptr);
        }
    }

    HRESULT result;
    ComPtr<IOleInPlaceFrame> frame;
    ComPtr<IOleInPlaceUIWindow> document;
    RECT position{};
    RECT clip{};
};

// As a control site wants them.
DWORD PressedModifiers() {
    const auto pressed = [](int key) { return GetKeyState(key) < 0; };
    return pressed(VK_SHIFT) | pressed(VK_CONTROL) << 1 | pressed(VK_MENU) << 2;
}

}  // namespace

InPlaceObject::~InPlaceObject() {
    if (!window_) return;
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
}

HRESULT InPlaceObject::GetWindow(HWND* window) {
    if (!window) return E_POINTER;
    *window = window_;
    return window_ ? S_OK : E_FAIL;
}

SIZE InPlaceObject::ClientSize() const {
    RECT client{};
    if (window_) GetClientRect(window_, &client);
    return {client.right, client.bottom};
}

void InPlaceObject::Invalidate() const {
    if (window_) InvalidateRect(window_, nullptr, FALSE);
}

void InPlaceObject::InPlaceActivate() {
    const auto site = Query<IOleInPlaceSite>(site_.get());
    if (!site) throw ComError(E_UNEXPECTED);
    if (!activeSite_) {
        if (site->CanInPlaceActivate() != S_OK) throw ComError(E_FAIL);
        ThrowIfFailed(site->OnInPlaceActivate());
        activeSite_ = site;
    }
    if (window_) {
        ShowWindow(window_, SW_SHOWNA);
        return;
    }
    HWND parent = nullptr;
    ThrowIfFailed(site->GetWindow(&parent));
    const WindowContext context(*site);
    ThrowIfFailed(context.result);
    CreateWindowIn(parent, context.position);
    SetObjectRects(&context.position, &context.clip);
    if (site_) site_->ShowObject();
}

void InPlaceObject::CreateWindowIn(HWND parent, const RECT& position) {
    static const ControlWindowClass windowClass(WindowProc);
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | class_.windowStyle;
    if (!CreateWindowExW(0, ControlWindowClass::kName, nullptr, style, position.left, position.top, Width(position),
                         Height(position), parent, nullptr, ThisModule(), this)) {
        throw ComError(E_FAIL);
    }
}

void InPlaceObject::UIActivate() {
    const auto site = activeSite_;
    if (!site || std::exchange(uiActive_, true)) return;
    if (const HRESULT result = site->OnUIActivate(); FAILED(result)) {
        uiActive_ = false;
        throw ComError(result);
    }
    WindowContext(*site).SetActiveObject(this);
}

HRESULT InPlaceObject::UIDeactivate() {
    const auto site = activeSite_;
    if (!site || !std::exchange(uiActive_, false)) return S_OK;
    WindowContext(*site).SetActiveObject(nullptr);
    site->OnUIDeactivate(FALSE);
    return S_OK;
}

HRESULT InPlaceObject::InPlaceDeactivate() {
    const auto alive = KeepAlive();
    UIDeactivate();
    const auto site = std::exchange(activeSite_, nullptr);
    if (window_) DestroyWindow(window_);
    if (site) site->OnInPlaceDeactivate();
    return S_OK;
}

HRESULT InPlaceObject::SetObjectRects(const RECT* position, const RECT* clip) {
    if (!position) return E_POINTER;
    if (!window_) return S_OK;
    const auto alive = KeepAlive();
    RECT visible{};
    const bool clipped = clip && IntersectRect(&visible, position, clip) && !EqualRect(&visible, position);
    OffsetRect(&visible, -position->left, -position->top);
    // The window takes the region over.
    SetWindowRgn(window_, clipped ? CreateRectRgnIndirect(&visible) : nullptr, TRUE);
    SetWindowPos(window_, nullptr, position->left, position->top, Width(*position), Height(*position),
                 SWP_NOZORDER | SWP_NOACTIVATE);
    return S_OK;
}

HRESULT InPlaceObject::TranslateAccelerator(MSG* message) {
    if (!message) return E_POINTER;
    // A form would use the cursor keys to move the focus.
    const bool cursorKey = message->message == WM_KEYDOWN && message->wParam >= VK_PRIOR && message->wParam <= VK_DOWN;
    const auto site = Query<IOleControlSite>(site_.get());
    return !cursorKey && site && site->TranslateAccelerator(message, PressedModifiers()) == S_OK ? S_OK : S_FALSE;
}

void InPlaceObject::ReportFocus(bool gained) {
    if (!activeSite_) return;
    if (gained) ComGuarded([&] { UIActivate(); });
    if (const auto site = Query<IOleControlSite>(site_.get())) site->OnFocus(gained);
}

void InPlaceObject::ShowStatusText(const std::wstring& text) const {
    if (!activeSite_) return;
    const WindowContext context(*activeSite_);
    if (SUCCEEDED(context.result) && context.frame) context.frame->SetStatusText(text.c_str());
}

LRESULT InPlaceObject::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SETFOCUS) ReportFocus(true);
    if (message == WM_KILLFOCUS && !IsChild(window_, reinterpret_cast<HWND>(wParam))) ReportFocus(false);
    return DefWindowProcW(window_, message, wParam, lParam);
}

LRESULT InPlaceObject::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<InPlaceObject*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_NCCREATE) {
        self = static_cast<InPlaceObject*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        self->window_ = window;
    }
    if (self && message == WM_NCDESTROY) std::exchange(self, nullptr)->window_ = nullptr;
    if (!self) return DefWindowProcW(window, message, wParam, lParam);
    const auto alive = self->KeepAlive();
    return Guarded<LRESULT>(0, [&] { return self->OnMessage(message, wParam, lParam); });
}
