// The first layer of a control: its class information and its events.
#pragma once

#include "platform/com/automation.h"
#include "platform/com/control/connection_point.h"

// What sets one class of controls apart.
struct ControlClass {
    const CLSID& id;
    const IID& events;  // a dispinterface
    OLE_COLOR backColor;
    DWORD windowStyle;  // beyond that of a visible child
};

class EventSource : public ComObject<IConnectionPointContainer, IProvideClassInfo2> {
public:
    STDMETHODIMP EnumConnectionPoints(IEnumConnectionPoints** points) override;
    STDMETHODIMP FindConnectionPoint(REFIID iid, IConnectionPoint** point) override;
    STDMETHODIMP GetClassInfo(ITypeInfo** info) override;
    STDMETHODIMP GetGUID(DWORD kind, GUID* guid) override;

protected:
    explicit EventSource(const ControlClass& description) : class_(description) {}

    // A sink can do anything, even let go of the control: hold one of these to carry on after an event.
    [[nodiscard]] ComPtr<IUnknown> KeepAlive() const { return &Controlling(); }

    // The failures of sinks are ignored.
    void Fire(DISPID event, Automation::Arguments arguments = {});

    // Asks, and afterwards tells, those who watch the bindable properties.
    bool MayEdit(DISPID property) const;
    void ReportChanged(DISPID property) const;

    const ControlClass& class_;
    ConnectionPoint events_{*this, class_.events};
    ConnectionPoint propertyWatchers_{*this, IID_IPropertyNotifySink};
    int freezeCount_ = 0;
};
