// Stretching a bitmap with a filter. It is read a row at a time, so a scanned page is never held at 32 bits.
//
// A pixel is the mean of the source area under it. When enlarging, that area is widened to a source pixel, which is
// linear interpolation, but to no more than a few pixels, so that a blown-up bar code keeps its edges.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "companions/vectorraster/pixel.h"
#include "core/bitmap.h"

// The rows of a well-formed bitmap as Cairo's pixels.
class PixelSource {
public:
    // Pixels of the key colour are transparent.
    static PixelSource Picture(const KXPBitmap& bitmap, std::optional<COLORREF> key = std::nullopt);
    // Opaque where a one-bit mask is black.
    static PixelSource Mask(const KXPBitmap& bitmap);

    // The picture, transparent where a mask of its own size is not black.
    PixelSource Through(const KXPBitmap& mask) const;

    const KXPBitmap& Bitmap() const { return bitmap_; }
    void ReadRow(int y, std::span<Pixel> out) const;
    bool RowsAreEqual(int a, int b) const;

private:
    explicit PixelSource(const KXPBitmap& bitmap) : bitmap_(bitmap) {}

    void HideMasked(int y, std::span<Pixel> row) const;

    KXPBitmap bitmap_;
    Pixel key_ = kTransparent;
    std::array<Pixel, kMaxPaletteSize> palette_{};
    std::shared_ptr<const PixelSource> mask_;
};

// How the source pixels from `sourceBegin` up to `sourceEnd` land on the pixels from `begin` up to `end`.
struct Stretch {
    int sourceBegin;
    int sourceEnd;
    int begin;
    int end;
    bool mirrored;
};

class Resampler {
public:
    // Only the pixels of the window, which must lie within the stretched bitmap, can be asked for.
    Resampler(const PixelSource& source, const Stretch& across, const Stretch& down, const RECT& window);

    // Writes the window's width of pixels. Fastest for rows in order.
    void ReadRow(int y, Pixel* out);

private:
    struct Tap {
        int index;
        uint32_t weight;
    };

    struct NarrowedRow {
        int y = -1;
        std::vector<Pixel> pixels;
    };

    void AddTaps(const Stretch& stretch, int position, std::vector<Tap>& taps) const;
    const std::vector<Pixel>& Narrowed(int y);

    PixelSource source_;
    Stretch down_;
    std::vector<Tap> columnTaps_;  // of one pixel after the other
    std::vector<Tap> rowTaps_;
    std::vector<Pixel> sourceRow_;
    std::array<NarrowedRow, 2> recent_;  // the newer first
    std::vector<PixelSum> sums_;
};
