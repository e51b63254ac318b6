#include "platform/com/control/event_source.h"

#include <olectl.h>

#include "platform/com/control/enumerator.h"
#include "platform/com/dual.h"

HRESULT EventSource::EnumConnectionPoints(IEnumConnectionPoints** points) {
    return ComAnswer(points, [&] {
        std::vector<IConnectionPoint*> items{&events_, &propertyWatchers_};
        return MakeComObject<Enumerator<IEnumConnectionPoints, IConnectionPoint*>>(std::move(items)).Detach();
    });
}

HRESULT EventSource::FindConnectionPoint(REFIID iid, IConnectionPoint** point) {
    return ComAnswer(point, [&] {
        for (ConnectionPoint* each : {&events_, &propertyWatchers_}) {
            if (each->Outgoing() == iid) return ComPtr(each).Detach();
        }
        throw ComError(CONNECT_E_NOCONNECTION);
    });
}

HRESULT EventSource::GetClassInfo(ITypeInfo** info) {
    return ComAnswer(info, [&] { return LoadOwnTypeInfo(class_.id).Detach(); });
}

HRESULT EventSource::GetGUID(DWORD kind, GUID* guid) {
    if (kind != GUIDKIND_DEFAULT_SOURCE_DISP_IID) return E_INVALIDARG;
    return ComAnswer(guid, [&] { return class_.events; });
}

void EventSource::Fire(DISPID event, Automation::Arguments arguments) {
    if (freezeCount_ > 0) return;
    const auto alive = KeepAlive();
    events_.ForEachSink<IDispatch>(
        [&](IDispatch& sink) { ComGuarded([&] { Automation(ComPtr(&sink)).Call(event, arguments); }); });
}

bool EventSource::MayEdit(DISPID property) const {
    bool allowed = true;
    propertyWatchers_.ForEachSink<IPropertyNotifySink>(
        [&](IPropertyNotifySink& sink) { allowed = allowed && sink.OnRequestEdit(property) != S_FALSE; });
    return allowed;
}

void EventSource::ReportChanged(DISPID property) const {
    propertyWatchers_.ForEachSink<IPropertyNotifySink>([&](IPropertyNotifySink& sink) { sink.OnChanged(property); });
}
