// Work on the pixels of masks and patterns. All bitmaps are well-formed. A mask has one bit per pixel, and drawing
// shows where it is black.
#pragma once

#include <optional>

#include "core/bitmap.h"

// A box in page units. Its sides are negative when it is mirrored.
struct Extent {
    double left;
    double top;
    double width;
    double height;

    bool operator==(const Extent&) const = default;
};

Extent ExtentOf(const RECT& box);

// Whether the source rectangle leaves out a part of the bitmap.
bool IsCropped(const KXPBitmap& bitmap, const KXPBltPos& position);

// Where all of the bitmap lies when its source rectangle, which must not be empty, fills the destination.
Extent ExtentOf(const KXPBitmap& bitmap, const KXPBltPos& position);

// The value of the bits through which a mask shows.
inline uint8_t ShowingBit(const KXPBitmap& mask) {
    return !PaletteOf(mask).empty() && (PaletteOf(mask)[0] & RGB(255, 255, 255)) != 0;
}

// The bitmap as a mask; nothing when it has more bits per pixel and other colours than black and white.
std::optional<OwnedBitmap> AsMask(const KXPBitmap& bitmap);

// A mask that lies on one extent, cut or continued so that it lies on another. What is added hides.
OwnedBitmap RefitMask(const KXPBitmap& mask, const Extent& from, const Extent& to);

// A whole number of copies of the pattern, enough that a page takes only a few hundred such tiles.
OwnedBitmap PdfTilePattern(const KXPBitmap& pattern);
