// The tabs of the document windows, in groups that lie side by side or one above the other.
#pragma once

#include <vector>

#include "platform/ui/layout/geometry.h"

enum class TabMove { NewVerticalGroup, NewHorizontalGroup, ToPreviousGroup, ToNextGroup };

// The window handles are only names here.
class TabGroups {
public:
    static constexpr int kSplitterWidth = 5;

    struct Group {
        std::vector<HWND> tabs;
        HWND front = nullptr;
        int share = 0;  // of the room, against the other groups'
    };

    const std::vector<Group>& Groups() const { return groups_; }
    // The side from which the groups follow each other.
    Side Start() const { return start_; }
    size_t GroupOf(HWND tab) const;

    // The new tab comes in front, at the end of the group of `neighbour` if that is a tab.
    void Add(HWND tab, HWND neighbour);
    // Answers the tab that takes its place, if any is left.
    HWND Remove(HWND tab);
    void BringToFront(HWND tab);

    bool Allows(TabMove move, HWND tab) const;
    void Apply(TabMove move, HWND tab);
    void MoveTo(HWND tab, size_t group, size_t position);

    std::vector<RECT> Arrange(RECT area) const;
    // Drags the splitter that follows a group.
    void MoveSplitter(size_t group, POINT to, const RECT& area);

private:
    std::vector<Group> groups_;
    Side start_ = Side::Left;
};
