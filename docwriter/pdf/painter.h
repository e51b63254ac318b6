// Drawing paths and images on a PDF page.
#pragma once

#include <variant>

#include "docwriter/pdf/page.h"
#include "docwriter/pdf/pictures.h"
#include "docwriter/pdf/raster_op.h"

// Bitmaps have passed PdfPictures::Require, and the rectangles of a position are not empty. The operations throw
// PdfError before they draw. They keep to the clip that the page has.
class PdfPainter {
public:
    PdfPainter(PdfPage& page, PdfPictures& pictures) : page_(page), pictures_(pictures) {}

    PdfPage& Page() const { return page_; }

    // A pattern has a pixel to a page unit, and its tiles begin at the origin on the page.
    void DrawPath(const KXPPath& path, const KXPPath* clip, const KXPPen* pen, const KXPBrush* brush, RasterOp op = {},
                  POINT patternOrigin = {});

    // The mask is stretched over all of the image.
    void DrawImage(const KXPBitmap& image, const KXPBitmap* mask, const KXPPath* clip, const KXPBltPos& position,
                   RasterOp op = {});

    // Where a mask lies: in its position, or repeated inside a path.
    using MaskPlace = std::variant<KXPBltPos, const KXPPath*>;

    // Paints the colour where the mask shows. A mask that repeats begins at the origin on the page.
    void PaintThrough(COLORREF colour, const KXPBitmap& mask, const MaskPlace& place, POINT patternOrigin = {});

private:
    HPDF_Image InkImage(const KXPBitmap& image, const KXPBitmap* mask, RasterOp op);
    void Place(HPDF_Image image, const KXPBitmap& bitmap, const KXPBltPos& position);
    void Tile(HPDF_Image image, const KXPBitmap& tile, const KXPPath& path, POINT origin);

    PdfPage& page_;
    PdfPictures& pictures_;
};
