// Drawing with bitmaps: pictures, masks and the tiles of patterns. The bitmaps must be well formed.
#pragma once

#include "companions/vectorraster/painter.h"
#include "companions/vectorraster/resampler.h"

struct Mask {
    const KXPBitmap& bitmap;
    const KXPMaskPos& position;
};

// A brush paints its bitmap's colours; a mask lets through where its bitmap is black.
enum class Tiling { Brush, Mask };

// Repeats the bitmap from a point of the page, a pixel of it to a page unit, with enough of it for the pixels of the
// box. Where it shrinks, each pixel is the mean of what it covers. A mask has one bit to the pixel.
UniquePattern CreateTiles(const PageImage& page, const KXPBitmap& bitmap, Tiling tiling, POINT origin, const RECT& box);

void PaintPicture(const Painter& painter, const PixelSource& picture, const KXPBltPos& position,
                  const std::optional<Mask>& mask);

// Fills a box of the page through the mask.
void PaintStencil(const Painter& painter, const RECT& box, COLORREF colour, const Mask& mask);
