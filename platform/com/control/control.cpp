#include "platform/com/control/control.h"

#include <algorithm>

#include "platform/win/handle.h"

HRESULT Control::SetClientSite(IOleClientSite* site) {
    if (site != site_.get()) InPlaceDeactivate();
    site_ = site;
    return S_OK;
}

HRESULT Control::GetClientSite(IOleClientSite** site) {
    return ComAnswer(site, [&] { return ComPtr(site_).Detach(); });
}

HRESULT Control::Close(DWORD saveOption) {
    const auto alive = KeepAlive();
    InPlaceDeactivate();
    if (saveOption != OLECLOSE_NOSAVE && dirty_ && site_) site_->SaveObject();
    if (watchers_) watchers_->SendOnClose();
    return S_OK;
}

HRESULT Control::DoVerb(LONG verb, MSG*, IOleClientSite*, LONG, HWND parent, const RECT*) {
    return ComGuarded([&]() -> HRESULT {
        const auto alive = KeepAlive();
        switch (verb) {
            case OLEIVERB_SHOW:
            case OLEIVERB_INPLACEACTIVATE:
                InPlaceActivate();
                return S_OK;
            case OLEIVERB_HIDE:
                UIDeactivate();
                if (Window()) ShowWindow(Window(), SW_HIDE);
                return S_OK;
            case OLEIVERB_PROPERTIES:
                return ShowProperties(parent);
            case OLEIVERB_DISCARDUNDOSTATE:
                return S_OK;
        }
        if (verb < 0 && verb != OLEIVERB_UIACTIVATE) return E_NOTIMPL;
        InPlaceActivate();
        UIActivate();
        if (Window() && !IsChild(Window(), GetFocus())) SetFocus(Window());
        return verb > OLEIVERB_PRIMARY ? OLEOBJ_S_INVALIDVERB : S_OK;
    });
}

HRESULT Control::ShowProperties(HWND parent) {
    const auto site = Query<IOleControlSite>(site_.get());
    if (site && SUCCEEDED(site->ShowPropertyFrame())) return S_OK;
    CAUUID pages;
    ThrowIfFailed(GetPages(&pages));
    const Unique<CLSID*, CoTaskMemFree> owner(pages.pElems);
    IUnknown* object = &Controlling();
    return OleCreatePropertyFrame(parent, 0, 0, nullptr, 1, &object, pages.cElems, pages.pElems, LOCALE_USER_DEFAULT, 0,
                                  nullptr);
}

HRESULT Control::SetExtent(DWORD aspect, SIZEL* extent) {
    if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
    if (!extent) return E_POINTER;
    dirty_ = dirty_ || extent->cx != extent_.cx || extent->cy != extent_.cy;
    extent_ = *extent;
    return S_OK;
}

HRESULT Control::GetExtent(DWORD aspect, SIZEL* extent) {
    return ViewObject::GetExtent(aspect, -1, nullptr, extent);
}

IOleAdviseHolder& Control::Watchers() {
    if (!watchers_) ThrowIfFailed(CreateOleAdviseHolder(watchers_.Receive()));
    return *watchers_;
}

HRESULT Control::Advise(IAdviseSink* sink, DWORD* cookie) {
    return ComGuarded([&] { return Watchers().Advise(sink, cookie); });
}

HRESULT Control::Unadvise(DWORD cookie) {
    return ComGuarded([&] { return Watchers().Unadvise(cookie); });
}

HRESULT Control::EnumAdvise(IEnumSTATDATA** connections) {
    return ComGuarded([&] { return Watchers().EnumAdvise(connections); });
}

HRESULT Control::GetMiscStatus(DWORD aspect, DWORD* status) {
    return ComAnswer(status, [&] { return aspect == DVASPECT_CONTENT ? kControlMiscStatus : 0; });
}

HRESULT Control::FreezeEvents(BOOL freeze) {
    freezeCount_ = std::max(0, freezeCount_ + (freeze ? 1 : -1));
    return S_OK;
}

HRESULT Control::QuickActivate(QACONTAINER* container, QACONTROL* control) {
    if (!container || !control) return E_POINTER;
    if (control->cbSize < sizeof *control) return E_INVALIDARG;
    *control = {.cbSize = sizeof *control, .dwMiscStatus = kControlMiscStatus};
    SetClientSite(container->pClientSite);
    SetAdvise(DVASPECT_CONTENT, 0, container->pAdviseSink);
    // Without a sink the cookie stays 0.
    propertyWatchers_.Advise(container->pPropertyNotifySink, &control->dwPropNotifyCookie);
    events_.Advise(container->pUnkEventSink, &control->dwEventCookie);
    return S_OK;
}
