// The viewer library's objects as a host has them. The container of the controls is Wine's atl.dll, not our own.
#pragma once

#include <functional>

#include "api/kxviewer.h"
#include "platform/com/event_sink.h"
#include "tests/support/canvas.h"

// Makes this thread an apartment, for good.
void EnterApartment();

// The value that a getter, or a method with one output, answers. Throws ComError.
template <class Object, class Interface, class... Parameters, class... Arguments>
auto Ask(const Object& object, HRESULT (STDMETHODCALLTYPE Interface::*member)(Parameters...), Arguments... arguments) {
    std::remove_pointer_t<std::tuple_element_t<sizeof...(Arguments), std::tuple<Parameters...>>> value{};
    ThrowIfFailed((object.get()->*member)(arguments..., &value));
    return value;
}

// Frees the string.
std::wstring Take(BSTR text);

ComPtr<IViewerDoc> NewDocument();
bool TryOpen(const ComPtr<IViewerDoc>& document, std::wstring_view path, std::wstring_view password = L"");
// Throws when it does not open.
ComPtr<IViewerDoc> OpenDocument(std::wstring_view path);

// Notes every event, and lets a test act inside one.
class EventLog : public EventSink {
public:
    // Those since the last call.
    std::vector<DISPID> Take() { return std::exchange(events_, {}); }

    Arguments lastArguments;
    std::function<void(DISPID)> onEvent;

private:
    void OnEvent(DISPID event, const Arguments& arguments) override;

    std::vector<DISPID> events_;
};

// A window on the screen that one control fills.
class ControlHost : Pinned {
public:
    HWND Window() const { return window_; }
    // Of the control's client area, without its scroll bars.
    void Resize(SIZE client) const;
    // Destroys the container's window, which lets go of the control.
    void Close() { container_.reset(); }

    // What the screen shows of the control, once it has seen to its messages.
    Canvas Picture() const;
    COLORREF PixelAt(int x, int y) const;
    SCROLLINFO ScrollBar(int bar) const;
    void Mouse(UINT message, POINT point) const;
    void Drag(POINT from, POINT to) const;

    EventLog events;

protected:
    ComPtr<IUnknown> Create(const wchar_t* progId, REFIID eventsId, POINT corner, SIZE client);

private:
    Unique<HWND, DestroyWindow> container_;
    HWND window_ = nullptr;
};

template <class Interface>
class Hosted : public ControlHost {
public:
    Interface* get() const { return control_.get(); }
    Interface* operator->() const { return get(); }

    // Every reference that the host holds.
    void LetGo() {
        events.Disconnect();
        Close();
        control_ = nullptr;
    }

protected:
    Hosted(const wchar_t* progId, REFIID eventsId, POINT corner, SIZE client)
        : control_(Query<Interface>(Create(progId, eventsId, corner, client).get())) {}

private:
    ComPtr<Interface> control_;
};

// One of each fits the screen side by side.
struct HostedViewer : Hosted<IViewerCtrl> {
    explicit HostedViewer(SIZE client = {600, 400}, POINT corner = {0, 0})
        : Hosted(L"KXViewer.ViewerCtrl", DIID__IViewerCtrlEvents, corner, client) {}

    // Throws when the control refuses.
    void Attach(const ComPtr<IViewerDoc>& document) const;
    LONG Page() const { return Ask(*this, &IViewerCtrl::get_CurrentPage); }
    LONG Ratio() const { return Ask(*this, &IViewerCtrl::get_ViewRatio); }
    int ScrollTop() const { return ScrollBar(SB_VERT).nPos; }
    std::wstring SelectedText() const { return Take(Ask(*this, &IViewerCtrl::get_SelectedText)); }
    LONG Find(std::wstring_view text, KXVIEW_FINDDIR direction = FIND_DOWN, bool byCase = false) const;
};

struct HostedMiniature : Hosted<IViewerMiniature> {
    explicit HostedMiniature(SIZE client = {250, 400})
        : Hosted(L"KXViewer.ViewerMiniature", DIID__IViewerMiniatureEvents, {900, 0}, client) {}
};

struct HostedBookmarks : Hosted<IViewerBM> {
    HostedBookmarks() : Hosted(L"KXViewer.ViewerBM", DIID__IViewerBMEvents, {900, 600}, {250, 200}) {}

    HWND Tree() const { return GetWindow(Window(), GW_CHILD); }
};
