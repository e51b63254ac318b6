// The object that the word processor loads.
#pragma once

#include <memory>
#include <vector>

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
    enum class Command { Convert, ShowSettings };

    class ClickSink : public EventSink {
    public:
        ClickSink(CWordAddin& owner, const Automation& application, Command command)
            : owner_(owner), application_(application), command_(command) {}

    private:
        void OnEvent(DISPID event, const Arguments& arguments) override;

        CWordAddin& owner_;
        const Automation& application_;
        Command command_;
    };

    // A toolbar and the host that it is in. Each connection adds one, and the earlier ones keep working.
    struct Connection : Pinned {
        Connection(CWordAddin& owner, const Automation& host);

        Automation application;
        Toolbar toolbar;
        ClickSink convertClicks;
        ClickSink settingsClicks;
    };

    void OnClick(Automation application, Command command);

    std::vector<std::unique_ptr<Connection>> connections_;
};
