#include "docwriter/pdf/masks.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

constexpr int kMinTileSide = 256;
constexpr double kMaxRefittedSide = 8192;

OwnedBitmap ShowingMask(int width, int height) {
    return {width, height, 1, KXP_BMP_TOPDOWN, kMaskPalette};
}

// One axis of RefitMask: for each new pixel, the old one under its middle, or -1.
std::vector<int> Resample(int pixels, double fromStart, double fromLength, double toStart, double toLength) {
    const double count = std::clamp(std::round(std::abs(toLength / fromLength) * pixels), 1.0, kMaxRefittedSide);
    std::vector<int> sources(static_cast<size_t>(count));
    for (size_t i = 0; i < sources.size(); ++i) {
        const double source = (toStart + (i + 0.5) / count * toLength - fromStart) / fromLength * pixels;
        sources[i] = source >= 0 && source < pixels ? static_cast<int>(source) : -1;
    }
    return sources;
}

int TileSide(int patternSide) {
    return (kMinTileSide + patternSide - 1) / patternSide * patternSide;
}

}  // namespace

Extent ExtentOf(const RECT& box) {
    const double left = box.left;
    const double top = box.top;
    return {left, top, box.right - left, box.bottom - top};
}

bool IsCropped(const KXPBitmap& bitmap, const KXPBltPos& position) {
    const Extent source = ExtentOf(position.src);
    return source.width < bitmap.width || source.height < bitmap.height;
}

Extent ExtentOf(const KXPBitmap& bitmap, const KXPBltPos& position) {
    const Extent target = ExtentOf(position.dst);
    if (!IsCropped(bitmap, position)) return target;
    const Extent source = ExtentOf(position.src);
    const double scaleX = target.width / source.width;
    const double scaleY = target.height / source.height;
    return {target.left - source.left * scaleX, target.top - source.top * scaleY, bitmap.width * scaleX,
            bitmap.height * scaleY};
}

std::optional<OwnedBitmap> AsMask(const KXPBitmap& bitmap) {
    if (bitmap.bitsPerPixel == 1) return OwnedBitmap(bitmap);
    bool isBilevel = true;
    OwnedBitmap mask = MaskByColour(bitmap, [&](COLORREF colour) {
        isBilevel &= colour == kBlack || colour == kWhite;
        return colour != kBlack;
    });
    return isBilevel ? std::optional(std::move(mask)) : std::nullopt;
}

OwnedBitmap RefitMask(const KXPBitmap& mask, const Extent& from, const Extent& to) {
    if (from == to) return OwnedBitmap(mask);
    const auto columns = Resample(mask.width, from.left, from.width, to.left, to.width);
    const auto rows = Resample(mask.height, from.top, from.height, to.top, to.height);
    const uint8_t showing = ShowingBit(mask);
    OwnedBitmap refitted = ShowingMask(columns.size(), rows.size());
    for (int y = 0; y < refitted->height; ++y) {
        const Bytes source = rows[y] < 0 ? Bytes() : RowOf(mask, rows[y]);
        const auto row = refitted.Row(y);
        for (int x = 0; x < refitted->width; ++x) {
            SetIndexAt(row, x, 1, source.empty() || columns[x] < 0 || IndexAt(source, columns[x], 1) != showing);
        }
    }
    return refitted;
}

OwnedBitmap PdfTilePattern(const KXPBitmap& pattern) {
    const int depth = pattern.bitsPerPixel;
    OwnedBitmap tile(TileSide(pattern.width), TileSide(pattern.height), depth, pattern.flags, PaletteOf(pattern));
    for (int y = 0; y < tile->height; ++y) {
        const auto row = tile.Row(y);
        if (y >= pattern.height) {
            std::ranges::copy(RowOf(*tile, y - pattern.height), row.begin());
            continue;
        }
        for (int x = 0; x < tile->width; x += pattern.width) {
            CopyPixels(RowOf(pattern, y), 0, row, x, pattern.width, depth);
        }
    }
    return tile;
}
