#include "docwriter/band_accumulator.h"

#include <algorithm>

#include "docwriter/writer.h"
#include "platform/win/gdi.h"

namespace {

// A collection that would outgrow these is stored, and the next one begins.
constexpr int64_t kMaxSide = 32'767;
constexpr int64_t kMaxBytes = 64 << 20;

constexpr COLORREF kCoveragePalette[] = {RGB(255, 255, 255), RGB(0, 0, 0)};

// Nothing unless the source lies in the row and is enlarged by one whole number both ways.
std::optional<int> ScaleOf(const KXPBitmap& band, const KXPBltPos& position) {
    const auto& [dst, src] = position;
    if (src.left < 0 || src.left >= src.right || src.right > band.width) return std::nullopt;
    if (src.top != 0 || src.bottom != 1) return std::nullopt;
    const int64_t scale = int64_t{dst.bottom} - dst.top;
    if (scale <= 0 || scale > INT32_MAX || int64_t{dst.right} - dst.left != scale * Width(src)) return std::nullopt;
    return static_cast<int>(scale);
}

bool CanCompose(const RECT& box, int scale, int bitsPerPixel) {
    const int64_t across = int64_t{box.right} - box.left;
    const int64_t down = int64_t{box.bottom} - box.top;
    const int64_t longest = std::max(across, down);
    return longest <= INT32_MAX && longest / scale <= kMaxSide &&
           DibStride(across / scale, bitsPerPixel) * (down / scale) <= kMaxBytes;
}

}  // namespace

bool IsBand(const KXPBitmap& image, const KXPBitmap* mask, const KXPPath* clip, const KXPMix* mix) {
    return image.height == 1 && !mask && !IsClipped(clip) && (!mix || mix->flags == 0);
}

bool BandAccumulator::AccumulateBand(const KXPBitmap& band, const KXPBltPos& position) {
    const auto scale = ScaleOf(band, position);
    if (!scale) return false;
    const auto palette = PaletteOf(band);
    Format format{band.bitsPerPixel, band.flags, {palette.begin(), palette.end()}, *scale};
    RECT box = position.dst;
    if (!bands_.empty()) {
        if (format != format_) return false;
        UnionRect(&box, &box_, &position.dst);
    }
    const Bytes row = RowOf(band, 0);
    if (!CanCompose(box, *scale, band.bitsPerPixel) || heldBytes_ + row.size() > kMaxBytes) return false;

    bands_.push_back({{row.begin(), row.end()}, position});
    format_ = std::move(format);
    box_ = box;
    heldBytes_ += row.size();
    return true;
}

std::optional<ComposedBands> BandAccumulator::ComposeBands() {
    if (bands_.empty()) return std::nullopt;
    const ScopeExit reset([this] { *this = {}; });
    const int width = Width(box_) / format_.scale;
    const int height = Height(box_) / format_.scale;
    ComposedBands composed{OwnedBitmap(width, height, format_.bitsPerPixel, format_.flags, format_.palette),
                           OwnedBitmap(width, height, 1, 0, kCoveragePalette),
                           {box_, {0, 0, width, height}}};
    std::ranges::fill(composed.image.Pixels(), 0xFF);
    for (const Band& band : bands_) {
        Paint(band, composed);
    }
    return composed;
}

void BandAccumulator::Paint(const Band& band, ComposedBands& composed) const {
    const auto& [dst, src] = band.position;
    const int x = (dst.left - box_.left) / format_.scale;
    const int y = (dst.top - box_.top) / format_.scale;
    CopyPixels(band.row, src.left, composed.image.Row(y), x, Width(src), format_.bitsPerPixel);
    const auto coverage = composed.mask.Row(y);
    for (int i = 0; i < Width(src); ++i) {
        SetIndexAt(coverage, x + i, 1, 1);
    }
}
