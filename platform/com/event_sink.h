// Listening to the events of an object.
#pragma once

#include <ocidl.h>

#include <vector>

#include "platform/com/variant.h"
#include "platform/win/scope.h"

// A plain C++ object: the source holds only a go-between, so a sink may be a member and may go at any time.
class EventSink : Pinned {
public:
    // In their written order.
    using Arguments = std::vector<Variant>;

    // Events is the identifier of a dispinterface of the source. Fails with E_FAIL while connected.
    HRESULT Connect(IUnknown* source, REFIID events);
    void Disconnect();

protected:
    EventSink();
    ~EventSink();

    // An exception becomes the result that the source gets.
    virtual void OnEvent(DISPID event, const Arguments& arguments) = 0;

private:
    class Receiver;

    ComPtr<Receiver> receiver_;
    ComPtr<IConnectionPoint> point_;
    DWORD cookie_ = 0;
};
