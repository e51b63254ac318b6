// A marker that shows while a pane is dragged. Dropped on it, the pane docks at a side or joins another as a tab.
#pragma once

#include <optional>

#include "platform/ui/window.h"

class DockGuide : PaintedWindow {
public:
    // Near that side of the area, or without a side in its middle. The area is on the screen.
    DockGuide(HWND owner, const RECT& area, std::optional<Side> side);

    // Lights up when the pointer is on it, and tells whether it is.
    bool Follow(POINT pointer);

private:
    void Paint(HDC dc) override;

    std::optional<Side> side_;
    bool hot_ = false;
};
