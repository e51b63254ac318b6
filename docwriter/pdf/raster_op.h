// GDI's raster operations in the terms of PDF, which has blend modes in their place. The two agree wherever either
// the ink or the page is at its darkest or lightest in each channel, as with every mask and on blank paper.
#pragma once

#include <hpdf.h>

#include "core/bitmap.h"

class RasterOp {
public:
    // Plain copying.
    constexpr RasterOp() = default;

    // Both throw PdfError for an operation that has no counterpart.
    static RasterOp OfPath(const KXPMix* mix);
    static RasterOp OfImage(const KXPMix* mix);

    static constexpr RasterOp And() { return {HPDF_BM_MULTIPLY}; }
    static constexpr RasterOp Xor() { return {HPDF_BM_DIFFERENCE}; }

    HPDF_BlendMode Blend() const { return blend_; }

    // What has to be blended onto the page in the place of a colour or a picture.
    bool ChangesInk() const { return ink_ != Ink::Same; }
    COLORREF InkFor(COLORREF colour) const;
    OwnedBitmap InkFor(const KXPBitmap& bitmap) const;

private:
    enum class Ink { Same, Inverse, Black, White };

    constexpr RasterOp(HPDF_BlendMode blend, Ink ink = Ink::Same) : blend_(blend), ink_(ink) {}
    static RasterOp OfTruthTable(unsigned table);

    HPDF_BlendMode blend_ = HPDF_BM_NORMAL;
    Ink ink_ = Ink::Same;
};
