#include "platform/ui/documents/windows_dialog.h"

#include "platform/ui/resource.h"

WindowsDialog::WindowsDialog(DocumentArea& area) : Dialog(IDD_WINDOWS), area_(area) {}

void WindowsDialog::OnInit() {
    listed_ = area_.All();
    Send(IDC_WINDOW_LIST, LB_RESETCONTENT);
    for (const DocumentWindow* document : listed_) {
        const LRESULT row = SendText(IDC_WINDOW_LIST, LB_ADDSTRING, document->Name());
        if (document == area_.Active()) Send(IDC_WINDOW_LIST, LB_SETSEL, TRUE, row);
    }
    EnableButtons();
}

void WindowsDialog::OnCommand(UINT id, UINT code) {
    const std::vector<DocumentWindow*> selected = Selected();
    switch (id) {
        case IDC_WINDOW_LIST:
            if (code != LBN_DBLCLK) return EnableButtons();
            [[fallthrough]];
        case IDC_WINDOW_ACTIVATE:
            if (selected.size() != 1) return;
            area_.Activate(*selected[0]);
            return Dialog::OnCommand(IDOK, code);
        case IDC_WINDOWS_CLOSE:
            for (DocumentWindow* document : selected) {
                area_.Close(*document);
            }
            return OnInit();
        case IDC_WINDOWS_CASCADE:
            return area_.Cascade();
        case IDC_WINDOWS_TILE:
            return area_.Tile();
        case IDC_WINDOWS_TABS:
            return area_.ShowAsTabs();
        default:
            return Dialog::OnCommand(id, code);
    }
}

std::vector<DocumentWindow*> WindowsDialog::Selected() const {
    std::vector<DocumentWindow*> selected;
    for (size_t row = 0; row < listed_.size(); ++row) {
        if (Send(IDC_WINDOW_LIST, LB_GETSEL, row) > 0 && listed_[row]->hwnd()) selected.push_back(listed_[row]);
    }
    return selected;
}

void WindowsDialog::EnableButtons() const {
    Enable(IDC_WINDOW_ACTIVATE, Selected().size() == 1);
    Enable(IDC_WINDOWS_CLOSE, !Selected().empty());
    for (const UINT id : {IDC_WINDOWS_CASCADE, IDC_WINDOWS_TILE, IDC_WINDOWS_TABS}) {
        Enable(id, !listed_.empty());
    }
}
