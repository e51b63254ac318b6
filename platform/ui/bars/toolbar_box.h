// The edit box or combo box that stands for a command on a toolbar.
#pragma once

#include "platform/ui/frame_site.h"
#include "platform/ui/window.h"

class ToolbarBox : Pinned {
public:
    ToolbarBox(FrameSite& site, HWND toolbar, UINT command);
    ~ToolbarBox() {
        if (field_.hwnd()) DestroyWindow(box_);
    }

    HWND hwnd() const { return box_; }
    // An empty cell hides it.
    void PlaceIn(const RECT& cell);
    // Shows the command's text and state, unless the user is typing or choosing.
    void Refresh();
    void OnNotification(UINT code);

private:
    // The window that takes the keys: inside a combo box, its edit box.
    class Field : public Window {
    public:
        Field(ToolbarBox& box, HWND edit) : Window(edit), box_(box) { Listen(); }

    private:
        LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

        ToolbarBox& box_;
    };

    bool IsCombo() const { return !model_.choices.empty(); }
    bool IsDroppedDown() const { return IsCombo() && ComboBox_GetDroppedState(hwnd()); }
    bool OnKey(WPARAM key);
    void Confirm(std::wstring text);

    FrameSite& site_;
    UINT command_;
    CommandBox& model_;
    HWND box_;
    Field field_;
};
