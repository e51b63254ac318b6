// The markers that show while panes are dragged. Dropped on one, they dock at a side or join another group as tabs.
#pragma once

#include <optional>

#include "platform/ui/layout/pane_layout.h"
#include "platform/ui/window.h"

// All coordinates are the screen's.
class DropTargets : Pinned {
public:
    // With a marker near each side of the area.
    DropTargets(HWND owner, const RECT& area);
    ~DropTargets();

    // A marker in the middle of the group that holds the pane.
    void AddGroup(UINT pane, const RECT& rect);

    // Lights the marker under the pointer and moves the panes as it says. False when there is none.
    bool Follow(POINT pointer, const std::vector<UINT>& panes, PaneLayout& layout);

private:
    class Marker;

    HWND owner_;
    std::vector<std::unique_ptr<Marker>> markers_;
};
