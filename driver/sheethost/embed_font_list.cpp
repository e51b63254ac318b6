#include "driver/sheethost/embed_font_list.h"

#include <set>

#include "driver/sheethost/resource.h"
#include "platform/win/library.h"
#include "platform/win/text.h"

using namespace printer_data;

namespace {

using Families = std::set<std::wstring>;

// The full name up to its style, "Arial" of "Arial Bold". DocWriter embeds a face when one of the two names begins
// with the other; where this one would not serve, the face's own name is taken.
std::wstring FamilyName(const ENUMLOGFONTW& font) {
    const std::wstring face(UpToNul(font.elfLogFont.lfFaceName, LF_FACESIZE));
    const std::wstring_view fullName = UpToNul(font.elfFullName, LF_FULLFACESIZE - 1);
    const size_t style = fullName.find(UpToNul(font.elfStyle, LF_FACESIZE));
    std::wstring family(style == fullName.npos ? L"" : fullName.substr(0, style));
    family.erase(family.find_last_not_of(L' ') + 1);
    return !family.empty() && (face.starts_with(family) || family.starts_with(face)) ? family : face;
}

int CALLBACK FontEnumProc(const LOGFONTW* font, const TEXTMETRICW*, DWORD type, LPARAM families) {
    const bool vertical = font->lfFaceName[0] == L'@';
    if (!(type & TRUETYPE_FONTTYPE) || vertical) return TRUE;
    return Guarded(FALSE, [&] {
        reinterpret_cast<Families*>(families)->insert(FamilyName(*reinterpret_cast<const ENUMLOGFONTW*>(font)));
        return TRUE;
    });
}

Families InstalledFamilies() {
    Families families;
    const UniqueDC display(CreateDCW(L"DISPLAY", nullptr, nullptr, nullptr));
    EnumFontFamiliesW(display.get(), nullptr, FontEnumProc, reinterpret_cast<LPARAM>(&families));
    return families;
}

}  // namespace

INT_PTR CEmbedFontList::RunDialog(HWND owner) {
    const INITCOMMONCONTROLSEX controls{sizeof controls, ICC_TREEVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    return DialogBoxParamW(ThisModule(), MAKEINTRESOURCEW(IDD_EMBED_SETTING), owner, EmbedDlgProc,
                           reinterpret_cast<LPARAM>(this));
}

INT_PTR CALLBACK CEmbedFontList::EmbedDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) SetWindowLongPtrW(dialog, GWLP_USERDATA, lParam);
    auto* self = reinterpret_cast<CEmbedFontList*>(GetWindowLongPtrW(dialog, GWLP_USERDATA));
    return Guarded<INT_PTR>(FALSE, [&] {
        const int command = message == WM_COMMAND ? LOWORD(wParam) : 0;
        if (message == WM_INITDIALOG) self->OnInitDialog(dialog);
        if (command == IDOK) self->OnOK();
        if (command == IDOK || command == IDCANCEL) EndDialog(dialog, command);
        return message == WM_INITDIALOG || message == WM_COMMAND;
    });
}

void CEmbedFontList::OnInitDialog(HWND dialog) {
    tree_.Attach(GetDlgItem(dialog, IDC_FONT_TREE));
    root_ = tree_.InsertItem(TVI_ROOT, L"All Fonts");
    const Families families = InstalledFamilies();
    for (const std::wstring& family : families) {
        tree_.InsertItem(root_, family);
    }
    tree_.SortAndExpand(root_);

    if (embedding_.mode == kEmbedAll && !families.empty()) tree_.SetCheck(root_, true);
    for (const HTREEITEM item : tree_.Children(root_)) {
        if (IsListed(tree_.GetItemText(item))) tree_.SetCheck(item, true);
    }
}

void CEmbedFontList::OnOK() {
    const CCheckTree::Check all = tree_.GetCheck(root_);
    if (all != CCheckTree::Check::Partly) {
        embedding_ = {all == CCheckTree::Check::Checked ? kEmbedAll : kEmbedNone};
        return;
    }
    embedding_ = {kEmbedListed};
    for (const HTREEITEM item : tree_.Children(root_)) {
        if (tree_.GetCheck(item) != CCheckTree::Check::Checked) continue;
        embedding_.faces += tree_.GetItemText(item) + kFaceSeparator;
    }
}

bool CEmbedFontList::IsListed(const std::wstring& family) const {
    const std::wstring entry = family + kFaceSeparator;
    return embedding_.faces.starts_with(entry) || embedding_.faces.find(kFaceSeparator + entry) != entry.npos;
}
