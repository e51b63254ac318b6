// Drawing with bitmaps: pictures, masks and the tiles of patterns. The bitmaps must be well formed.
#pragma once

#include "companions/vectorraster/painter.h"
#include "companions/vectorraster/resampler.h"

struct Mask {
    const KXPBitmap& bitmap;
    const KXPMaskPos& position;
};

// Repeats the bitmap from a point of the page. As with a brush of GDI, its pixels are the device's at any zoom.
UniquePattern CreateTiles(const PageImage& page, const PixelSource& source, POINT origin);

void PaintPicture(const Painter& painter, const PixelSource& picture, const KXPBltPos& position,
                  const std::optional<Mask>& mask);

// Fills a box of the page through the mask.
void PaintStencil(const Painter& painter, const RECT& box, COLORREF colour, const Mask& mask);
