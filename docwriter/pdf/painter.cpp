#include "docwriter/pdf/painter.h"

#include <algorithm>

#include "docwriter/writer.h"

namespace {

// Where the tile begins that holds the point, when the tiles start at the origin.
LONG FirstTile(LONG at, LONG origin, int tileSide) {
    return at - ((int64_t{at} - origin) % tileSide + tileSide) % tileSide;
}

}  // namespace

void PdfPainter::DrawPath(const KXPPath& path, const KXPPath* clip, const KXPPen* pen, const KXPBrush* brush,
                          RasterOp op, POINT patternOrigin) {
    const bool isSolid = IsBrushOfKind(brush, KXP_BRUSH_SOLID);
    const bool isPatterned = IsBrushOfKind(brush, KXP_BRUSH_PATTERN);
    if (!isSolid && !isPatterned && !pen) return;

    const PdfPage::SavedState saved(page_);
    page_.Clip(clip);
    page_.SetBlendMode(op.Blend());
    if (isPatterned) {
        const OwnedBitmap tile = PdfTilePattern(*brush->pattern);
        Tile(InkImage(*tile, nullptr, op), *tile, path, patternOrigin);
    }
    if (isSolid) page_.SetFillColour(op.InkFor(brush->colour));
    if (pen) {
        page_.SetLine(op.InkFor(pen->colour), page_.LineWidthOf(pen->width * KXP_PEN_SCALE));
        HPDF_Page_SetLineCap(page_.get(), HPDF_ROUND_END);  // a figure of one point is a dot
        page_.PdfBuildPath(path);
        isSolid ? HPDF_Page_FillStroke(page_.get()) : HPDF_Page_Stroke(page_.get());
    } else if (isSolid) {
        page_.Fill(path);
    }
}

void PdfPainter::DrawImage(const KXPBitmap& image, const KXPBitmap* mask, const KXPPath* clip,
                           const KXPBltPos& position, RasterOp op) {
    const HPDF_Image object = InkImage(image, mask, op);
    const PdfPage::SavedState saved(page_);
    page_.Clip(clip);
    page_.SetBlendMode(op.Blend());
    Place(object, image, position);
}

void PdfPainter::PaintThrough(COLORREF colour, const KXPBitmap& mask, const MaskPlace& place, POINT patternOrigin) {
    const auto* const inPath = std::get_if<const KXPPath*>(&place);
    const std::optional<OwnedBitmap> tile = inPath ? std::optional(PdfTilePattern(mask)) : std::nullopt;
    const KXPBitmap& bits = tile ? **tile : mask;
    const HPDF_Image stencil = pictures_.EncodePdfMask(bits);
    const PdfPage::SavedState saved(page_);
    page_.SetFillColour(colour);
    inPath ? Tile(stencil, bits, **inPath, patternOrigin) : Place(stencil, bits, std::get<KXPBltPos>(place));
}

HPDF_Image PdfPainter::InkImage(const KXPBitmap& image, const KXPBitmap* mask, RasterOp op) {
    return op.ChangesInk() ? pictures_.EncodePdfImage(*op.InkFor(image), mask) : pictures_.EncodePdfImage(image, mask);
}

// Leaves the page clipped.
void PdfPainter::Place(HPDF_Image image, const KXPBitmap& bitmap, const KXPBltPos& position) {
    if (IsCropped(bitmap, position)) page_.Clip(position.dst);
    page_.PdfDrawImageAt(image, ExtentOf(bitmap, position));
}

// Fills the path with tiles that start at the origin, as far as it is on the page.
void PdfPainter::Tile(HPDF_Image image, const KXPBitmap& tile, const KXPPath& path, POINT origin) {
    const auto box = PathBounds(path);
    if (!box) return;
    const auto [left, right] = std::minmax(box->left, box->right);
    const auto [top, bottom] = std::minmax(box->top, box->bottom);
    const RECT page = page_.Bounds();

    const PdfPage::SavedState saved(page_);
    page_.Clip(&path);
    Extent place{.width = static_cast<double>(tile.width), .height = static_cast<double>(tile.height)};
    const LONG firstTop = FirstTile(std::max(top, page.top), origin.y, tile.height);
    const LONG firstLeft = FirstTile(std::max(left, page.left), origin.x, tile.width);
    for (place.top = firstTop; place.top < std::min(bottom, page.bottom); place.top += tile.height) {
        for (place.left = firstLeft; place.left < std::min(right, page.right); place.left += tile.width) {
            page_.PdfDrawImageAt(image, place);
        }
    }
}
