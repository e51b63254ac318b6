// Putting a part of a bitmap into a rectangle of the page.
#pragma once

#include "gdiraster/drawing/dib.h"

// Where the edge at `at` in a range lands in another.
constexpr LONG Landing(int64_t at, int64_t from, int64_t to, int64_t otherFrom, int64_t otherTo) {
    return otherFrom + (at - from) * (otherTo - otherFrom) / (to - from);
}

// The position with its source in order and cut to the bitmap. Nothing when no pixel of the bitmap would be drawn.
std::optional<KXPBltPos> Crop(HDC dc, const KXPBitmap& bitmap, KXPBltPos position);

// What becomes of the pixels that fall on one pixel of a screen. GDI's own modes will not do for pictures: the default
// one blackens them, and HALFTONE yields to most raster operations.
enum class Shrinking {
    Average,  // for pictures
    Pick,     // where colours must stay exact
};

class StretchedBitmap {
public:
    // Nothing when no pixel of the bitmap would be drawn.
    static std::optional<StretchedBitmap> Make(HDC dc, const KXPBitmap& bitmap, const KXPBltPos& position,
                                               Shrinking shrinking);

    void Draw(DWORD operation) const;

private:
    StretchedBitmap(HDC dc, Dib dib, const KXPBltPos& position) : dc_(dc), dib_(std::move(dib)), position_(position) {}

    HDC dc_;
    Dib dib_;
    KXPBltPos position_;
};

// Paints a colour through a one-bit mask that has more pixels than the screen has for it, each screen pixel as
// strongly as the mask is black there. False, with nothing drawn, for any other mask or device.
bool BlendThroughShrunkMask(HDC dc, COLORREF colour, const KXPBitmap& mask, const KXPBltPos& position);
