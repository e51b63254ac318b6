#include "gdiraster/drawing/pattern.h"

#include <algorithm>
#include <cmath>

#include "gdiraster/drawing/shape.h"

namespace {

constexpr double kFarthestPixel = 1 << 18;
// Small patterns are put together into pictures of at least this many pixels a side.
constexpr LONG kLeastBlock = 256;

// Where page units land on the device. A device that turns the page gets the pattern in its own pixels, as GDI gives
// it.
PageToDevice MappingOf(HDC dc, POINT origin) {
    XFORM m{};
    POINT viewport{}, window{};
    GetViewportOrgEx(dc, &viewport);
    GetWindowOrgEx(dc, &window);
    const bool upright = GetWorldTransform(dc, &m) && GetMapMode(dc) == MM_TEXT && m.eM12 == 0 && m.eM21 == 0 &&
                         m.eM11 > 0 && m.eM22 > 0;
    if (!upright) {
        POINT device = origin;
        LPtoDP(dc, &device, 1);
        return {1, 1, double(device.x - origin.x), double(device.y - origin.y)};
    }
    return {m.eM11, m.eM22, m.eDx + viewport.x - window.x, m.eDy + viewport.y - window.y};
}

}  // namespace

std::optional<DevicePattern> PatternFor(HDC dc, const KXPBitmap& pattern, POINT origin, const RECT& box,
                                        Shrinking shrinking, Combining combining) {
    const RECT ordered{std::min(box.left, box.right), std::min(box.top, box.bottom), std::max(box.left, box.right),
                       std::max(box.top, box.bottom)};
    RECT visible;
    if (GetClipBox(dc, &visible) <= NULLREGION || !IntersectRect(&visible, &visible, &ordered)) return std::nullopt;
    const PageToDevice mapping = MappingOf(dc, origin);
    const auto device = [](LONG from, LONG to, double scale, double offset) {
        return std::pair<LONG, LONG>(std::floor(std::max(from * scale + offset, -kFarthestPixel)),
                                     std::ceil(std::min(to * scale + offset, kFarthestPixel)));
    };
    const auto [left, right] = device(visible.left, visible.right, mapping.scaleX, mapping.offsetX);
    const auto [top, bottom] = device(visible.top, visible.bottom, mapping.scaleY, mapping.offsetY);
    const bool averaged = shrinking == Shrinking::Average && IsDisplay(dc);
    const RECT area{left, top, right, bottom};
    return PatternOnDevice(pattern, origin, mapping, combining == Combining::ClipsOnly ? nullptr : &area, averaged);
}

void AlignBrush(HDC dc, const DevicePattern& pattern) {
    const auto within = [](LONG at, LONG size) { return (at % size + size) % size; };
    SetBrushOrgEx(dc, within(pattern.at.x, pattern.pixels->width), within(pattern.at.y, pattern.pixels->height),
                  nullptr);
}

void FillWithPictures(HDC dc, const KXPBitmap& pattern, POINT origin) {
    RECT area;
    if (GetClipBox(dc, &area) <= NULLREGION) return;
    const auto block = PatternOnDevice(pattern, origin, {1, 1, 0, 0}, nullptr, false, {kLeastBlock, kLeastBlock});
    if (!block) return;
    // Drivers start the rows of fewer bits at a whole byte.
    const OwnedBitmap colours = ConvertTo24(*block->pixels);
    const KXPBitmap& pixels = *colours;
    const auto start = [](LONG edge, int64_t origin, LONG step) -> LONG {
        return edge - ((edge - origin) % step + step) % step;
    };
    for (LONG y = start(area.top, block->at.y, pixels.height); y < area.bottom; y += pixels.height) {
        for (LONG x = start(area.left, block->at.x, pixels.width); x < area.right; x += pixels.width) {
            GdiDrawImage(dc,
                         {pixels, {{x, y, x + pixels.width, y + pixels.height}, {0, 0, pixels.width, pixels.height}}});
        }
    }
}
