#include "platform/com/control_site.h"

#include <olectl.h>

#include "platform/com/dual.h"
#include "platform/com/variant.h"
#include "platform/win/gdi.h"

namespace {

constexpr int kHimetricPerInch = 2540;

SIZEL ExtentOf(const RECT& rect) {
    const WindowDC screen;
    return {MulDiv(Width(rect), kHimetricPerInch, GetDeviceCaps(screen, LOGPIXELSX)),
            MulDiv(Height(rect), kHimetricPerInch, GetDeviceCaps(screen, LOGPIXELSY))};
}

// A frame that has no room for a control's own tools or menus.
class Frame : public ComObject<IOleInPlaceFrame> {
public:
    Frame(HWND window, ControlSite::StatusText statusText) : window_(window), statusText_(std::move(statusText)) {}

    STDMETHODIMP GetWindow(HWND* window) override {
        return ComAnswer(window, [&] { return window_; });
    }
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP GetBorder(RECT*) override { return INPLACE_E_NOTOOLSPACE; }
    STDMETHODIMP RequestBorderSpace(LPCBORDERWIDTHS) override { return INPLACE_E_NOTOOLSPACE; }
    STDMETHODIMP SetBorderSpace(LPCBORDERWIDTHS) override { return S_OK; }
    STDMETHODIMP SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR) override { return S_OK; }
    STDMETHODIMP InsertMenus(HMENU, OLEMENUGROUPWIDTHS*) override { return E_NOTIMPL; }
    STDMETHODIMP SetMenu(HMENU, HOLEMENU, HWND) override { return S_OK; }
    STDMETHODIMP RemoveMenus(HMENU) override { return E_NOTIMPL; }
    STDMETHODIMP SetStatusText(LPCOLESTR text) override {
        return ComGuarded([&] {
            if (statusText_) statusText_(text ? text : L"");
        });
    }
    STDMETHODIMP EnableModeless(BOOL) override { return S_OK; }
    STDMETHODIMP TranslateAccelerator(MSG*, WORD) override { return S_FALSE; }

private:
    HWND window_;
    ControlSite::StatusText statusText_;
};

}  // namespace

// Its IDispatch answers the ambient properties.
class ControlSite::Site : public WithInterfaces<DispatchWithoutTypeInfo<>, IOleClientSite, IOleInPlaceSite> {
public:
    Site(HWND parent, const RECT& rect) : parent_(parent), rect_(rect) {}

    void SetRect(const RECT& rect) { rect_ = rect; }
    void SetStatusText(ControlSite::StatusText show) { statusText_ = std::move(show); }

    STDMETHODIMP Invoke(DISPID member, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* result, EXCEPINFO*, UINT*) override {
        const bool isOff = member == DISPID_AMBIENT_SHOWGRABHANDLES || member == DISPID_AMBIENT_SHOWHATCHING ||
                           member == DISPID_AMBIENT_MESSAGEREFLECT || member == DISPID_AMBIENT_UIDEAD;
        if (!isOff && member != DISPID_AMBIENT_USERMODE) return DISP_E_MEMBERNOTFOUND;
        return ComAnswer(result, [&] { return VARIANT(Variant(!isOff)); });
    }

    STDMETHODIMP SaveObject() override { return E_NOTIMPL; }
    STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker** moniker) override {
        return ComAnswer(moniker, []() -> IMoniker* { throw ComError(E_NOTIMPL); });
    }
    STDMETHODIMP GetContainer(IOleContainer** container) override {
        return ComAnswer(container, []() -> IOleContainer* { throw ComError(E_NOINTERFACE); });
    }
    STDMETHODIMP ShowObject() override { return S_OK; }
    STDMETHODIMP OnShowWindow(BOOL) override { return S_OK; }
    STDMETHODIMP RequestNewObjectLayout() override { return E_NOTIMPL; }

    STDMETHODIMP GetWindow(HWND* window) override {
        return ComAnswer(window, [&] { return parent_; });
    }
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP CanInPlaceActivate() override { return S_OK; }
    STDMETHODIMP OnInPlaceActivate() override { return S_OK; }
    STDMETHODIMP OnUIActivate() override { return S_OK; }
    STDMETHODIMP GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document, RECT* position, RECT* clip,
                                  OLEINPLACEFRAMEINFO* info) override {
        if (!document || !position || !clip || !info) return E_POINTER;
        *document = nullptr;
        *position = *clip = rect_;
        *info = {.cb = info->cb, .hwndFrame = GetAncestor(parent_, GA_ROOT)};
        return ComAnswer(frame, [&] { return MakeComObject<Frame>(info->hwndFrame, statusText_).Detach(); });
    }
    STDMETHODIMP Scroll(SIZE) override { return E_NOTIMPL; }
    STDMETHODIMP OnUIDeactivate(BOOL) override { return S_OK; }
    STDMETHODIMP OnInPlaceDeactivate() override { return S_OK; }
    STDMETHODIMP DiscardUndoState() override { return S_OK; }
    STDMETHODIMP DeactivateAndUndo() override { return E_NOTIMPL; }
    STDMETHODIMP OnPosRectChange(const RECT*) override { return S_OK; }  // the host alone decides the place

private:
    HWND parent_;
    RECT rect_;
    ControlSite::StatusText statusText_;
};

ControlSite::ControlSite(REFCLSID classId, HWND parent, UINT childId, const RECT& rect)
    : site_(MakeComObject<Site>(parent, rect)), object_(CreateInstance<IOleObject>(classId)) {
    try {
        Activate(parent, rect);
    } catch (...) {
        Close();
        throw;
    }
    SetWindowLongW(window_, GWL_ID, childId);
}

ControlSite::~ControlSite() {
    Close();
}

void ControlSite::MoveTo(const RECT& rect) {
    const auto inPlace = Query<IOleInPlaceObject>(object_.get());
    if (!inPlace) return;
    site_->SetRect(rect);
    SIZEL extent = ExtentOf(rect);
    object_->SetExtent(DVASPECT_CONTENT, &extent);
    inPlace->SetObjectRects(&rect, &rect);
}

void ControlSite::OnStatusText(StatusText show) {
    site_->SetStatusText(std::move(show));
}

void ControlSite::Close() {
    const ComPtr<IOleObject> object = std::exchange(object_, nullptr);
    window_ = nullptr;
    if (!object) return;
    if (const auto inPlace = Query<IOleInPlaceObject>(object.get())) inPlace->InPlaceDeactivate();
    object->Close(OLECLOSE_NOSAVE);
    object->SetClientSite(nullptr);
}

void ControlSite::Activate(HWND parent, const RECT& rect) {
    DWORD status = 0;
    object_->GetMiscStatus(DVASPECT_CONTENT, &status);
    const bool siteFirst = status & OLEMISC_SETCLIENTSITEFIRST;
    if (siteFirst) ThrowIfFailed(object_->SetClientSite(site_.get()));
    if (const auto persistent = Query<IPersistStreamInit>(object_.get())) ThrowIfFailed(persistent->InitNew());
    if (!siteFirst) ThrowIfFailed(object_->SetClientSite(site_.get()));

    ThrowIfFailed(object_->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site_.get(), 0, parent, &rect));
    const auto inPlace = Query<IOleInPlaceObject>(object_.get());
    ThrowIfFailed(inPlace ? inPlace->GetWindow(&window_) : E_NOINTERFACE);
    MoveTo(rect);
}
