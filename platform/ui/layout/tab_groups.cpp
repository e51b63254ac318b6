#include "platform/ui/layout/tab_groups.h"

namespace {

constexpr int kWholeShare = 1 << 16;
constexpr int kMinimumGroupSize = 80;

Side StartFor(TabMove move) {
    return move == TabMove::NewVerticalGroup ? Side::Left : Side::Top;
}

}  // namespace

size_t TabGroups::GroupOf(HWND tab) const {
    const auto holdsTab = [&](const Group& group) { return std::ranges::count(group.tabs, tab) > 0; };
    return std::ranges::find_if(groups_, holdsTab) - groups_.begin();
}

void TabGroups::Add(HWND tab, HWND neighbour) {
    if (groups_.empty()) groups_.push_back({.share = kWholeShare});
    Group& group = groups_[std::min(GroupOf(neighbour), groups_.size() - 1)];
    group.tabs.push_back(tab);
    group.front = tab;
}

HWND TabGroups::Remove(HWND tab) {
    const size_t index = GroupOf(tab);
    Group& group = groups_.at(index);
    const auto next = group.tabs.erase(std::ranges::find(group.tabs, tab));
    if (!group.tabs.empty()) {
        if (group.front == tab) group.front = next == group.tabs.end() ? group.tabs.back() : *next;
        return group.front;
    }
    const int share = group.share;
    groups_.erase(groups_.begin() + index);
    if (groups_.empty()) return nullptr;
    Group& heir = groups_[index ? index - 1 : 0];
    heir.share += share;
    return heir.front;
}

void TabGroups::BringToFront(HWND tab) {
    groups_.at(GroupOf(tab)).front = tab;
}

bool TabGroups::Allows(TabMove move, HWND tab) const {
    const size_t index = GroupOf(tab);
    if (index == groups_.size()) return false;
    if (move == TabMove::ToPreviousGroup) return index > 0;
    if (move == TabMove::ToNextGroup) return index + 1 < groups_.size();
    return groups_[index].tabs.size() > 1 && (groups_.size() == 1 || start_ == StartFor(move));
}

void TabGroups::Apply(TabMove move, HWND tab) {
    if (!Allows(move, tab)) return;
    const size_t index = GroupOf(tab);
    if (move == TabMove::NewVerticalGroup || move == TabMove::NewHorizontalGroup) {
        start_ = StartFor(move);
        groups_.emplace(groups_.begin() + index + 1);
        for (Group& group : groups_) {
            group.share = kWholeShare;
        }
    }
    MoveTo(tab, move == TabMove::ToPreviousGroup ? index - 1 : index + 1, SIZE_MAX);
}

void TabGroups::MoveTo(HWND tab, size_t group, size_t position) {
    const size_t source = GroupOf(tab);
    if (groups_.at(source).tabs.size() == 1) {
        if (source == group) return;
        if (source < group) --group;  // its own group goes with it
    }
    Remove(tab);
    Group& target = groups_.at(group);
    target.tabs.insert(target.tabs.begin() + std::min(position, target.tabs.size()), tab);
    target.front = tab;
}

std::vector<RECT> TabGroups::Arrange(RECT area) const {
    int shares = 0;
    for (const Group& group : groups_) {
        shares += group.share;
    }
    std::vector<RECT> rects;
    for (const Group& group : groups_) {
        const int splitters = static_cast<int>(groups_.size() - rects.size() - 1) * kSplitterWidth;
        rects.push_back(TakeStrip(area, start_, MulDiv(Across(area, start_) - splitters, group.share, shares)));
        TakeStrip(area, start_, kSplitterWidth);
        shares -= group.share;
    }
    return rects;
}

void TabGroups::MoveSplitter(size_t group, POINT to, const RECT& area) {
    if (group + 1 >= groups_.size()) return;
    const std::vector<RECT> rects = Arrange(area);
    const int room = Across(rects[group], start_) + Across(rects[group + 1], start_);
    if (room <= 2 * kMinimumGroupSize) return;
    const int wanted = DepthOf(to, rects[group], start_) - kSplitterWidth / 2;
    const int shares = groups_[group].share + groups_[group + 1].share;
    groups_[group].share = MulDiv(shares, std::clamp(wanted, kMinimumGroupSize, room - kMinimumGroupSize), room);
    groups_[group + 1].share = shares - groups_[group].share;
}
