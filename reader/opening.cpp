#include "reader/opening.h"

#include <commdlg.h>

#include "api/kxviewer.h"
#include "reader/dialogs.h"
#include "reader/resource.h"

std::optional<std::wstring> AskForDocumentPath(HWND owner) {
    wchar_t path[MAX_PATH] = {};
    OPENFILENAMEW dialog{.lStructSize = sizeof dialog,
                         .hwndOwner = owner,
                         .lpstrFilter = L"Support Files (*.OVDF;*.PDF)\0*.PDF;*.OVDF\0",
                         .lpstrFile = path,
                         .nMaxFile = std::size(path),
                         .Flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT};
    return GetOpenFileNameW(&dialog) ? std::optional<std::wstring>(path) : std::nullopt;
}

Automation LoadDocument(HWND owner, const std::wstring& path) {
    const Automation document(CreateInstance<IDispatch>(CLSID_ViewerDoc));
    Variant noPassword;
    noPassword.vt = VT_BSTR;
    noPassword.bstrVal = nullptr;
    if (document.Call(DISPID_DOC_OPEN, {path, noPassword}).AsBool()) return document;
    if (document.Get(DISPID_DOC_ENCRYPTED).AsBool()) {
        CDlgPassword prompt;
        if (prompt.DoModal(owner) != IDOK) return {};
        if (document.Call(DISPID_DOC_OPEN, {path, prompt.Password()}).AsBool()) return document;
    }
    ShowMessage(owner, LoadText(IDS_CANNOT_OPEN));
    return {};
}
