#include "platform/ui/layout/bar_layout.h"

#include <optional>
#include <span>

namespace {

constexpr int kGap = 2;
constexpr int kSnapDistance = 16;

struct Slot {
    UINT id;
    int offset;
    int length;
    int thickness;
};

bool IsDockedAt(const BarState& bar, Side side) {
    return bar.visible && !bar.place.floating && bar.place.side == side;
}

std::map<int, std::vector<Slot>> RowsOf(const BarLayout& bars, Side side, const BarMeasure& measure) {
    std::map<int, std::vector<Slot>> rows;
    for (const BarState& bar : bars) {
        if (!IsDockedAt(bar, side)) continue;
        SIZE size = measure(bar.id, IsVertical(side));
        if (IsVertical(side)) std::swap(size.cx, size.cy);
        rows[bar.place.row].push_back({bar.id, bar.place.offset, size.cx + kGap, size.cy});
    }
    for (auto& [number, row] : rows) {
        std::ranges::stable_sort(row, {}, &Slot::offset);
    }
    return rows;
}

void ArrangeLine(std::span<const Slot> line, int lengthLeft, Side side, BarArrangement& result) {
    const bool vertical = IsVertical(side);
    const RECT strip = TakeStrip(result.rest, side, std::ranges::max(line, {}, &Slot::thickness).thickness + kGap);
    const int room = vertical ? Height(strip) : Width(strip);
    int next = 0;
    for (const Slot& slot : line) {
        const int start = std::max(next, std::min(slot.offset, room - lengthLeft));
        const int length = slot.length - kGap;
        result.docked[slot.id] = vertical ? RectAt({strip.left + kGap / 2, strip.top + start}, {slot.thickness, length})
                                          : RectAt({strip.left + start, strip.top}, {length, slot.thickness});
        next = start + slot.length;
        lengthLeft -= slot.length;
    }
}

void ArrangeRow(std::span<const Slot> row, Side side, BarArrangement& result) {
    const int room = IsVertical(side) ? Height(result.rest) : Width(result.rest);
    while (!row.empty()) {
        size_t count = 1;
        int length = row[0].length;
        while (count < row.size() && length + row[count].length <= room) {
            length += row[count++].length;
        }
        ArrangeLine(row.first(count), length, side, result);
        row = row.subspan(count);
    }
}

std::optional<Side> SideNear(POINT pointer, const RECT& area, const RECT& rest) {
    if (!Contains(Inflated(area, kSnapDistance, kSnapDistance), pointer)) return std::nullopt;
    const Side nearest = std::ranges::min(kSides, {}, [&](Side side) { return DepthOf(pointer, rest, side); });
    return DepthOf(pointer, rest, nearest) < kSnapDistance ? std::optional(nearest) : std::nullopt;
}

int RowAt(const BarLayout& bars, const BarArrangement& now, POINT pointer, const RECT& area, Side side) {
    if (DepthOf(pointer, area, side) < 0) {
        return std::ranges::min(bars, {}, [](const BarState& bar) { return bar.place.row; }).place.row - 1;
    }
    for (const BarState& bar : bars) {
        if (!IsDockedAt(bar, side)) continue;
        const RECT& rect = now.docked.at(bar.id);
        const int depth = DepthOf(pointer, rect, side);
        if (depth >= -kGap && depth < Across(rect, side) + kGap) return bar.place.row;
    }
    return NewInnerRow(bars, side);
}

}  // namespace

BarArrangement ArrangeBars(const BarLayout& bars, const RECT& area, const BarMeasure& measure) {
    BarArrangement result{.rest = area};
    for (const Side side : kSides) {
        for (const auto& [number, row] : RowsOf(bars, side, measure)) {
            ArrangeRow(row, side, result);
        }
    }
    return result;
}

bool DockBarAt(BarLayout& bars, UINT id, POINT pointer, int grip, const RECT& area, const BarMeasure& measure) {
    const BarArrangement now = ArrangeBars(bars, area, measure);
    const std::optional<Side> side = SideNear(pointer, area, now.rest);
    if (!side) return false;

    const bool vertical = IsVertical(*side);
    const auto along = [&](POINT point) -> int { return vertical ? point.y - now.rest.top : point.x - area.left; };
    BarPlace place{*side, RowAt(bars, now, pointer, area, *side), along(pointer) - grip};
    for (BarState& other : bars) {
        if (other.id == id || !IsDockedAt(other, *side) || other.place.row != place.row) continue;
        const RECT& rect = now.docked.at(other.id);
        const int start = other.place.offset = along(OriginOf(rect));
        const int middle = along(OriginOf(Centred(rect, {})));
        if (place.offset >= start && place.offset < middle) place.offset = start - 1;  // takes its place
    }
    BarPlace& old = std::ranges::find(bars, id, &BarState::id)->place;
    place.floatingAt = old.floatingAt;
    old = place;
    return true;
}

int NewInnerRow(const BarLayout& bars, Side side) {
    int row = 0;
    for (const BarState& bar : bars) {
        if (bar.place.side == side) row = std::max(row, bar.place.row + 1);
    }
    return row;
}
