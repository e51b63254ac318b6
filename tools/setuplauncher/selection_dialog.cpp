#include "tools/setuplauncher/selection_dialog.h"

#include "platform/win/library.h"
#include "platform/win/scope.h"
#include "tools/setuplauncher/resource.h"

namespace {

constexpr struct {
    int box;
    const wchar_t* package;
} kChoices[] = {
    {IDC_READER, L"OVDReader.msi"},
    {IDC_WRITER, L"OVDWriter.msi"},
};

}  // namespace

std::vector<std::wstring> CShellInstDlg::Run() {
    DialogBoxParamW(ThisModule(), MAKEINTRESOURCEW(IDD_SELECTION), nullptr, DialogProc, reinterpret_cast<LPARAM>(this));
    return selection_;
}

INT_PTR CALLBACK CShellInstDlg::DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) SetWindowLongPtrW(dialog, DWLP_USER, lParam);
    if (message != WM_INITDIALOG && message != WM_COMMAND) return FALSE;
    auto* self = reinterpret_cast<CShellInstDlg*>(GetWindowLongPtrW(dialog, DWLP_USER));
    return Guarded(FALSE, [&] {
        if (message == WM_INITDIALOG) {
            self->OnInitDialog(dialog);
        } else if (LOWORD(wParam) == IDOK) {
            self->OnInstall(dialog);
        } else if (LOWORD(wParam) == IDCANCEL) {
            self->OnExit(dialog);
        }
        return TRUE;
    });
}

void CShellInstDlg::OnInitDialog(HWND dialog) {
    const HICON icon = LoadIconW(ThisModule(), MAKEINTRESOURCEW(IDI_LAUNCHER));
    for (const WPARAM size : {ICON_BIG, ICON_SMALL}) {
        SendMessageW(dialog, WM_SETICON, size, reinterpret_cast<LPARAM>(icon));
    }
    for (const auto& choice : kChoices) {
        CheckDlgButton(dialog, choice.box, BST_CHECKED);
    }
}

void CShellInstDlg::OnInstall(HWND dialog) {
    for (const auto& choice : kChoices) {
        if (IsDlgButtonChecked(dialog, choice.box)) selection_.push_back(choice.package);
    }
    if (selection_.empty()) {
        MessageBoxW(dialog, L"At least one component should be selected!", kMessageCaption, MB_OK);
    } else {
        EndDialog(dialog, IDOK);
    }
}

void CShellInstDlg::OnExit(HWND dialog) {
    const int answer = MessageBoxW(dialog, L"Are you sure you want to exit installer?", kMessageCaption, MB_YESNO);
    if (answer == IDYES) EndDialog(dialog, IDCANCEL);
}
