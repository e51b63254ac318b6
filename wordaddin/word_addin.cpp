#include "wordaddin/word_addin.h"

#include "wordaddin/commands.h"

STDMETHODIMP CWordAddin::OnConnection(IDispatch* application, int, IDispatch*, SAFEARRAY**) {
    const ComPtr<WordApplication> word = Query<WordApplication>(application);
    if (!word) return E_NOINTERFACE;
    Disconnect();
    const HRESULT result =
        Reporting(L"The OVDF/PDF toolbar cannot be made.", [&] { Connect(Automation(ComPtr<IDispatch>(word.get()))); });
    if (FAILED(result)) Disconnect();
    return result;
}

STDMETHODIMP CWordAddin::OnDisconnection(int, SAFEARRAY**) {
    Disconnect();
    return S_OK;
}

void CWordAddin::Connect(const Automation& application) {
    application_ = application;
    toolbar_ = AddToolbar(application);
    ThrowIfFailed(convertClicks_.Connect(toolbar_.convert.get(), DIID_CommandBarButtonEvents));
    ThrowIfFailed(propertyClicks_.Connect(toolbar_.property.get(), DIID_CommandBarButtonEvents));
}

// The bar stays: it is temporary, and the host discards it.
void CWordAddin::Disconnect() {
    convertClicks_.Disconnect();
    propertyClicks_.Disconnect();
    toolbar_ = {};
    application_ = {};
}

void CWordAddin::OnClick(const Automation& button) {
    // Both commands run message loops, in which the host may disconnect and release the add-in.
    const ComPtr<IWordAddin> alive(this);
    const Automation application = application_;
    Reporting(L"The command cannot be carried out.", [&] {
        const auto indexOf = [](const Automation& control) { return control.Get(L"Index").AsLong(); };
        const long clicked = indexOf(button);
        if (clicked == indexOf(toolbar_.convert)) {
            ConvertActiveDocument(application);
        } else if (clicked == indexOf(toolbar_.property)) {
            ShowPrinterSettings();
        }
    });
}

void CWordAddin::ClickSink::OnEvent(DISPID event, const Arguments& arguments) {
    if (event == DISPID_BUTTON_CLICK) owner_.OnClick(Automation(arguments.at(0)));
}
