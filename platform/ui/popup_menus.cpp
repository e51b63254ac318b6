#include "platform/ui/popup_menus.h"

#include <oleacc.h>

#include "platform/ui/look.h"

namespace {

constexpr int kImageColumn = 28;
constexpr int kTextMargin = 8;
constexpr int kArrowColumn = 16;
constexpr int kShortcutGap = 24;
constexpr int kLeastRowHeight = 24;
constexpr int kSeparatorHeight = 5;

}  // namespace

struct PopupMenus::Item {
    MSAAMENUINFO accessibility;  // screen readers look for it at the start of the item data
    HMENU menu;
    int position;
    std::wstring label;
    std::wstring shortcut;
    Image image;
    CommandState state;
};

PopupMenus::PopupMenus(FrameSite& site) : site_(site) {}
PopupMenus::~PopupMenus() = default;

void PopupMenus::ShowBeside(const Menu& menu, const RECT& button, bool toTheRight) {
    if (showing_) return;
    showing_.reset(CreatePopupMenu());
    const ScopeExit forget([this] {
        showing_.reset();
        items_.clear();
        site_.ShowPrompt(0);
    });
    Append(showing_.get(), menu);
    inSubmenu_ = onSubmenuEntry_ = false;
    const UniqueBrush background(CreateSolidBrush(Colours().menu));
    const MENUINFO info{
        .cbSize = sizeof info, .fMask = MIM_BACKGROUND | MIM_APPLYTOSUBMENUS, .hbrBack = background.get()};
    SetMenuInfo(showing_.get(), &info);

    TPMPARAMS keepClear{sizeof keepClear, button};
    const POINT at = toTheRight ? POINT{button.right, button.top} : POINT{button.left, button.bottom};
    const UINT flags = TPM_RETURNCMD | TPM_RIGHTBUTTON | (toTheRight ? TPM_HORIZONTAL : TPM_VERTICAL);
    const UINT command = TrackPopupMenuEx(showing_.get(), flags, at.x, at.y, site_.FrameHandle(), &keepClear);
    if (command) site_.PostCommand(command);
}

