#include "gdiraster/drawing/mask.h"

#include <algorithm>

#include "core/bitmap.h"
#include "gdiraster/drawing/shape.h"
#include "gdiraster/drawing/stretch.h"
#include "platform/win/gdi.h"

namespace {

// A printer has room for only so many points in a clip, so a mask is applied in bands of about this many boxes.
constexpr size_t kBoxesInBand = 250;

}  // namespace

Stencil::Stencil(HDC dc, const KXPBitmap& mask, const KXPBltPos& position)
    : dc_(dc), mask_(mask), position_(Crop(dc, mask, position)) {}

void Stencil::Draw(const DrawBand& draw) const {
    if (!position_) return;
    const RECT& src = position_->src;
    std::vector<RECT> boxes;
    for (LONG top = src.top, bottom; top < src.bottom; top = bottom) {
        for (bottom = top + 1; bottom < src.bottom && RowsAreEqual(top, bottom);) {
            ++bottom;
        }
        AddRuns(top, bottom, boxes);
        if (boxes.size() >= kBoxesInBand || bottom == src.bottom) DrawWithin(std::exchange(boxes, {}), draw);
    }
}

bool Stencil::RowsAreEqual(int a, int b) const {
    return std::ranges::equal(RowOf(mask_, a), RowOf(mask_, b));
}

void Stencil::AddRuns(LONG top, LONG bottom, std::vector<RECT>& boxes) const {
    std::vector<uint32_t> row(mask_.width);
    ConvertRow(mask_, top, {reinterpret_cast<uint8_t*>(row.data()), row.size() * sizeof row[0]}, sizeof row[0]);
    constexpr uint32_t kHiding = 0xFFFFFF;  // white
    const auto end = row.begin() + position_->src.right;
    for (auto at = row.begin() + position_->src.left; at != end;) {
        const auto first = std::find_if(at, end, [](uint32_t pixel) { return pixel != kHiding; });
        at = std::find(first, end, kHiding);
        if (first != at) boxes.push_back({first - row.begin(), top, at - row.begin(), bottom});
    }
}

RECT Stencil::OnPage(const RECT& box) const {
    const auto& [dst, src] = *position_;
    const auto x = [&](LONG at) { return Landing(at, src.left, src.right, dst.left, dst.right); };
    const auto y = [&](LONG at) { return Landing(at, src.top, src.bottom, dst.top, dst.bottom); };
    return {x(box.left), y(box.top), x(box.right), y(box.bottom)};
}

UniqueRegion Stencil::RegionOf(const std::vector<RECT>& boxes) const {
    std::vector<RECT> places;
    for (const RECT& box : boxes) {
        RECT place = OnPage(box);
        LPtoDP(dc_, reinterpret_cast<POINT*>(&place), 2);
        if (place.left > place.right) std::swap(place.left, place.right);
        if (place.top > place.bottom) std::swap(place.top, place.bottom);
        if (!IsRectEmpty(&place)) places.push_back(place);
    }
    return RegionOfBoxes(places);
}

void Stencil::DrawWithin(const std::vector<RECT>& boxes, const DrawBand& draw) const {
    if (boxes.empty()) return;
    const UniqueRegion region = RegionOf(boxes);
    const ScopedSaveDC saved(dc_);
    if (!region || ExtSelectClipRgn(dc_, region.get(), RGN_AND) <= NULLREGION) return;
    draw(OnPage(boxes.front()).top, OnPage(boxes.back()).bottom);
}
