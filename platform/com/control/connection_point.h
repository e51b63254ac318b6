// The sinks that are connected to one outgoing interface of an object.
#pragma once

#include <map>

#include "platform/com/object.h"

// A member of its container, whose reference count it shares.
class ConnectionPoint final : public IConnectionPoint, Pinned {
public:
    ConnectionPoint(IConnectionPointContainer& container, REFIID outgoing)
        : container_(container), outgoing_(outgoing) {}

    REFIID Outgoing() const { return outgoing_; }

    // In the order of connection. A sink may connect or disconnect any sink while it is being called.
    template <class Sink, class Call>
    void ForEachSink(Call call) const {
        for (const auto& [cookie, sink] : Sinks(sinks_)) {
            if (sinks_.contains(cookie)) call(static_cast<Sink&>(*sink));
        }
    }

    STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
    STDMETHODIMP_(ULONG) AddRef() override { return container_.AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return container_.Release(); }
    STDMETHODIMP GetConnectionInterface(IID* iid) override;
    STDMETHODIMP GetConnectionPointContainer(IConnectionPointContainer** container) override;
    STDMETHODIMP Advise(IUnknown* sink, DWORD* cookie) override;
    STDMETHODIMP Unadvise(DWORD cookie) override;
    STDMETHODIMP EnumConnections(IEnumConnections** connections) override;

private:
    // By cookie; each pointer is of the outgoing interface.
    using Sinks = std::map<DWORD, ComPtr<IUnknown>>;

    IConnectionPointContainer& container_;
    IID outgoing_;
    Sinks sinks_;
    DWORD lastCookie_ = 0;
};
