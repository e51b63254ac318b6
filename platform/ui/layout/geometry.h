// Rectangles, and the sides at which things dock.
#pragma once

#include <algorithm>
#include <array>

#include "platform/win/gdi.h"

enum class Side { Left, Top, Right, Bottom };

// In the order in which they take their room: the top and the bottom span the whole width.
inline constexpr std::array<Side, 4> kSides = {Side::Top, Side::Bottom, Side::Left, Side::Right};

constexpr bool IsVertical(Side side) {
    return side == Side::Left || side == Side::Right;
}

constexpr Side Opposite(Side side) {
    return static_cast<Side>((static_cast<int>(side) + 2) % 4);
}

constexpr RECT RectAt(POINT origin, SIZE size) {
    return {origin.x, origin.y, origin.x + size.cx, origin.y + size.cy};
}

constexpr POINT OriginOf(const RECT& rect) {
    return {rect.left, rect.top};
}

constexpr SIZE SizeOf(const RECT& rect) {
    return {Width(rect), Height(rect)};
}

constexpr RECT Inflated(const RECT& rect, int dx, int dy) {
    return {rect.left - dx, rect.top - dy, rect.right + dx, rect.bottom + dy};
}

constexpr RECT Centred(const RECT& within, SIZE size) {
    return RectAt({within.left + (Width(within) - size.cx) / 2, within.top + (Height(within) - size.cy) / 2}, size);
}

constexpr bool Contains(const RECT& rect, POINT point) {
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

constexpr POINT operator-(POINT a, POINT b) {
    return {a.x - b.x, a.y - b.y};
}

// The size of an area from one side to the opposite one.
constexpr int Across(const RECT& area, Side side) {
    return IsVertical(side) ? Width(area) : Height(area);
}

// How far a point lies inside an area, from one of its sides.
constexpr int DepthOf(POINT point, const RECT& area, Side side) {
    switch (side) {
        case Side::Left:
            return point.x - area.left;
        case Side::Top:
            return point.y - area.top;
        case Side::Right:
            return area.right - 1 - point.x;
        default:
            return area.bottom - 1 - point.y;
    }
}

// Cuts a strip off one side of an area, as much of it as there is.
constexpr RECT TakeStrip(RECT& area, Side side, int thickness) {
    thickness = std::max(0, std::min(thickness, Across(area, side)));
    RECT strip = area;
    switch (side) {
        case Side::Left:
            strip.right = area.left += thickness;
            break;
        case Side::Top:
            strip.bottom = area.top += thickness;
            break;
        case Side::Right:
            strip.left = area.right -= thickness;
            break;
        case Side::Bottom:
            strip.top = area.bottom -= thickness;
            break;
    }
    return strip;
}

constexpr RECT StripOf(RECT area, Side side, int thickness) {
    return TakeStrip(area, side, thickness);
}
