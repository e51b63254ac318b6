#include "platform/ui/bars/customize_dialog.h"

#include "platform/ui/resource.h"

namespace {

constexpr int kLongestToolbarName = 40;

class NameDialog : public Dialog {
public:
    explicit NameDialog(std::wstring& name) : Dialog(IDD_TOOLBAR_NAME), name_(name) {}

private:
    void OnInit() override {
        Send(IDC_TOOLBAR_NAME, EM_LIMITTEXT, kLongestToolbarName);
        SendText(IDC_TOOLBAR_NAME, WM_SETTEXT, name_);
    }

    void OnCommand(UINT id, UINT code) override {
        const std::wstring typed = WindowText(Item(IDC_TOOLBAR_NAME));
        const bool usable = typed.find_first_not_of(L' ') != typed.npos;
        Enable(IDOK, usable);
        if (id == IDOK && usable) name_ = typed;
        Dialog::OnCommand(id, code);
    }

    std::wstring& name_;
};

}  // namespace

CustomizeDialog::CustomizeDialog(FrameSite& site, BarLayout& bars, const BarLayout& standard)
    : Dialog(IDD_CUSTOMIZE), site_(site), bars_(bars), standard_(standard) {}

void CustomizeDialog::OnInit() {
    const HWND toolbars = Item(IDC_TOOLBARS);
    ListView_SetExtendedListViewStyle(toolbars, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    const LVCOLUMNW column{.mask = LVCF_WIDTH, .cx = Width(ClientRect(toolbars)) - GetSystemMetrics(SM_CXVSCROLL)};
    ListView_InsertColumn(toolbars, 0, &column);

    for (const MenuEntry& category : site_.Catalog().Categories()) {
        SendText(IDC_CATEGORIES, CB_ADDSTRING, category.text);
    }
    Send(IDC_CATEGORIES, CB_SETCURSEL, 0);

    const int userImages = site_.Catalog().UserImages().Count();
    SendText(IDC_BUTTON_IMAGE, CB_ADDSTRING, LoadText(IDS_OWN_IMAGE));
    for (int number = 1; number <= userImages; ++number) {
        SendText(IDC_BUTTON_IMAGE, CB_ADDSTRING, LoadText(IDS_USER_IMAGE) + std::to_wstring(number));
    }
    SetShown(Item(IDC_BUTTON_IMAGE), userImages > 0);
    SetShown(Item(IDC_BUTTON_IMAGE_LABEL), userImages > 0);

    ListCommands();
    ListToolbars(bars_.at(1).id);
}

void CustomizeDialog::OnCommand(UINT id, UINT code) {
    if (id == IDOK || id == IDCANCEL) return Dialog::OnCommand(id, code);
    if (id == IDC_COMMANDS && code == LBN_DBLCLK) return OnCommand(IDC_BUTTON_ADD, BN_CLICKED);
    static_assert(CBN_SELCHANGE == LBN_SELCHANGE);
    if ((code != BN_CLICKED && code != LBN_SELCHANGE) || !IsWindowEnabled(Item(id))) return;

    if (id == IDC_CATEGORIES) {
        ListCommands();
    } else if (id == IDC_TOOLBAR_NEW) {
        NewToolbar();
    } else if (BarState* bar = SelectedToolbar()) {
        if (id == IDC_TOOLBAR_RENAME) {
            RenameToolbar(*bar);
        } else if (id == IDC_TOOLBAR_DELETE) {
            DeleteToolbar(*bar);
        } else if (id == IDC_TOOLBAR_RESET) {
            ResetToolbar(*bar);
        } else {
            ChangeButtons(id, bar->buttons);
        }
    }
    EnableControls();
}

void CustomizeDialog::OnNotify(const NMHDR& header) {
    if (header.code != LVN_ITEMCHANGED || listing_) return;
    const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
    const UINT changed = change.uNewState ^ change.uOldState;
    if (BarState* bar = ToolbarAt(change.iItem); bar && (changed & LVIS_STATEIMAGEMASK)) {
        bar->visible = ListView_GetCheckState(header.hwndFrom, change.iItem);
        site_.Arrange();
    }
    if (changed & LVIS_SELECTED) ListButtons(-1);
}

void CustomizeDialog::ListToolbars(UINT selected) {
    const HWND list = Item(IDC_TOOLBARS);
    listing_ = true;
    ListView_DeleteAllItems(list);
    for (BarState& bar : bars_) {
        if (bar.id == ID_MENU_BAR) continue;
        const LVITEMW item{.mask = LVIF_TEXT | LVIF_PARAM | LVIF_STATE,
                           .iItem = ListView_GetItemCount(list),
                           .state = bar.id == selected ? LVIS_SELECTED | LVIS_FOCUSED : 0u,
                           .stateMask = LVIS_SELECTED | LVIS_FOCUSED,
                           .pszText = bar.title.data(),
                           .lParam = static_cast<LPARAM>(bar.id)};
        const int row = ListView_InsertItem(list, &item);
        ListView_SetCheckState(list, row, bar.visible);
        if (bar.id == selected) ListView_EnsureVisible(list, row, FALSE);
    }
    listing_ = false;
    ListButtons(-1);
}

void CustomizeDialog::ListCommands() {
    Send(IDC_COMMANDS, LB_RESETCONTENT);
    Menu commands = site_.Catalog().Categories().at(Send(IDC_CATEGORIES, CB_GETCURSEL)).children;
    commands.push_back({kSeparator, LoadText(IDS_SEPARATOR)});
    for (const MenuEntry& entry : commands) {
        Send(IDC_COMMANDS, LB_SETITEMDATA, SendText(IDC_COMMANDS, LB_ADDSTRING, entry.text), entry.command);
    }
    Send(IDC_COMMANDS, LB_SETCURSEL, 0);
}

void CustomizeDialog::ListButtons(int selected) {
    Send(IDC_BUTTONS, LB_RESETCONTENT);
    if (const BarState* bar = SelectedToolbar()) {
        for (const BarButton& button : bar->buttons) {
            const bool gap = button.command == kSeparator;
            SendText(IDC_BUTTONS, LB_ADDSTRING, gap ? LoadText(IDS_SEPARATOR) : site_.Catalog().Label(button.command));
        }
    }
    Send(IDC_BUTTONS, LB_SETCURSEL, selected);
    EnableControls();
}

void CustomizeDialog::EnableControls() {
    const BarState* bar = SelectedToolbar();
    const int index = SelectedButton();
    const BarButton* button = bar && index >= 0 ? &bar->buttons.at(index) : nullptr;
    const UINT command = SelectedCommand();
    Enable(IDC_TOOLBAR_NEW, FreeToolbarId());
    Enable(IDC_TOOLBAR_RENAME, bar && IsUserToolbar(bar->id));
    Enable(IDC_TOOLBAR_DELETE, bar && IsUserToolbar(bar->id));
    Enable(IDC_TOOLBAR_RESET, bar && !IsUserToolbar(bar->id));
    Enable(IDC_BUTTON_ADD,
           bar && (command == kSeparator || !std::ranges::count(bar->buttons, command, &BarButton::command)));
    Enable(IDC_BUTTON_REMOVE, button);
    Enable(IDC_BUTTON_UP, button && button != &bar->buttons.front());
    Enable(IDC_BUTTON_DOWN, button && button != &bar->buttons.back());
    Enable(IDC_BUTTON_IMAGE, button && button->command != kSeparator && !site_.Catalog().BoxOf(button->command));
    Send(IDC_BUTTON_IMAGE, CB_SETCURSEL, button ? button->userImage + 1 : -1);
}

void CustomizeDialog::Apply(int selectedButton) {
    site_.Arrange();
    ListButtons(selectedButton);
}

BarState* CustomizeDialog::ToolbarAt(int row) {
    LVITEMW item{.mask = LVIF_PARAM, .iItem = row};
    if (row < 0 || !ListView_GetItem(Item(IDC_TOOLBARS), &item)) return nullptr;
    const auto found = std::ranges::find(bars_, static_cast<UINT>(item.lParam), &BarState::id);
    return found == bars_.end() ? nullptr : &*found;
}

BarState* CustomizeDialog::SelectedToolbar() {
    return ToolbarAt(ListView_GetNextItem(Item(IDC_TOOLBARS), -1, LVNI_SELECTED));
}

int CustomizeDialog::SelectedButton() const {
    return Send(IDC_BUTTONS, LB_GETCURSEL);
}

UINT CustomizeDialog::SelectedCommand() const {
    return Send(IDC_COMMANDS, LB_GETITEMDATA, Send(IDC_COMMANDS, LB_GETCURSEL));
}

UINT CustomizeDialog::FreeToolbarId() const {
    for (UINT id = ID_USER_TOOLBAR_FIRST; id <= ID_USER_TOOLBAR_LAST; ++id) {
        if (!std::ranges::count(bars_, id, &BarState::id)) return id;
    }
    return 0;
}

void CustomizeDialog::NewToolbar() {
    BarState bar{.id = FreeToolbarId(), .place = {.row = NewInnerRow(bars_, Side::Top)}};
    bar.title = LoadText(IDS_NEW_TOOLBAR) + std::to_wstring(bar.id - ID_USER_TOOLBAR_FIRST + 1);
    if (NameDialog(bar.title).DoModal(hwnd()) != IDOK) return;
    bars_.push_back(bar);
    site_.Arrange();
    ListToolbars(bar.id);
}

void CustomizeDialog::RenameToolbar(BarState& bar) {
    if (NameDialog(bar.title).DoModal(hwnd()) != IDOK) return;
    site_.Arrange();
    ListToolbars(bar.id);
}

void CustomizeDialog::DeleteToolbar(BarState& bar) {
    if (ShowMessage(hwnd(), LoadText(IDS_CONFIRM_DELETE), MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    bars_.erase(bars_.begin() + (&bar - bars_.data()));
    site_.Arrange();
    ListToolbars(bars_.back().id);
}

void CustomizeDialog::ResetToolbar(BarState& bar) {
    if (ShowMessage(hwnd(), LoadText(IDS_CONFIRM_RESET), MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    bar.buttons = std::ranges::find(standard_, bar.id, &BarState::id)->buttons;
    Apply(-1);
}

void CustomizeDialog::ChangeButtons(UINT id, std::vector<BarButton>& buttons) {
    int index = SelectedButton();
    switch (id) {
        case IDC_BUTTON_ADD:
            index = index < 0 ? buttons.size() : index + 1;
            buttons.insert(buttons.begin() + index, {SelectedCommand()});
            return Apply(index);
        case IDC_BUTTON_REMOVE:
            buttons.erase(buttons.begin() + index);
            return Apply(std::min<int>(index, buttons.size() - 1));
        case IDC_BUTTON_UP:
        case IDC_BUTTON_DOWN: {
            const int other = id == IDC_BUTTON_UP ? index - 1 : index + 1;
            std::swap(buttons[index], buttons[other]);
            return Apply(other);
        }
        case IDC_BUTTON_IMAGE:
            buttons[index].userImage = Send(IDC_BUTTON_IMAGE, CB_GETCURSEL) - 1;
            return Apply(index);
    }
}
