// A windowed ActiveX control. This last layer is the embedded object that the container gives orders to.
//
// A control derives from DualControl, and overrides OnMessage and OnDraw.
#pragma once

#include <olectl.h>

#include "platform/com/control/persistent_object.h"
#include "platform/com/dual.h"

constexpr DWORD kControlMiscStatus = OLEMISC_RECOMPOSEONRESIZE | OLEMISC_CANTLINKINSIDE | OLEMISC_INSIDEOUT |
                                     OLEMISC_ACTIVATEWHENVISIBLE | OLEMISC_SETCLIENTSITEFIRST;

class Control : public WithInterfaces<PersistentObject, IOleObject, IOleControl, IQuickActivate> {
public:
    STDMETHODIMP SetClientSite(IOleClientSite* site) override;
    STDMETHODIMP GetClientSite(IOleClientSite** site) override;
    STDMETHODIMP SetHostNames(LPCOLESTR, LPCOLESTR) override { return S_OK; }
    STDMETHODIMP Close(DWORD saveOption) override;
    STDMETHODIMP SetMoniker(DWORD, IMoniker*) override { return E_NOTIMPL; }
    STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
    STDMETHODIMP InitFromData(IDataObject*, BOOL, DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP GetClipboardData(DWORD, IDataObject**) override { return E_NOTIMPL; }
    STDMETHODIMP DoVerb(LONG verb, MSG*, IOleClientSite*, LONG, HWND parent, const RECT*) override;
    STDMETHODIMP EnumVerbs(IEnumOLEVERB** verbs) override { return OleRegEnumVerbs(class_.id, verbs); }
    STDMETHODIMP Update() override { return S_OK; }
    STDMETHODIMP IsUpToDate() override { return S_OK; }
    STDMETHODIMP GetUserClassID(CLSID* id) override { return GetClassID(id); }
    STDMETHODIMP GetUserType(DWORD form, LPOLESTR* name) override { return OleRegGetUserType(class_.id, form, name); }
    STDMETHODIMP SetExtent(DWORD aspect, SIZEL* extent) override;
    STDMETHODIMP GetExtent(DWORD aspect, SIZEL* extent) override;
    STDMETHODIMP Advise(IAdviseSink* sink, DWORD* cookie) override;
    STDMETHODIMP Unadvise(DWORD cookie) override;
    STDMETHODIMP EnumAdvise(IEnumSTATDATA** connections) override;
    STDMETHODIMP GetMiscStatus(DWORD aspect, DWORD* status) override;
    STDMETHODIMP SetColorScheme(LOGPALETTE*) override { return E_NOTIMPL; }

    STDMETHODIMP GetControlInfo(CONTROLINFO*) override { return E_NOTIMPL; }
    STDMETHODIMP OnMnemonic(MSG*) override { return E_NOTIMPL; }
    STDMETHODIMP OnAmbientPropertyChange(DISPID) override { return S_OK; }
    STDMETHODIMP FreezeEvents(BOOL freeze) override;

    STDMETHODIMP QuickActivate(QACONTAINER* container, QACONTROL* control) override;
    STDMETHODIMP SetContentExtent(SIZEL* extent) override { return SetExtent(DVASPECT_CONTENT, extent); }
    STDMETHODIMP GetContentExtent(SIZEL* extent) override { return GetExtent(DVASPECT_CONTENT, extent); }

protected:
    using WithInterfaces::WithInterfaces;

private:
    HRESULT ShowProperties(HWND parent);
    IOleAdviseHolder& Watchers();

    ComPtr<IOleAdviseHolder> watchers_;
};

// A control with its dual interface, which begins with the stock properties BackColor and Enabled.
template <class Interface>
class DualControl : public Dual<Interface, Control> {
public:
    STDMETHODIMP put_BackColor(OLE_COLOR colour) override {
        return this->PutStockProperty(DISPID_BACKCOLOR, this->backColor_, colour);
    }
    STDMETHODIMP get_BackColor(OLE_COLOR* colour) override {
        return ComAnswer(colour, [&] { return this->backColor_; });
    }
    STDMETHODIMP put_Enabled(VARIANT_BOOL enabled) override {
        return this->PutStockProperty(DISPID_ENABLED, this->enabled_, ToVariantBool(enabled));
    }
    STDMETHODIMP get_Enabled(VARIANT_BOOL* enabled) override {
        return ComAnswer(enabled, [&] { return this->enabled_; });
    }

protected:
    using Dual<Interface, Control>::Dual;
};
