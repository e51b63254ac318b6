#include "platform/com/control/connection_point.h"

#include <olectl.h>

#include "platform/com/control/enumerator.h"

HRESULT ConnectionPoint::QueryInterface(REFIID iid, void** out) {
    return ComAnswer(out, [&] {
        if (iid != IID_IUnknown && iid != IID_IConnectionPoint) throw ComError(E_NOINTERFACE);
        return ComPtr<IConnectionPoint>(this).Detach();
    });
}

HRESULT ConnectionPoint::GetConnectionInterface(IID* iid) {
    return ComAnswer(iid, [&] { return outgoing_; });
}

HRESULT ConnectionPoint::GetConnectionPointContainer(IConnectionPointContainer** container) {
    return ComAnswer(container, [&] { return ComPtr(&container_).Detach(); });
}

HRESULT ConnectionPoint::Advise(IUnknown* sink, DWORD* cookie) {
    return ComAnswer(cookie, [&] {
        if (!sink) throw ComError(E_POINTER);
        ComPtr<IUnknown> typed;
        if (FAILED(sink->QueryInterface(outgoing_, typed.ReceiveVoid()))) throw ComError(CONNECT_E_CANNOTCONNECT);
        sinks_.emplace(++lastCookie_, std::move(typed));
        return lastCookie_;
    });
}

HRESULT ConnectionPoint::Unadvise(DWORD cookie) {
    // The sink is released only once it is out of the map, for it may call back.
    return sinks_.extract(cookie) ? S_OK : CONNECT_E_NOCONNECTION;
}

HRESULT ConnectionPoint::EnumConnections(IEnumConnections** connections) {
    return ComAnswer(connections, [&] {
        std::vector<CONNECTDATA> items;
        for (const auto& [cookie, sink] : sinks_) {
            items.push_back({sink.get(), cookie});
        }
        return MakeComObject<Enumerator<IEnumConnections, CONNECTDATA>>(std::move(items)).Detach();
    });
}
