// A bitmap with its mask: taking one from a metafile, and turning it, which a document cannot do.
#pragma once

#include <optional>

#include "companions/printdriver/outline.h"
#include "core/bitmap.h"

struct Picture {
    OwnedBitmap image;
    std::optional<OwnedBitmap> mask;  // of the same size; without one all of the image shows

    template <class Predicate>
    void HideWhere(Predicate hidden) {
        for (int y = 0; y < image->height; ++y) {
            for (int x = 0; x < image->width; ++x) {
                if (hidden(x, y)) Hide(x, y);
            }
        }
    }

    void Hide(int x, int y);
    void HideColour(COLORREF key);
    RECT Bounds() const { return {0, 0, image->width, image->height}; }
};

// What GDI has painted on a bitmap from CreateRgbBitmap.
OwnedBitmap CopyOfRgbPixels(const uint32_t* pixels, int width, int height);
// The same with a palette, where the pixels have few enough colours: a quarter of the size, and exact in any encoding.
OwnedBitmap CompactCopyOfRgbPixels(const uint32_t* pixels, int width, int height);

// A device-independent bitmap as a record holds it.
struct Dib {
    Bytes header;  // with its colour table
    Bytes bits;
    DWORD usage;   // DIB_PAL_COLORS: the table names entries of the palette of the device context
    int rows = 0;  // of a band that has fewer than the header says
};

// Both throw Malformed when the bitmap is not all there, or has a compression that GDI does not know.
BITMAPINFOHEADER ReadHeader(const Dib& dib);
OwnedBitmap Decode(HDC dc, const Dib& dib);

// Whether pixels of this many bits, without compression, are a depth that GDI draws.
bool IsDrawnDepth(WORD bitsPerPixel);

// The picture anew in the given size. Each new pixel is taken from where the matrix leads, or the nearest in `part`.
Picture Resample(const Picture& picture, const RECT& part, SIZE size, const Matrix& toOld);
