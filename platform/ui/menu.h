// A menu as a plain value.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

struct MenuEntry {
    UINT command = 0;
    std::wstring text;  // "&Label\tShortcut"; empty for a separator
    std::vector<MenuEntry> children;

    bool IsSeparator() const { return text.empty(); }
};

using Menu = std::vector<MenuEntry>;

Menu ReadMenu(UINT resource);
// A pop-up menu is stored as the first submenu of its resource.
Menu ReadPopupMenu(UINT resource);

// Without its mnemonic and shortcut.
std::wstring PlainLabel(std::wstring_view text);
// A text that is to show in a menu as it is.
std::wstring EscapeMnemonics(std::wstring_view text);
bool HasMnemonic(std::wstring_view text, wchar_t key);
