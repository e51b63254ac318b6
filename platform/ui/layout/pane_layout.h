// Where the panes stand. Panes that are tabbed together form a group, which docks, hides itself or floats.
#pragma once

#include <map>
#include <set>
#include <vector>

#include "platform/ui/layout/geometry.h"

enum class PaneMode { Docked, AutoHide, Floating };

struct PaneGroup {
    std::vector<UINT> panes;  // closed ones too, so that they come back where they were
    UINT front = 0;
    PaneMode mode = PaneMode::Docked;
    Side side = Side::Left;
    int size = 200;       // from that side inwards
    RECT floatingRect{};  // on the screen; empty until it first floats
};

struct PaneArrangement {
    std::map<Side, RECT> autoHideStrips;
    std::vector<RECT> groups;  // for one that hides itself, where it slides out to; empty when not in the frame
    RECT rest;
};

struct PaneLayout {
    static constexpr int kMinimumSize = 80;

    std::vector<PaneGroup> groups;  // the outermost first
    std::set<UINT> closed;

    size_t IndexOf(UINT pane) const;
    PaneGroup& GroupOf(UINT pane) { return groups[IndexOf(pane)]; }
    std::vector<UINT> OpenPanes(const PaneGroup& group) const;

    void Open(UINT pane);
    void Close(UINT pane);

    // These move some or all of the panes of one group.
    void Dock(std::vector<UINT> panes, Side side);
    void Float(std::vector<UINT> panes, const RECT& rect);
    void TabWith(std::vector<UINT> panes, UINT target);

    PaneArrangement Arrange(const RECT& area, int stripThickness) const;

private:
    PaneGroup TakeOut(const std::vector<UINT>& panes);
    void MendFront(PaneGroup& group) const;
};
