// Shows the pop-up menus of a frame, with the images and the present states of their commands.
#pragma once

#include <optional>

#include "platform/ui/frame_site.h"

class PopupMenus : Pinned {
public:
    explicit PopupMenus(FrameSite& site);
    ~PopupMenus();

    // Both post the chosen command to the frame. The coordinates are the screen's.
    void Show(const Menu& menu, POINT at) { ShowBeside(menu, {at.x, at.y, at.x, at.y}); }
    void ShowBeside(const Menu& menu, const RECT& button, bool toTheRight = false);

    // Where the selection is in the menu that is showing.
    bool IsInSubmenu() const { return inSubmenu_; }
    bool IsOnSubmenuEntry() const { return onSubmenuEntry_; }

    // The frame owns the menus, and passes its messages on.
    std::optional<LRESULT> OnFrameMessage(UINT message, WPARAM wParam, LPARAM lParam);

private:
    struct Item;

    void Append(HMENU target, const Menu& entries);
    void AppendEntry(HMENU target, const MenuEntry& entry);
    void OnSelect(UINT command, UINT flags, HMENU menu);
    LRESULT OnCharacter(wchar_t character, HMENU menu) const;
    void Measure(MEASUREITEMSTRUCT& request) const;
    void Draw(const DRAWITEMSTRUCT& request) const;

    FrameSite& site_;
    UniqueMenu showing_;
    std::vector<std::unique_ptr<Item>> items_;
    bool inSubmenu_ = false;
    bool onSubmenuEntry_ = false;
};
