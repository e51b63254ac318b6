#include "wordaddin/word_addin.h"

#include "wordaddin/commands.h"

STDMETHODIMP CWordAddin::OnConnection(IDispatch* application, int, IDispatch*, SAFEARRAY**) {
    const ComPtr<WordApplication> word = Query<WordApplication>(application);
    if (!word) return E_NOINTERFACE;
    return Reporting(L"The OVDF/PDF toolbar cannot be made.", [&] {
        connections_.push_back(std::make_unique<Connection>(*this, Automation(ComPtr<IDispatch>(word.get()))));
    });
}

// The bars stay: they are temporary, and the host discards them.
STDMETHODIMP CWordAddin::OnDisconnection(int, SAFEARRAY**) {
    connections_.clear();
    return S_OK;
}

CWordAddin::Connection::Connection(CWordAddin& owner, const Automation& host)
    : application(host),
      toolbar(AddToolbar(host)),
      convertClicks(owner, application, Command::Convert),
      settingsClicks(owner, application, Command::ShowSettings) {
    ThrowIfFailed(convertClicks.Connect(toolbar.convert.get(), DIID_CommandBarButtonEvents));
    ThrowIfFailed(settingsClicks.Connect(toolbar.property.get(), DIID_CommandBarButtonEvents));
}

// Both commands run message loops, in which the host may disconnect and release the add-in, and with it the
// connection whose button was clicked.
void CWordAddin::OnClick(Automation application, Command command) {
    const ComPtr<IWordAddin> alive(this);
    Reporting(L"The command cannot be carried out.",
              [&] { command == Command::Convert ? ConvertActiveDocument(application) : ShowPrinterSettings(); });
}

void CWordAddin::ClickSink::OnEvent(DISPID event, const Arguments&) {
    if (event == DISPID_BUTTON_CLICK) owner_.OnClick(application_, command_);
}
