#include <algorithm>

#include "gdiraster/drawing/drawing.h"
#include "gdiraster/drawing/shape.h"
#include "gdiraster/drawing/stretch.h"

namespace {

// XOR, AND, XOR: the image shows where the mask is black, and the two XORs cancel where it is white.
void DrawThroughMask(const std::optional<StretchedBitmap>& image, const std::optional<StretchedBitmap>& mask) {
    if (!mask) return;
    if (image) image->Draw(SRCINVERT);
    mask->Draw(SRCAND);
    if (image) image->Draw(SRCINVERT);
}

bool IsAllBlack(const KXPBitmap& mask) {
    const uint8_t index = IndexAt(RowOf(mask, 0), 0, 1);
    if (index >= PaletteOf(mask).size() || PaletteOf(mask)[index] != RGB(0, 0, 0)) return false;
    const uint8_t eightPixels = index ? 0xFF : 0x00;
    for (int y = 0; y < mask.height; ++y) {
        const Bytes row = RowOf(mask, y);
        const Bytes whole = row.first(mask.width / 8);
        if (std::ranges::count(whole, eightPixels) != std::ssize(whole)) return false;
        for (int x = whole.size() * 8; x < mask.width; ++x) {
            if (IndexAt(row, x, 1) != index) return false;
        }
    }
    return true;
}

// As with most pictures that were printed in bands. They are spared the raster operations, which not every printer has.
bool HidesNothing(const ImageObject& object) {
    const auto& [dst, src] = object.maskPos->stretch;
    const RECT whole{0, 0, object.mask->width, object.mask->height};
    return EqualRect(&dst, &object.position.dst) && EqualRect(&src, &whole) && IsAllBlack(*object.mask);
}

void DrawPlain(HDC dc, const ImageObject& object) {
    const auto image = StretchedBitmap::Make(dc, object.image, object.position, Shrinking::Average);
    if (image) image->Draw(TernaryRasterOperation(object.mix));
}

void DrawKeyed(HDC dc, const ImageObject& object) {
    const auto image = StretchedBitmap::Make(dc, object.image, object.position, Shrinking::Pick);
    if (!image) return;
    const OwnedBitmap mask = MaskOutColour(object.image, object.mix.transparent);
    DrawThroughMask(image, StretchedBitmap::Make(dc, *mask, object.position, Shrinking::Pick));
}

void GdiDrawImageMasked(HDC dc, const ImageObject& object) {
    if (HasDrawnDepth(object.image) && HidesNothing(object)) return DrawPlain(dc, object);
    const auto image = StretchedBitmap::Make(dc, object.image, object.position, Shrinking::Average);
    if (!image && HasDrawnDepth(object.image)) return;
    DrawThroughMask(image, StretchedBitmap::Make(dc, *object.mask, object.maskPos->stretch, Shrinking::Pick));
}

}  // namespace

void GdiDrawImage(HDC dc, const ImageObject& object) {
    const ScopedClip clip(dc, object.clip);
    if (IsMasked(object)) {
        clip.NarrowTo(object.position.dst);  // beyond the image, the mask would paint black
        GdiDrawImageMasked(dc, object);
    } else if (object.mix.flags & KXP_MIX_TRANSPARENT) {
        DrawKeyed(dc, object);
    } else {
        DrawPlain(dc, object);
    }
}
