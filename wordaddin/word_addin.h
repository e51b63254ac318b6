// The object that the word processor loads.
#pragma once

#include "api/word_host.h"
#include "platform/com/dual.h"
#include "platform/com/event_sink.h"
#include "wordaddin/kxwordaddin.h"
#include "wordaddin/toolbar.h"

class CWordAddin : public Dual<IWordAddin, ComObject<_IDTExtensibility2>> {
public:
    STDMETHODIMP OnConnection(IDispatch* application, int connectMode, IDispatch* addIn, SAFEARRAY** custom) override;
    STDMETHODIMP OnDisconnection(int removeMode, SAFEARRAY** custom) override;
    STDMETHODIMP OnAddInsUpdate(SAFEARRAY**) override { return S_OK; }
    STDMETHODIMP OnStartupComplete(SAFEARRAY**) override { return S_OK; }
    STDMETHODIMP OnBeginShutdown(SAFEARRAY**) override { return S_OK; }

private:
    class ClickSink : public EventSink {
    public:
        explicit ClickSink(CWordAddin& owner) : owner_(owner) {}

    private:
        void OnEvent(DISPID event, const Arguments& arguments) override;

        CWordAddin& owner_;
    };

    void Connect(const Automation& application);
    void Disconnect();
    void OnClick(const Automation& button);

    Automation application_;
    Toolbar toolbar_;
    ClickSink convertClicks_{*this};
    ClickSink propertyClicks_{*this};
};
