// Keeps the windows of the menu bar and the toolbars in step with their layout, and lets the user move them.
#pragma once

#include "platform/ui/bars/menu_bar.h"
#include "platform/ui/bars/toolbar.h"
#include "platform/ui/floating_frame.h"

class BarDocks : BarHolder, Pinned {
public:
    explicit BarDocks(FrameSite& site);

    MenuBar& TheMenuBar() { return menuBar_; }
    // Changes take effect when the frame is next arranged.
    BarLayout& Layout() { return layout_; }
    // Null when there is no such bar.
    BarState* Find(UINT id);

    // Answers the room that is left.
    RECT Arrange(const RECT& area);
    void Refresh();
    std::vector<HWND> Boxes() const;

private:
    void DragBar(Bar& bar) override;
    void ToggleFloating(Bar& bar) override;

    void MatchToolbarsToLayout();
    Bar& BarOf(UINT id);
    BarMeasure Measurer();
    FloatingFrame& FloatingFrameOf(UINT id);
    RECT FloatingRect(const BarState& state);
    void Place(const BarState& state, const BarArrangement& arrangement);

    FrameSite& site_;
    BarLayout layout_;
    RECT area_{};
    std::map<UINT, std::unique_ptr<FloatingFrame>> floatingFrames_;
    MenuBar menuBar_;
    std::map<UINT, std::unique_ptr<Toolbar>> toolbars_;
};
