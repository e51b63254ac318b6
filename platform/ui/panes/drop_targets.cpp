#include "platform/ui/panes/drop_targets.h"

#include "platform/ui/drag.h"
#include "platform/ui/look.h"

namespace {

constexpr int kSize = 38;
constexpr int kMargin = 8;

}  // namespace

class DropTargets::Marker : PaintedWindow {
public:
    Marker(HWND owner, const RECT& around, std::optional<Side> side, UINT pane)
        : PaintedWindow(OverlaySpec(owner)), side_(side), pane_(pane) {
        Listen();
        MoveTo(hwnd(), Centred(around, {kSize, kSize}));
        SetShown(hwnd(), true);
    }

    bool IsUnder(POINT pointer) const { return Contains(Inflated(ScreenRect(hwnd()), kMargin, kMargin), pointer); }

    void SetHot(bool hot) {
        if (std::exchange(hot_, hot) != hot) Invalidate();
    }

    void Drop(const std::vector<UINT>& panes, PaneLayout& layout) const {
        side_ ? layout.Dock(panes, *side_) : layout.TabWith(panes, pane_);
    }

private:
    void Paint(HDC dc) override;

    std::optional<Side> side_;
    UINT pane_;
    bool hot_ = false;
};

// A small window with the place marked that the pane would take.
void DropTargets::Marker::Paint(HDC dc) {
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

DropTargets::DropTargets(HWND owner, const RECT& area) : owner_(owner) {
    for (const Side side : kSides) {
        markers_.push_back(std::make_unique<Marker>(owner, StripOf(area, side, kSize + 2 * kMargin), side, 0));
    }
}

DropTargets::~DropTargets() = default;

void DropTargets::AddGroup(UINT pane, const RECT& rect) {
    markers_.insert(markers_.begin(), std::make_unique<Marker>(owner_, rect, std::nullopt, pane));
}

bool DropTargets::Follow(POINT pointer, const std::vector<UINT>& panes, PaneLayout& layout) {
    const auto chosen = std::ranges::find_if(markers_, [&](const auto& marker) { return marker->IsUnder(pointer); });
    for (auto marker = markers_.begin(); marker != markers_.end(); ++marker) {
        (*marker)->SetHot(marker == chosen);
    }
    if (chosen == markers_.end()) return false;
    (*chosen)->Drop(panes, layout);
    return true;
}
