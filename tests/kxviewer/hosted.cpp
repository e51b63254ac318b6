#include "tests/kxviewer/hosted.h"

#include <stdexcept>

#include "platform/win/library.h"
#include "tests/support/wait.h"

namespace {

extern "C" HRESULT WINAPI AtlAxCreateControl(LPCOLESTR name, HWND window, IStream* state, IUnknown** container);
extern "C" HRESULT WINAPI AtlAxGetControl(HWND window, IUnknown** control);

struct AtlLibrary : Library {
    using Library::Library;

    LIBRARY_EXPORT(AtlAxCreateControl);
    LIBRARY_EXPORT(AtlAxGetControl);
};

HWND CreatePlainWindow(DWORD style, POINT corner, SIZE size, HWND parent) {
    static const WNDCLASSW kClass{.lpfnWndProc = DefWindowProcW, .lpszClassName = L"ControlHost"};
    RegisterClassW(&kClass);
    return CreateWindowExW(0, kClass.lpszClassName, nullptr, style | WS_VISIBLE | WS_CLIPCHILDREN, corner.x, corner.y,
                           size.cx, size.cy, parent, nullptr, nullptr, nullptr);
}

HWND CreateContainerWindow(POINT corner) {
    // One for all: without a window manager, each top-level window costs seconds.
    static const HWND frame = CreatePlainWindow(WS_POPUP, {0, 0}, {1270, 1020}, nullptr);
    return CreatePlainWindow(WS_CHILD, corner, {100, 100}, frame);
}

}  // namespace

void EnterApartment() {
    static const HRESULT result = OleInitialize(nullptr);
    ThrowIfFailed(result);
}

std::wstring Take(BSTR text) {
    return std::wstring(BstrText(UniqueBstr(text).get()));
}

ComPtr<IViewerDoc> NewDocument() {
    EnterApartment();
    return CreateInstance<IViewerDoc>(CLSID_ViewerDoc);
}

bool TryOpen(const ComPtr<IViewerDoc>& document, std::wstring_view path, std::wstring_view password) {
    return Ask(document, &IViewerDoc::Open, MakeBstr(path).get(), MakeBstr(password).get()) == VARIANT_TRUE;
}

ComPtr<IViewerDoc> OpenDocument(std::wstring_view path) {
    auto document = NewDocument();
    if (!TryOpen(document, path)) throw std::runtime_error("the document does not open");
    return document;
}

void EventLog::OnEvent(DISPID event, const Arguments& arguments) {
    events_.push_back(event);
    lastArguments = arguments;
    if (onEvent) onEvent(event);
}

ComPtr<IUnknown> ControlHost::Create(const wchar_t* progId, REFIID eventsId, POINT corner, SIZE client) {
    EnterApartment();
    static const AtlLibrary& atl = *new AtlLibrary(L"atl.dll");
    if (!atl) throw std::runtime_error("there is no atl.dll");
    container_.reset(CreateContainerWindow(corner));
    ThrowIfFailed(atl.AtlAxCreateControl(progId, container_.get(), nullptr, nullptr));
    ComPtr<IUnknown> control;
    ThrowIfFailed(atl.AtlAxGetControl(container_.get(), control.Receive()));
    ThrowIfFailed(Query<IOleWindow>(control.get())->GetWindow(&window_));
    Resize(client);
    ThrowIfFailed(events.Connect(control.get(), eventsId));
    return control;
}

void ControlHost::Resize(SIZE client) const {
    const auto bar = [&](LONG style, int metric) {
        return GetWindowLongW(window_, GWL_STYLE) & style ? GetSystemMetrics(metric) : 0;
    };
    SetWindowPos(container_.get(), nullptr, 0, 0, client.cx + bar(WS_VSCROLL, SM_CXVSCROLL),
                 client.cy + bar(WS_HSCROLL, SM_CYHSCROLL), SWP_NOMOVE | SWP_NOZORDER);
}

Canvas ControlHost::Picture() const {
    PumpMessages();
    RECT area{};
    GetClientRect(window_, &area);
    return Canvas(WindowDC(window_), area);
}

COLORREF ControlHost::PixelAt(int x, int y) const {
    PumpMessages();
    return GetPixel(WindowDC(window_), x, y);
}

SCROLLINFO ControlHost::ScrollBar(int bar) const {
    SCROLLINFO info{sizeof info, SIF_ALL};
    GetScrollInfo(window_, bar, &info);
    return info;
}

void ControlHost::Mouse(UINT message, POINT point) const {
    SendMessageW(window_, message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(point.x, point.y));
}

void ControlHost::Drag(POINT from, POINT to) const {
    Mouse(WM_LBUTTONDOWN, from);
    Mouse(WM_MOUSEMOVE, to);
    Mouse(WM_LBUTTONUP, to);
}

void HostedViewer::Attach(const ComPtr<IViewerDoc>& document) const {
    if (!Ask(*this, &IViewerCtrl::AttachDoc, document.get())) throw std::runtime_error("the document is refused");
}

LONG HostedViewer::Find(std::wstring_view text, KXVIEW_FINDDIR direction, bool byCase) const {
    return Ask(*this, &IViewerCtrl::FindString, MakeBstr(text).get(), direction, ToVariantBool(byCase));
}
