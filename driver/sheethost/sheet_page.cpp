#include "driver/sheethost/sheet_page.h"

#include <prsht.h>

#include "api/sheet_host.h"
#include "platform/win/error.h"
#include "platform/win/text.h"

INT_PTR CSheetPage::OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            window_ = window;
            Load(SettingsReader(printerName_));
            return TRUE;
        case WM_COMMAND:
            if (HIWORD(wParam) == BN_CLICKED) OnClick(LOWORD(wParam));
            return FALSE;
        case WM_NOTIFY:
            return OnNotify(reinterpret_cast<const NMHDR*>(lParam)->code);
        default:
            return FALSE;
    }
}

INT_PTR CSheetPage::OnNotify(UINT code) {
    if (code != PSN_APPLY && code != PSN_SETACTIVE && code != PSN_KILLACTIVE) return FALSE;
    const bool refused = code == PSN_APPLY && !Apply();
    SetWindowLongPtrW(window_, DWLP_MSGRESULT, refused ? PSNRET_INVALID : PSNRET_NOERROR);
    return TRUE;
}

bool CSheetPage::Apply() {
    const DWORD error = ErrorCodeOf([&] { Save(SettingsWriter(printerName_)); });
    if (error == ERROR_SUCCESS) return true;
    const std::wstring message = L"The settings of " + printerName_ + L" cannot be saved.\n\n" + ErrorText(error);
    MessageBoxW(GetAncestor(window_, GA_ROOT), message.c_str(), title_, MB_OK | MB_ICONERROR);
    return false;
}

INT_PTR CALLBACK SheetPageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<const PROPSHEETPAGEW*>(lParam)->lParam);
    }
    const auto* binding = reinterpret_cast<const SheetPageBinding*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!binding) return FALSE;
    return Guarded<INT_PTR>(FALSE, [&] { return binding->page->OnMessage(window, message, wParam, lParam); });
}
