#include "platform/ui/layout/pane_layout.h"

namespace {

constexpr int kRoomForDocuments = 100;

bool Holds(const std::vector<UINT>& panes, UINT pane) {
    return std::ranges::find(panes, pane) != panes.end();
}

int FittingSize(const PaneGroup& group, const RECT& area) {
    return std::max(PaneLayout::kMinimumSize, std::min(group.size, Across(area, group.side) - kRoomForDocuments));
}

}  // namespace

size_t PaneLayout::IndexOf(UINT pane) const {
    return std::ranges::find_if(groups, [&](const PaneGroup& group) { return Holds(group.panes, pane); }) -
           groups.begin();
}

std::vector<UINT> PaneLayout::OpenPanes(const PaneGroup& group) const {
    std::vector<UINT> open = group.panes;
    std::erase_if(open, [&](UINT pane) { return closed.contains(pane); });
    return open;
}

void PaneLayout::Open(UINT pane) {
    closed.erase(pane);
    GroupOf(pane).front = pane;
}

void PaneLayout::Close(UINT pane) {
    closed.insert(pane);
    MendFront(GroupOf(pane));
}

void PaneLayout::Dock(std::vector<UINT> panes, Side side) {
    PaneGroup group = TakeOut(panes);
    group.mode = PaneMode::Docked;
    group.side = side;
    groups.insert(groups.begin(), std::move(group));
}

void PaneLayout::Float(std::vector<UINT> panes, const RECT& rect) {
    PaneGroup group = TakeOut(panes);
    group.mode = PaneMode::Floating;
    group.floatingRect = rect;
    groups.push_back(std::move(group));
}

void PaneLayout::TabWith(std::vector<UINT> panes, UINT target) {
    const UINT front = TakeOut(panes).front;
    PaneGroup& group = GroupOf(target);
    group.panes.insert(group.panes.end(), panes.begin(), panes.end());
    group.front = front;
}

PaneArrangement PaneLayout::Arrange(const RECT& area, int stripThickness) const {
    PaneArrangement result{.rest = area};
    const auto shows = [&](const PaneGroup& group, PaneMode mode) {
        return group.mode == mode && !OpenPanes(group).empty();
    };
    for (const Side side : kSides) {
        const auto hidesHere = [&](const PaneGroup& g) { return g.side == side && shows(g, PaneMode::AutoHide); };
        if (std::ranges::any_of(groups, hidesHere)) {
            result.autoHideStrips[side] = TakeStrip(result.rest, side, stripThickness);
        }
    }
    const RECT inside = result.rest;
    for (const PaneGroup& group : groups) {
        RECT& rect = result.groups.emplace_back();
        if (shows(group, PaneMode::Docked)) rect = TakeStrip(result.rest, group.side, FittingSize(group, result.rest));
        if (shows(group, PaneMode::AutoHide)) rect = StripOf(inside, group.side, FittingSize(group, inside));
    }
    return result;
}

PaneGroup PaneLayout::TakeOut(const std::vector<UINT>& panes) {
    const auto source = groups.begin() + IndexOf(panes.front());
    PaneGroup taken = *source;
    taken.panes = panes;
    MendFront(taken);
    std::erase_if(source->panes, [&](UINT pane) { return Holds(panes, pane); });
    if (source->panes.empty()) {
        groups.erase(source);
    } else {
        MendFront(*source);
    }
    return taken;
}

void PaneLayout::MendFront(PaneGroup& group) const {
    const std::vector<UINT> open = OpenPanes(group);
    if (!Holds(open, group.front)) group.front = open.empty() ? group.panes.front() : open.front();
}
