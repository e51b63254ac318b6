// Where the menu bar and the toolbars stand: in rows along the sides of the frame, or floating.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/ui/layout/geometry.h"

constexpr UINT kSeparator = 0;

struct BarButton {
    static constexpr int kOwnImage = -1;

    UINT command = kSeparator;
    int userImage = kOwnImage;

    bool operator==(const BarButton&) const = default;
};

struct BarPlace {
    Side side = Side::Top;
    int row = 0;     // only the order counts; lower rows lie further out
    int offset = 0;  // along the row, if the neighbours allow
    bool floating = false;
    POINT floatingAt{};  // on the screen
};

struct BarState {
    UINT id = 0;
    std::wstring title;
    std::vector<BarButton> buttons;
    BarPlace place;
    bool visible = true;
};

using BarLayout = std::vector<BarState>;
using BarMeasure = std::function<SIZE(UINT id, bool vertical)>;

struct BarArrangement {
    std::map<UINT, RECT> docked;
    RECT rest;
};

// Bars that do not fit into their row go on in another line.
BarArrangement ArrangeBars(const BarLayout& bars, const RECT& area, const BarMeasure& measure);

// Docks a bar that is let go at `pointer`, held `grip` pixels from its start. False, and nothing changes, when the
// pointer is near no side.
bool DockBarAt(BarLayout& bars, UINT id, POINT pointer, int grip, const RECT& area, const BarMeasure& measure);

// A row further in than every other of that side.
int NewInnerRow(const BarLayout& bars, Side side);
