#include "gdiraster/drawing/mask.h"

#include <algorithm>

#include "core/bitmap.h"
#include "gdiraster/drawing/shape.h"
#include "gdiraster/drawing/stretch.h"
#include "platform/win/gdi.h"

namespace {

// A printer has room for only so many points in a clip, so a mask is applied in bands of about this many boxes.
constexpr size_t kBoxesInBand = 250;

constexpr uint32_t kHiding = 0xFFFFFF;  // white

LONG Within(int64_t at, LONG size) {
    return LONG((at % size + size) % size);
}

}  // namespace

Stencil::Stencil(HDC dc, const KXPBitmap& mask, const KXPBltPos& position)
    : dc_(dc), mask_(mask), position_(Crop(dc, mask, position)) {}

Stencil::Stencil(HDC dc, const KXPBitmap& mask, POINT origin, const RECT& box) : dc_(dc), mask_(mask) {
    RECT visible;
    if (mask.width <= 0 || mask.height <= 0 || GetClipBox(dc, &visible) <= NULLREGION) return;
    const RECT ordered{std::min(box.left, box.right), std::min(box.top, box.bottom), std::max(box.left, box.right),
                       std::max(box.top, box.bottom)};
    if (IntersectRect(&visible, &visible, &ordered)) repeat_ = Repeat{origin, visible};
}

void Stencil::Draw(const DrawBand& draw) const {
    repeat_ ? DrawRepeated(draw) : DrawStretched(draw);
}

void Stencil::DrawStretched(const DrawBand& draw) const {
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

// Row by row of the page, each run of the mask's row repeated across the area: the boxes of a band are flushed as soon
// as there are enough of them, so a wide area of fine cells splits a row between bands.
void Stencil::DrawRepeated(const DrawBand& draw) const {
    const auto& [origin, area] = *repeat_;
    const LONG width = mask_.width, height = mask_.height;
    std::vector<RECT> boxes;
    const auto flush = [&] {
        if (!boxes.empty()) DrawWithin(std::exchange(boxes, {}), draw);
    };
    for (LONG top = area.top, bottom; top < area.bottom; top = bottom) {
        const int row = Within(int64_t(top) - origin.y, height);
        // Rows past the mask's last one go on from its first.
        for (bottom = top + 1; bottom < area.bottom && RowsAreEqual(row, Within(int64_t(bottom) - origin.y, height));) {
            ++bottom;
        }
        const std::vector<std::pair<LONG, LONG>> runs = InkedRuns(row, 0, width);
        if (runs.empty()) continue;
        // A run that reaches the mask's right edge goes on into the next tile's first run.
        const bool joins = runs.back().second == width && runs.front().first == 0;
        for (int64_t tile = area.left - Within(int64_t(area.left) - origin.x, width); tile < area.right;
             tile += width) {
            for (const auto& [from, to] : runs) {
                const LONG left = LONG(std::max<int64_t>(tile + from, area.left));
                const LONG right = LONG(std::min<int64_t>(tile + to, area.right));
                if (left >= right) continue;
                if (joins && from == 0 && !boxes.empty() && boxes.back().right == left && boxes.back().top == top) {
                    boxes.back().right = right;
                } else {
                    if (boxes.size() >= kBoxesInBand) flush();
                    boxes.push_back({left, top, right, bottom});
                }
            }
        }
    }
    flush();
}

bool Stencil::RowsAreEqual(int a, int b) const {
    return std::ranges::equal(RowOf(mask_, a), RowOf(mask_, b));
}

std::vector<std::pair<LONG, LONG>> Stencil::InkedRuns(int y, LONG from, LONG to) const {
    std::vector<uint32_t> row(mask_.width);
    ConvertRow(mask_, y, {reinterpret_cast<uint8_t*>(row.data()), row.size() * sizeof row[0]}, sizeof row[0]);
    std::vector<std::pair<LONG, LONG>> runs;
    const auto end = row.begin() + to;
    for (auto at = row.begin() + from; at != end;) {
        const auto first = std::find_if(at, end, [](uint32_t pixel) { return pixel != kHiding; });
        at = std::find(first, end, kHiding);
        if (first != at) runs.emplace_back(first - row.begin(), at - row.begin());
    }
    return runs;
}

void Stencil::AddRuns(LONG top, LONG bottom, std::vector<RECT>& boxes) const {
    for (const auto& [left, right] : InkedRuns(top, position_->src.left, position_->src.right)) {
        boxes.push_back({left, top, right, bottom});
    }
}

RECT Stencil::OnPage(const RECT& box) const {
    if (repeat_) return box;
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
