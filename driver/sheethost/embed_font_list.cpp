#include "driver/sheethost/embed_font_list.h"

#include <set>

#include "driver/sheethost/resource.h"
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

CEmbedFontList::CEmbedFontList(Embedding current) : Dialog(IDD_EMBED_SETTING), embedding_(std::move(current)) {
    const INITCOMMONCONTROLSEX controls{sizeof controls, ICC_TREEVIEW_CLASSES};
    InitCommonControlsEx(&controls);
}

void CEmbedFontList::OnInit() {
    tree_.Attach(Item(IDC_FONT_TREE));
    root_ = tree_.InsertItem(TVI_ROOT, L"All Fonts");
    const Families families = InstalledFamilies();
    for (const std::wstring& family : families) {
        tree_.InsertItem(root_, family);
    }
    tree_.SortAndExpand(root_);

    if (embedding_.mode == kEmbedAll && !families.empty()) tree_.SetCheck(root_, true);
    for (const HTREEITEM item : tree_.Children(root_)) {
        if (IsSelected(tree_.GetItemText(item))) tree_.SetCheck(item, true);
    }
}

void CEmbedFontList::OnCommand(UINT id, UINT code) {
    if (id == IDOK) OnOK();
    Dialog::OnCommand(id, code);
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

bool CEmbedFontList::IsSelected(const std::wstring& family) const {
    const std::wstring entry = family + kFaceSeparator;
    return embedding_.faces.starts_with(entry) || embedding_.faces.find(kFaceSeparator + entry) != entry.npos;
}
