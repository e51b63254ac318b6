#include "reader/dialogs.h"

#include "reader/messages.h"
#include "reader/resource.h"

namespace {

constexpr int kLongestPassword = 31;

constexpr wchar_t kVersionHistory[] =
    L"ver 1.1.2\r\n"
    L"1. fix bug that font list loading failed when current user is not administrator.\r\n"
    L"2. fix some errors on windows 2003 platform.\r\n"
    L"3. fix image rendering errors.\r\n"
    L"ver 1.1.1\r\n"
    L"1. fix some error encoding in document property page.\r\n"
    L"2. support CJK vertical writing texts.\r\n"
    L"3. speed enhancements.(display pages more quickly in this version)\r\n"
    L"4. better font matching.\r\n"
    L"5. some errors in print dialog when no printers in system.\r\n"
    L"\r\n"
    L"ver 1.0.9\r\n"
    L"1. support CMYK images.\r\n"
    L"2. text clip support.\r\n"
    L"3. fix some bugs in abbreviative window.\r\n";

}  // namespace

CDlgFind::CDlgFind(HWND owner) : Dialog(IDD_FIND), owner_(owner) {
    CreateModeless(owner);
}

void CDlgFind::Show() {
    if (!std::exchange(placed_, true)) CentreOnOwner();
    ShowWindow(hwnd(), SW_SHOW);
    SetActiveWindow(hwnd());
    Focus(IDC_FIND_TEXT);
}

// The owner answers its windows while it searches, this one among them: OK then asks for the next hit once the search
// in hand has found one, and Cancel stops the search.
void CDlgFind::OnCommand(UINT id, UINT) {
    if (id == IDCANCEL && searching_) {
        askedAgain_ = 0;
        SendMessageW(owner_, WM_CANCELMODE, 0, 0);
    } else if (id == IDCANCEL) {
        SetActiveWindow(owner_);
        ShowWindow(hwnd(), SW_HIDE);
    } else if (id == IDOK) {
        searching_ ? void(++askedAgain_) : Find();
    }
}

void CDlgFind::Find() {
    searching_ = true;
    for (bool again = true; again;) {
        query_ = {WindowText(Item(IDC_FIND_TEXT)), Send(IDC_LOOK_UP, BM_GETCHECK) == BST_CHECKED,
                  Send(IDC_MATCH_CASE, BM_GETCHECK) == BST_CHECKED};
        const LRESULT found = SendMessageW(owner_, KXFINDSTRING, 0, 0);
        if (!IsWindow(hwnd())) return;
        again = found > 0 && askedAgain_ > 0;
        askedAgain_ = again ? askedAgain_ - 1 : 0;
        if (found < 0) ShowMessage(hwnd(), LoadText(IDS_NOT_FOUND), MB_OK | MB_ICONINFORMATION);
    }
    searching_ = false;
}

CDlgPassword::CDlgPassword() : Dialog(IDD_PASSWORD) {}

void CDlgPassword::OnInit() {
    Send(IDC_PASSWORD, EM_LIMITTEXT, kLongestPassword);
}

void CDlgPassword::OnCommand(UINT id, UINT code) {
    if (id == IDOK) password_ = WindowText(Item(IDC_PASSWORD));
    Dialog::OnCommand(id, code);
}

CAboutDlg::CAboutDlg() : Dialog(IDD_ABOUT) {}

void CAboutDlg::OnInit() {
    SendText(IDC_LINK, WM_SETTEXT, OVD_HOME_PAGE);
    link_.emplace(Item(IDC_LINK));
    SendText(IDC_HISTORY, WM_SETTEXT, kVersionHistory);
}

void CAboutDlg::OnCommand(UINT id, UINT code) {
    if (id == IDC_LINK && code == BN_CLICKED && !link_->Follow()) ShowMessage(hwnd(), LoadText(IDS_CANNOT_FOLLOW_LINK));
    Dialog::OnCommand(id, code);
}
