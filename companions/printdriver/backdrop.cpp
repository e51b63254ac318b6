#include "companions/printdriver/backdrop.h"

#include <algorithm>

namespace {

constexpr uint32_t kColourBits = 0xFFFFFF;

}  // namespace

Backdrop::Backdrop(SIZE size) : size_(size), bitmap_(CreateRgbBitmap(size.cx, size.cy, &pixels_)) {
    if (!bitmap_) throw std::runtime_error("the page is too large for its translucent parts; lower the resolution");
    std::fill_n(pixels_, size.cx * size.cy, kColourBits);
}

bool Backdrop::WatchesElsewhere(const RECT& area) const {
    RECT shared;
    return !IsRectEmpty(&watched_) && !IntersectRect(&shared, &area, &watched_);
}

void Backdrop::Watch(const RECT& area) {
    RECT all;
    UnionRect(&all, &area, &watched_);
    if (EqualRect(&all, &watched_)) return;
    GdiFlush();
    std::vector<uint32_t> before(Width(all) * Height(all));
    for (int y = all.top; y < all.bottom; ++y) {
        uint32_t* row = &before[(y - all.top) * Width(all)];
        std::copy_n(Row(y) + all.left, Width(all), row);
        if (y >= watched_.top && y < watched_.bottom) {
            std::copy_n(RowBefore(y), Width(watched_), row + (watched_.left - all.left));
        }
    }
    before_ = std::move(before);
    watched_ = all;
}

std::optional<Backdrop::Patch> Backdrop::TakeChanges() {
    const ScopeExit endWatch([&] { watched_ = {}; });
    GdiFlush();
    const RECT area = ChangedArea();
    if (IsRectEmpty(&area)) return std::nullopt;

    Picture picture{OwnedBitmap(Width(area), Height(area), 32, KXP_BMP_TOPDOWN)};
    for (int y = area.top; y < area.bottom; ++y) {
        std::memcpy(picture.image.Row(y - area.top).data(), Row(y) + area.left, Width(area) * sizeof(uint32_t));
    }
    picture.HideWhere([&](int x, int y) { return !HasChanged(area.left + x, area.top + y); });
    return Patch{std::move(picture), area};
}

bool Backdrop::HasChanged(int x, int y) const {
    return (Row(y)[x] ^ RowBefore(y)[x - watched_.left]) & kColourBits;
}

RECT Backdrop::ChangedArea() const {
    RECT area{};
    for (LONG y = watched_.top; y < watched_.bottom; ++y) {
        RECT row{watched_.left, y, watched_.right, y + 1};
        while (row.left < row.right && !HasChanged(row.left, y))
            ++row.left;
        while (row.left < row.right && !HasChanged(row.right - 1, y))
            --row.right;
        UnionRect(&area, &area, &row);
    }
    return area;
}
