// The three kinds of object on a page, each with all that it takes to draw it. They borrow their records; a null
// pointer means that the object has no such part.
#pragma once

#include "api/drawing.h"

struct TextObject {
    const KXPText& text;
    int fontId;
    const KXPPath* clip;
    KXPMix mix;
};

struct PathObject {
    const KXPPath& path;
    const KXPPen* pen;
    const KXPBrush* brush;
    const POINT* brushOrigin;
    const KXPBitmap* mask;
    const KXPMaskPos* maskPos;
    const KXPPath* clip;
    KXPMix mix;
};

struct ImageObject {
    const KXPBitmap& image;
    const KXPBltPos& position;
    const KXPBitmap* mask;
    const KXPMaskPos* maskPos;
    const KXPPath* clip;
    KXPMix mix;
};

// Whether the object is the rectangle of its path's first two points, filled with its solid brush where its mask is
// black. Otherwise its mask is ignored.
bool IsMasked(const PathObject& object);

// Whether the image shows only where its one-bit, stretched mask is black. Otherwise its mask is ignored.
bool IsMasked(const ImageObject& object);

// Whether the bitmaps that the object uses hold the pixels and the colours that they claim. Nothing else may be drawn.
bool IsDrawable(const PathObject& object);
bool IsDrawable(const ImageObject& object);

// How paths and text combine with the page: one of R2_*.
int BinaryRasterOperation(const KXPMix& mix);

// How an image combines with the page: SRCCOPY or another of the operations that need no pattern.
DWORD TernaryRasterOperation(const KXPMix& mix);
