// The window around a group of panes: a caption with buttons, the front pane, tabs, and a splitter at its inner edge.
#pragma once

#include "platform/ui/layout/pane_layout.h"
#include "platform/ui/look.h"
#include "platform/ui/panes/pane.h"
#include "platform/ui/tab_strip.h"

// What the user asks for in a group's window. A group is named by any of its panes.
class PaneRequests {
public:
    virtual void Activate(UINT pane) = 0;
    virtual void Close(UINT pane) = 0;
    virtual void SlideOut(UINT pane) = 0;
    virtual void ToggleAutoHide(UINT pane) = 0;
    virtual void ToggleFloating(UINT pane) = 0;
    virtual void ShowMenu(UINT pane, const RECT& beside) = 0;
    virtual void Drag(UINT pane, bool wholeGroup) = 0;
    virtual void DragSplitter(UINT pane) = 0;

protected:
    ~PaneRequests() = default;
};

class PaneGroupWindow : public PaintedWindow {
public:
    PaneGroupWindow(HWND frame, PaneRequests& requests);

    // Takes in the group's open panes.
    void Present(const PaneGroup& group, std::vector<Pane*> panes);
    // The caption shows whether the focus is inside.
    void RefreshCaption();

private:
    enum class Button { Close, AutoHide, Menu };

    struct Parts {
        RECT splitter{};
        RECT caption{};
        RECT title{};
        std::map<Button, RECT> buttons;
        RECT content{};
        RECT tabs{};
    };

    Parts Divide() const;
    TabStrip Tabs(const RECT& bounds) const;
    std::optional<Button> ButtonAt(POINT point) const;
    Glyph GlyphOf(Button button) const;
    void PlacePanes() const;

    void Paint(HDC dc) override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnPress(POINT point, bool doubleClick);
    void OnRelease(POINT point);
    void TrackPointer(POINT point);

    PaneRequests& requests_;
    PaneGroup group_;
    std::vector<Pane*> panes_;
    bool active_ = false;
    std::optional<Button> hotButton_;
    std::optional<Button> pressedButton_;
    std::optional<TabStrip::Hit> hotTab_;
};
