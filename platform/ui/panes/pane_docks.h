// Keeps the windows of the panes in step with their layout, and changes the layout as the user asks.
#pragma once

#include "platform/ui/floating_frame.h"
#include "platform/ui/frame_site.h"
#include "platform/ui/panes/auto_hide_strip.h"
#include "platform/ui/panes/drop_targets.h"

class PaneDocks : PaneRequests, Pinned {
public:
    // Enters the commands of the panes and of their menu into `commands`.
    PaneDocks(FrameSite& site, CommandMap& commands);

    // Docked at the left, or as a tab behind an earlier pane. It must outlive the frame's window.
    void Add(Pane& pane, const Pane* tabbedWith = nullptr);
    // Changes take effect when the frame is next arranged.
    PaneLayout& Layout() { return layout_; }
    const std::vector<Pane*>& Panes() const { return panes_; }

    // Answers the room that is left.
    RECT Arrange(const RECT& area);
    void Refresh();

    // Opens the pane, brings it into view and gives it the focus.
    void Activate(UINT pane) override;
    // Null when the window lies in no pane.
    const Pane* PaneAround(HWND window) const;
    void ShowMenu(UINT pane, const RECT& beside) override;

private:
    // The windows for the group of the same index. There are as many as panes, so none ever has to go.
    struct Slot {
        std::unique_ptr<FloatingFrame> floatingFrame;
        std::unique_ptr<PaneGroupWindow> window;
    };

    void Close(UINT pane) override;
    void SlideOut(UINT pane) override;
    void ToggleAutoHide(UINT pane) override;
    void ToggleFloating(UINT pane) override;
    void Drag(UINT pane, bool wholeGroup) override;
    void DragSplitter(UINT pane) override;

    void AddMenuCommands();
    void AddGroupsAsTargets(DropTargets& targets, const std::vector<UINT>& moved) const;
    std::vector<Pane*> OpenPanes(const PaneGroup& group) const;
    HWND WindowOf(UINT pane) const { return slots_[layout_.IndexOf(pane)].window->hwnd(); }
    RECT FloatingRectFor(UINT pane) const;
    RECT ScreenRectIn(const PaneLayout& layout, UINT pane) const;
    void PlaceGroup(size_t index, const RECT& rect);
    void PlaceStrips(const PaneArrangement& arrangement);
    void SlideInWhenLeft();

    FrameSite& site_;
    CommandMap& commands_;
    PaneLayout layout_;
    RECT area_{};
    std::vector<Pane*> panes_;
    std::vector<Slot> slots_;
    std::map<Side, std::unique_ptr<AutoHideStrip>> strips_;
    UINT slidOut_ = 0;
    DWORD lastInUse_ = 0;  // when the pointer or the focus was last on the pane that has slid out
    UINT menuPane_ = 0;    // on which the commands of the menu act
};
