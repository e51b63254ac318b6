// A bitmap in the form that GDI takes.
#pragma once

#include <optional>

#include "core/bitmap.h"
#include "platform/win/handle.h"

// The drawing takes 1, 4, 8, 16 and 24 bits per pixel.
constexpr bool HasDrawnDepth(const KXPBitmap& bitmap) {
    return bitmap.bitsPerPixel <= 24;
}

// Borrows the pixels of a well-formed bitmap where GDI can read them as they lie, and else copies them.
class Dib {
public:
    explicit Dib(const KXPBitmap& bitmap);
    explicit Dib(OwnedBitmap bitmap);

    // The source must lie within the bitmap and have its corners in order.
    void Stretch(HDC dc, const KXPBltPos& position, DWORD operation) const;
    UniqueBrush CreateBrush() const;
    // The header, the palette and the pixels in one block, as brushes and pens take a pattern.
    ByteBuffer Packed() const;

private:
    std::optional<OwnedBitmap> owned_;
    KXPBitmap bitmap_;
};
