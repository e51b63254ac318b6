#include "platform/com/event_sink.h"

#include "platform/com/dual.h"

class EventSink::Receiver : public DispatchWithoutTypeInfo<> {
public:
    Receiver(EventSink& sink, REFIID events) : sink_(&sink), events_(events) {}

    void Orphan() { sink_ = nullptr; }

    STDMETHODIMP Invoke(DISPID event, REFIID, LCID, WORD, DISPPARAMS* parameters, VARIANT*, EXCEPINFO*,
                        UINT*) override {
        return ComGuarded([&] {
            Arguments arguments;
            for (UINT i = parameters ? parameters->cArgs : 0; i > 0; --i) {
                arguments.emplace_back(parameters->rgvarg[i - 1]);
            }
            if (sink_) sink_->OnEvent(event, arguments);
        });
    }

private:
    IUnknown* FindInterface(REFIID iid) override {
        return iid == events_ ? this : DispatchWithoutTypeInfo::FindInterface(iid);
    }

    EventSink* sink_;
    IID events_;
};

EventSink::EventSink() = default;

EventSink::~EventSink() {
    Disconnect();
}

HRESULT EventSink::Connect(IUnknown* source, REFIID events) {
    if (point_) return E_FAIL;
    const auto container = Query<IConnectionPointContainer>(source);
    if (!container) return E_NOINTERFACE;
    return ComGuarded([&] {
        ComPtr<IConnectionPoint> point;
        ThrowIfFailed(container->FindConnectionPoint(events, point.Receive()));
        receiver_ = MakeComObject<Receiver>(*this, events);
        ThrowIfFailed(point->Advise(receiver_.get(), &cookie_));
        point_ = point;
    });
}

void EventSink::Disconnect() {
    if (!point_) return;
    receiver_->Orphan();
    std::exchange(point_, nullptr)->Unadvise(cookie_);
}
