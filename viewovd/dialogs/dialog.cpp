#include "viewovd/dialogs/dialog.h"

#include "platform/win/library.h"

namespace {

constexpr wchar_t kObjectProperty[] = L"KXWndObj";

}  // namespace

INT_PTR CKXWDlg::DoModal(HWND parent, WORD templateId) {
    return DialogBoxParamW(ThisModule(), MAKEINTRESOURCEW(templateId), parent, KXWndDlgProc,
                           reinterpret_cast<LPARAM>(this));
}

INT_PTR CALLBACK CKXWDlg::KXWndDlgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* dialog = static_cast<CKXWDlg*>(GetPropW(window, kObjectProperty));
    if (message == WM_INITDIALOG) {
        dialog = reinterpret_cast<CKXWDlg*>(lParam);
        dialog->hwnd_ = window;
        SetPropW(window, kObjectProperty, dialog);
    } else if (message == WM_NCDESTROY) {
        RemovePropW(window, kObjectProperty);
    }
    return dialog ? Guarded<INT_PTR>(FALSE, [&] { return dialog->DialogProc(message, wParam, lParam); }) : FALSE;
}

INT_PTR CKXWDlg::DialogProc(UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        EndDialog(hwnd_, LOWORD(wParam));
    } else if (message == WM_SYSCOMMAND && wParam == SC_CLOSE) {
        EndDialog(hwnd_, IDCANCEL);
    }
    return message == WM_INITDIALOG;
}

void CKXWDlg::EnableItem(int itemId, bool enable) const {
    EnableWindow(GetDlgItem(hwnd_, itemId), enable);
}

void CKXWDlg::SetItemText(const std::wstring& text, int itemId) const {
    SetDlgItemTextW(hwnd_, itemId, text.c_str());
}

std::wstring CKXWDlg::GetItemText(int itemId) const {
    wchar_t text[32];
    return {text, GetDlgItemTextW(hwnd_, itemId, text, std::size(text))};
}

bool CKXWDlg::IsChecked(int itemId) const {
    return IsDlgButtonChecked(hwnd_, itemId) == BST_CHECKED;
}

LRESULT CKXWDlg::SendToItem(int itemId, UINT message, WPARAM wParam, const void* data) const {
    return SendDlgItemMessageW(hwnd_, itemId, message, wParam, reinterpret_cast<LPARAM>(data));
}