std::optional<LRESULT> PopupMenus::OnFrameMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (!showing_) return std::nullopt;
    switch (message) {
        case WM_MENUSELECT:
            OnSelect(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HMENU>(lParam));
            return 0;
        case WM_MENUCHAR:
            return OnCharacter(LOWORD(wParam), reinterpret_cast<HMENU>(lParam));
        case WM_MEASUREITEM:
            Measure(*reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
            return TRUE;
        case WM_DRAWITEM:
            Draw(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            return TRUE;
        default:
            return std::nullopt;
    }
}

void PopupMenus::Append(HMENU target, const Menu& entries) {
    for (const MenuEntry& entry : entries) {
        const Menu expansion = site_.Expand(entry.command);
        for (const MenuEntry& shown : expansion.empty() ? Menu{entry} : expansion) {
            AppendEntry(target, shown);
        }
    }
}

void PopupMenus::AppendEntry(HMENU target, const MenuEntry& entry) {
    const size_t tab = std::min(entry.text.find(L'\t'), entry.text.size());
    Item& item = *items_.emplace_back(new Item{
        .menu = target,
        .position = GetMenuItemCount(target),
        .label = entry.text.substr(0, tab),
        .shortcut = entry.text.substr(std::min(tab + 1, entry.text.size())),
        .image = site_.Catalog().ImageOf(entry.command),
        .state = entry.command ? site_.StateOf(entry.command) : CommandState(),
    });
    item.accessibility = {MSAA_MENU_SIG, item.label.size(), item.label.data()};

    MENUITEMINFOW info{sizeof info, MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_DATA | MIIM_SUBMENU};
    info.fType = MFT_OWNERDRAW | (entry.IsSeparator() ? MFT_SEPARATOR : 0);
    info.fState =
        (item.state.enabled ? 0 : MFS_DISABLED) | (item.state.mark == CommandState::Mark::None ? 0 : MFS_CHECKED);
    info.wID = entry.command;
    info.dwItemData = reinterpret_cast<ULONG_PTR>(&item);
    info.hSubMenu = entry.children.empty() ? nullptr : CreatePopupMenu();
    InsertMenuItemW(target, item.position, TRUE, &info);
    Append(info.hSubMenu, entry.children);
}

void PopupMenus::OnSelect(UINT command, UINT flags, HMENU menu) {
    if (!menu) return;
    inSubmenu_ = menu != showing_.get();
    onSubmenuEntry_ = flags & MF_POPUP;
    site_.ShowPrompt(onSubmenuEntry_ ? 0 : command);
}

// As in any menu: a mnemonic, or else the first letter, and entries that share it take turns.
LRESULT PopupMenus::OnCharacter(wchar_t character, HMENU menu) const {
    std::vector<int> matches;
    for (const auto& item : items_) {
        const std::wstring label = item->label.find(L'&') == std::wstring::npos ? L'&' + item->label : item->label;
        if (item->menu == menu && HasMnemonic(label, character)) matches.push_back(item->position);
    }
    if (matches.empty()) return MAKELRESULT(0, MNC_IGNORE);
    if (matches.size() == 1) return MAKELRESULT(matches[0], MNC_EXECUTE);
    const auto selected =
        std::ranges::find_if(matches, [&](int at) { return GetMenuState(menu, at, MF_BYPOSITION) & MF_HILITE; });
    return MAKELRESULT(matches.end() - selected > 1 ? selected[1] : matches[0], MNC_SELECT);
}

void PopupMenus::Measure(MEASUREITEMSTRUCT& request) const {
    const Item& item = *reinterpret_cast<const Item*>(request.itemData);
    request.itemHeight =
        item.label.empty() ? kSeparatorHeight : std::max(kLeastRowHeight, CurrentLook().lineHeight + 6);
    request.itemWidth = kImageColumn + kTextMargin + LabelWidth(item.label, 0) + kShortcutGap +
                        LabelWidth(item.shortcut) + kArrowColumn;
}

void PopupMenus::Draw(const DRAWITEMSTRUCT& request) const {
    const Item& item = *reinterpret_cast<const Item*>(request.itemData);
    const Palette& colours = Colours();
    const HDC dc = request.hDC;
    RECT text = request.rcItem;
    const RECT column = TakeStrip(text, Side::Left, kImageColumn);
    Fill(dc, column, colours.bar, true);
    Fill(dc, text, colours.menu);
    TakeStrip(text, Side::Left, kTextMargin);
    if (item.label.empty()) return Fill(dc, Centred(text, {Width(text), 1}), colours.dock);

    const bool selected = request.itemState & ODS_SELECTED;
    COLORREF ink = colours.greyText;
    if (item.state.enabled) {
        ink = DrawHighlight(dc, request.rcItem, selected ? Highlight::Hot : Highlight::None);
    } else if (selected) {
        Outline(dc, request.rcItem, colours.border);
    }
    if (item.state.mark != CommandState::Mark::None) {
        const COLORREF markInk = DrawHighlight(dc, Inflated(column, -2, -1), Highlight::Checked);
        const Glyph mark = item.state.mark == CommandState::Mark::Check ? Glyph::Check : Glyph::Bullet;
        if (!item.image) DrawGlyph(dc, column, mark, markInk);
    }
    item.image.Draw(dc, column, item.state.enabled);
    const RECT arrow = TakeStrip(text, Side::Right, kArrowColumn);
    DrawLabel(dc, text, item.label, ink, DT_LEFT);
    DrawLabel(dc, text, item.shortcut, ink, DT_RIGHT);
    if (!GetSubMenu(item.menu, item.position)) return;
    DrawGlyph(dc, arrow, Glyph::Submenu, ink);
    // The system would draw its own arrow next, in the colours of its own highlight.
    ExcludeClipRect(dc, arrow.left, arrow.top, arrow.right, arrow.bottom);
}
