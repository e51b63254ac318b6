#include "platform/ui/layout/saved_layout.h"

#include "platform/ui/resource.h"

namespace {

constexpr int32_t kFormatVersion = 1;
// No coordinate, identifier or character is larger, so sums of them cannot overflow.
constexpr int32_t kLargestValue = 1 << 20;
constexpr SIZE kLeastToTakeHoldOf = {60, 20};

int32_t Checksum(std::span<const int32_t> words) {
    uint32_t sum = kFormatVersion;
    for (const int32_t word : words) {
        sum = sum * 31 + static_cast<uint32_t>(word);
    }
    return static_cast<int32_t>(sum);
}

// The fields of every record, in their stored order, for writing and for reading alike.
template <class Record>
void Transfer(auto& stream, Record& r) {
    using Plain = std::remove_const_t<Record>;
    const auto fields = [&](auto&... field) { (Transfer(stream, field), ...); };
    if constexpr (std::is_same_v<Plain, FrameLayout>) {
        fields(r.window, r.maximised, r.statusBar, r.bars, r.panes.groups, r.panes.closed);
    } else if constexpr (std::is_same_v<Plain, BarState>) {
        fields(r.id, r.title, r.buttons, r.place, r.visible);
    } else if constexpr (std::is_same_v<Plain, BarButton>) {
        fields(r.command, r.userImage);
    } else if constexpr (std::is_same_v<Plain, BarPlace>) {
        fields(r.side, r.row, r.offset, r.floating, r.floatingAt.x, r.floatingAt.y);
    } else if constexpr (std::is_same_v<Plain, PaneGroup>) {
        fields(r.panes, r.front, r.mode, r.side, r.size, r.floatingRect);
    } else if constexpr (std::is_same_v<Plain, RECT>) {
        fields(r.left, r.top, r.right, r.bottom);
    } else if constexpr (std::ranges::range<Plain>) {
        stream.List(r);
    } else {
        stream.Value(r);
    }
}

struct WordWriter {
    LayoutWords words;

    void Value(auto value) { words.push_back(static_cast<int32_t>(value)); }

    void List(const auto& items) {
        Value(items.size());
        for (const auto& item : items) {
            Transfer(*this, item);
        }
    }
};

struct WordReader {
    std::span<const int32_t> rest;
    bool sound = true;

    template <class T>
    void Value(T& value) {
        sound = sound && !rest.empty() && rest[0] >= -kLargestValue && rest[0] <= kLargestValue;
        if (!sound) return;
        value = static_cast<T>(rest[0]);
        rest = rest.subspan(1);
    }

    template <class Items>
    void List(Items& items) {
        size_t count = 0;
        Value(count);
        for (; sound && count > 0; --count) {
            typename Items::value_type item{};
            Transfer(*this, item);
            items.insert(items.end(), std::move(item));
        }
    }
};

bool IsSide(Side side) {
    return std::ranges::count(kSides, side) > 0;
}

bool AreSound(const BarLayout& bars, const BarLayout& standard) {
    const auto isSound = [&](const BarState& bar) {
        const bool known = IsUserToolbar(bar.id) || std::ranges::count(standard, bar.id, &BarState::id);
        return known && std::ranges::count(bars, bar.id, &BarState::id) == 1 && IsSide(bar.place.side);
    };
    const auto isThere = [&](const BarState& bar) { return std::ranges::count(bars, bar.id, &BarState::id) > 0; };
    return std::ranges::all_of(bars, isSound) && std::ranges::all_of(standard, isThere);
}

std::multiset<UINT> PanesOf(const PaneLayout& layout) {
    std::multiset<UINT> panes;
    for (const PaneGroup& group : layout.groups) {
        panes.insert(group.panes.begin(), group.panes.end());
    }
    return panes;
}

bool AreSound(const PaneLayout& panes, const PaneLayout& standard) {
    const auto isSound = [&](const PaneGroup& group) {
        const std::vector<UINT> open = panes.OpenPanes(group);
        return std::ranges::count(open.empty() ? group.panes : open, group.front) && IsSide(group.side) &&
               group.mode >= PaneMode::Docked && group.mode <= PaneMode::Floating;
    };
    return PanesOf(panes) == PanesOf(standard) && std::ranges::all_of(panes.groups, isSound);
}

}  // namespace

LayoutWords EncodeLayout(const FrameLayout& layout) {
    WordWriter out;
    Transfer(out, layout);
    out.Value(Checksum(out.words));
    return std::move(out.words);
}

std::optional<FrameLayout> DecodeLayout(std::span<const int32_t> words, const FrameLayout& standard) {
    if (words.empty()) return std::nullopt;
    WordReader in{words.first(words.size() - 1)};
    if (Checksum(in.rest) != words.back()) return std::nullopt;
    FrameLayout layout;
    Transfer(in, layout);
    const bool sound =
        in.sound && in.rest.empty() && AreSound(layout.bars, standard.bars) && AreSound(layout.panes, standard.panes);
    return sound ? std::optional(std::move(layout)) : std::nullopt;
}

void KeepOnScreen(FrameLayout& layout, const FrameLayout& standard,
                  const std::function<bool(const RECT&)>& isOnScreen) {
    // A window is moved by its top edge, so that is what has to show.
    const auto isInReach = [&](const RECT& rect) {
        return Width(rect) >= kLeastToTakeHoldOf.cx && Height(rect) >= kLeastToTakeHoldOf.cy &&
               isOnScreen(StripOf(rect, Side::Top, kLeastToTakeHoldOf.cy));
    };
    if (!isInReach(layout.window)) layout.window = standard.window;
    for (BarState& bar : layout.bars) {
        if (!isInReach(RectAt(bar.place.floatingAt, kLeastToTakeHoldOf))) {
            bar.place.floating = false;
            bar.place.floatingAt = {};
        }
    }
    for (PaneGroup& group : layout.panes.groups) {
        if (isInReach(group.floatingRect)) continue;
        group.floatingRect = {};
        if (group.mode == PaneMode::Floating) group.mode = PaneMode::Docked;
    }
}
