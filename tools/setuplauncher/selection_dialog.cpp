#include "tools/setuplauncher/selection_dialog.h"

#include "platform/win/library.h"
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

CShellInstDlg::CShellInstDlg() : Dialog(IDD_SELECTION) {}

std::vector<std::wstring> CShellInstDlg::Run() {
    DoModal(nullptr);
    return selection_;
}

void CShellInstDlg::OnCommand(UINT id, UINT) {
    if (id == IDOK) OnInstall();
    if (id == IDCANCEL) OnExit();
}

void CShellInstDlg::OnInit() {
    const HICON icon = LoadIconW(ThisModule(), MAKEINTRESOURCEW(IDI_LAUNCHER));
    for (const WPARAM size : {ICON_BIG, ICON_SMALL}) {
        SendMessageW(hwnd(), WM_SETICON, size, reinterpret_cast<LPARAM>(icon));
    }
    for (const auto& choice : kChoices) {
        CheckDlgButton(hwnd(), choice.box, BST_CHECKED);
    }
}

void CShellInstDlg::OnInstall() {
    for (const auto& choice : kChoices) {
        if (IsDlgButtonChecked(hwnd(), choice.box)) selection_.push_back(choice.package);
    }
    if (selection_.empty()) {
        MessageBoxW(hwnd(), L"At least one component should be selected!", kMessageCaption, MB_OK);
    } else {
        EndDialog(hwnd(), IDOK);
    }
}

void CShellInstDlg::OnExit() {
    const int answer = MessageBoxW(hwnd(), L"Are you sure you want to exit installer?", kMessageCaption, MB_YESNO);
    if (answer == IDYES) EndDialog(hwnd(), IDCANCEL);
}
