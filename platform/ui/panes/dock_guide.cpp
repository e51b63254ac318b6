#include "platform/ui/panes/dock_guide.h"

#include "platform/ui/drag.h"
#include "platform/ui/look.h"

namespace {

constexpr int kSize = 38;
constexpr int kDistanceFromSide = 8;

}  // namespace

DockGuide::DockGuide(HWND owner, const RECT& area, std::optional<Side> side)
    : PaintedWindow(OverlaySpec(owner)), side_(side) {
    Listen();
    MoveTo(hwnd(), Centred(side ? StripOf(area, *side, kSize + 2 * kDistanceFromSide) : area, {kSize, kSize}));
    SetShown(hwnd(), true);
}

bool DockGuide::Follow(POINT pointer) {
    const bool hot = Contains(Inflated(ScreenRect(hwnd()), kDistanceFromSide, kDistanceFromSide), pointer);
    if (std::exchange(hot_, hot) != hot) Invalidate();
    return hot;
}

// A small window with the place marked that the pane would take.
void DockGuide::Paint(HDC dc) {
    const Palette& colours = Colours();
    const RECT client = ClientRect(hwnd());
    Fill(dc, client, hot_ ? colours.checked : colours.bar);
    Outline(dc, client, hot_ ? colours.highlightBorder : colours.border);

    RECT window = Inflated(client, -7, -7);
    if (!side_) {
        RECT tabs = TakeStrip(window, Side::Bottom, 5);
        Fill(dc, TakeStrip(tabs, Side::Left, 9), colours.accent);
        TakeStrip(tabs, Side::Left, 1);
        Fill(dc, TakeStrip(tabs, Side::Left, 9), colours.border);
    }
    Fill(dc, window, colours.light);
    Fill(dc, side_ ? StripOf(window, *side_, 10) : StripOf(window, Side::Top, 4), colours.accent);
    Outline(dc, window, colours.accent);
}
