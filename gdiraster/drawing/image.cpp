#include <algorithm>

#include "gdiraster/drawing/drawing.h"
#include "gdiraster/drawing/mask.h"
#include "gdiraster/drawing/shape.h"
#include "gdiraster/drawing/stretch.h"

namespace {

void DrawThroughMask(const std::optional<StretchedBitmap>& image, const std::optional<StretchedBitmap>& mask) {
    if (!mask) return;
    ThroughMask(
        [&] {
            if (image) image->Draw(SRCINVERT);
        },
        [&] { mask->Draw(SRCAND); });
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

void DrawPlain(HDC dc, const KXPBitmap& bitmap, const KXPBltPos& position, DWORD operation = SRCCOPY) {
    const auto image = StretchedBitmap::Make(dc, bitmap, position, Shrinking::Average);
    if (image) image->Draw(operation);
}

void DrawKeyed(HDC dc, const ImageObject& object, const KXPBitmap& mask) {
    const auto image = StretchedBitmap::Make(dc, object.image, object.position, Shrinking::Pick);
    if (image) DrawThroughMask(image, StretchedBitmap::Make(dc, mask, object.position, Shrinking::Pick));
}

// The printer is sent whatever it is given, however little of it the clip shows: only the rows of the image between
// the edges go.
void DrawRowsBetween(HDC dc, const ImageObject& object, LONG top, LONG bottom) {
    auto position = Crop(dc, object.image, object.position);
    if (!position) return;
    if (const auto [dst, src] = *position; dst.top < dst.bottom && top < bottom) {
        const auto rowAt = [&](LONG y) {
            return Landing(std::clamp(y, dst.top, dst.bottom), dst.top, dst.bottom, src.top, src.bottom);
        };
        const auto edgeOf = [&](LONG row) { return Landing(row, src.top, src.bottom, dst.top, dst.bottom); };
        const LONG first = rowAt(top);
        LONG end = rowAt(bottom);
        if (end < src.bottom && edgeOf(end) < bottom) ++end;
        position = {{dst.left, edgeOf(first), dst.right, edgeOf(end)}, {src.left, first, src.right, end}};
    }
    DrawPlain(dc, object.image, *position);
}

void DrawThroughStencil(HDC dc, const ImageObject& object, const KXPBitmap& mask, const KXPBltPos& position) {
    Stencil(dc, mask, position).Draw([&](LONG top, LONG bottom) { DrawRowsBetween(dc, object, top, bottom); });
}

void GdiDrawImageMasked(HDC dc, const ImageObject& object) {
    if (HasDrawnDepth(object.image) && HidesNothing(object)) return DrawPlain(dc, object.image, object.position);
    const auto image = StretchedBitmap::Make(dc, object.image, object.position, Shrinking::Average);
    if (!image && HasDrawnDepth(object.image)) return;
    DrawThroughMask(image, StretchedBitmap::Make(dc, *object.mask, object.maskPos->stretch, Shrinking::Pick));
}

}  // namespace

void GdiDrawImage(HDC dc, const ImageObject& object, Combining combining) {
    const ScopedClip clip(dc, object.clip);
    const bool combines = combining == Combining::RasterOperations;
    if (IsMasked(object)) {
        clip.NarrowTo(object.position.dst);  // beyond the image, the mask would paint black
        combines ? GdiDrawImageMasked(dc, object)
                 : DrawThroughStencil(dc, object, *object.mask, object.maskPos->stretch);
    } else if (object.mix.flags & KXP_MIX_TRANSPARENT) {
        const OwnedBitmap mask = MaskOutColour(object.image, object.mix.transparent);
        combines ? DrawKeyed(dc, object, *mask) : DrawThroughStencil(dc, object, *mask, object.position);
    } else {
        DrawPlain(dc, object.image, object.position, TernaryRasterOperation(object.mix));
    }
}
