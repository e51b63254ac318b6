#include "platform/ui/menu.h"

#include "platform/win/library.h"

namespace {

Menu EntriesOf(HMENU menu) {
    Menu entries;
    for (int index = 0; index < GetMenuItemCount(menu); ++index) {
        wchar_t text[128] = {};
        GetMenuStringW(menu, index, text, std::size(text), MF_BYPOSITION);
        const HMENU submenu = GetSubMenu(menu, index);
        entries.push_back(submenu ? MenuEntry{0, text, EntriesOf(submenu)}
                                  : MenuEntry{GetMenuItemID(menu, index), text});
    }
    return entries;
}

}  // namespace

Menu ReadMenu(UINT resource) {
    return EntriesOf(UniqueMenu(LoadMenuW(ThisModule(), MAKEINTRESOURCEW(resource))).get());
}

Menu ReadPopupMenu(UINT resource) {
    return ReadMenu(resource).at(0).children;
}

std::wstring PlainLabel(std::wstring_view text) {
    std::wstring label(text.substr(0, text.find(L'\t')));
    std::erase(label, L'&');
    return label;
}

std::wstring EscapeMnemonics(std::wstring_view text) {
    std::wstring escaped;
    for (const wchar_t character : text) {
        escaped.append(character == L'&' ? 2 : 1, character);
    }
    return escaped;
}

bool HasMnemonic(std::wstring_view text, wchar_t key) {
    for (size_t at = text.find(L'&'); at != text.npos && at + 1 < text.size(); at = text.find(L'&', at + 2)) {
        if (text[at + 1] == L'&') continue;
        return CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, &text[at + 1], 1, &key, 1) == CSTR_EQUAL;
    }
    return false;
}
