// Bitmaps: checking one from outside, reading its pixels, and a bitmap that owns them.
#pragma once

#include <functional>

#include "api/drawing.h"
#include "core/bytes.h"

constexpr int kMaxPaletteSize = 256;

// Drawing shows where a mask is black.
inline constexpr COLORREF kMaskPalette[] = {RGB(0, 0, 0), RGB(255, 255, 255)};

// The bytes that a row's pixels take.
constexpr int64_t RowBytes(int64_t width, int bitsPerPixel) {
    return (width * bitsPerPixel + 7) / 8;
}

// The same, padded to a multiple of four as in a device-independent bitmap.
constexpr int64_t DibStride(int64_t width, int bitsPerPixel) {
    return (RowBytes(width, bitsPerPixel) + 3) & ~3;
}

// Whether the depth is a known one and the pixels and the palette hold what the header claims. The functions below
// rely on it.
bool IsWellFormed(const KXPBitmap& bitmap);

inline Bytes PixelsOf(const KXPBitmap& bitmap) {
    return BytesAt(bitmap.pixels, bitmap.dataSize);
}

// The entries that the depth can use; none above 8 bits per pixel.
std::span<const COLORREF> PaletteOf(const KXPBitmap& bitmap);

// Row y, counted from the top whatever the order in memory, without its padding.
Bytes RowOf(const KXPBitmap& bitmap, int y);

// The palette index of pixel x in a row of 1, 4 or 8 bits per pixel.
inline uint8_t IndexAt(Bytes row, int x, int bitsPerPixel) {
    const size_t bit = static_cast<size_t>(x) * bitsPerPixel;
    return row[bit / 8] >> (8 - bitsPerPixel - bit % 8) & ((1 << bitsPerPixel) - 1);
}

inline void SetIndexAt(std::span<uint8_t> row, int x, int bitsPerPixel, uint8_t index) {
    const size_t bit = static_cast<size_t>(x) * bitsPerPixel;
    const int shift = 8 - bitsPerPixel - bit % 8;
    row[bit / 8] = (row[bit / 8] & ~(((1 << bitsPerPixel) - 1) << shift)) | index << shift;
}

// Between two rows of one depth. The pixels beside those that are written stay as they are.
void CopyPixels(Bytes from, int fromX, std::span<uint8_t> to, int toX, int count, int bitsPerPixel);

// Converts row y to blue, green and red bytes, with a zero byte after them when outBytesPerPixel is 4. An index
// beyond the palette is black.
void ConvertRow(const KXPBitmap& bitmap, int y, std::span<uint8_t> out, int outBytesPerPixel = 3);

class OwnedBitmap {
public:
    // Zeroed pixels in padded rows. Throws std::length_error for a size that is not positive or does not fit.
    OwnedBitmap(int width, int height, int bitsPerPixel, uint8_t flags = 0, std::span<const COLORREF> palette = {});
    // An exact copy of a well-formed bitmap.
    explicit OwnedBitmap(const KXPBitmap& bitmap);
    OwnedBitmap(OwnedBitmap&&) = default;
    OwnedBitmap& operator=(OwnedBitmap&&) = default;

    const KXPBitmap* get() const { return &record_; }
    const KXPBitmap& operator*() const { return record_; }
    const KXPBitmap* operator->() const { return &record_; }

    std::span<uint8_t> Pixels() { return pixels_; }
    // Counted from the top, as RowOf.
    std::span<uint8_t> Row(int y);

private:
    void Link();

    KXPBitmap record_;
    ByteBuffer pixels_;
    std::vector<COLORREF> palette_;
};

// The same picture at 24 bits per pixel, in the same row order.
OwnedBitmap ConvertTo24(const KXPBitmap& bitmap);

// A one-bit mask of the image's size: white where the function says so of a pixel's colour, and black elsewhere.
OwnedBitmap MaskByColour(const KXPBitmap& image, const std::function<bool(COLORREF)>& hides);

// The mask that hides the image's pixels of that colour.
OwnedBitmap MaskOutColour(const KXPBitmap& image, COLORREF key);
