#include "core/page_objects.h"

#include "core/bitmap.h"
#include "core/path.h"

namespace {

bool HasPixelsAndColours(const KXPBitmap& bitmap) {
    return IsWellFormed(bitmap) && (bitmap.bitsPerPixel > 8 || !PaletteOf(bitmap).empty());
}

uint8_t ForegroundOperation(const KXPMix& mix) {
    return mix.rop4 & 0xFF;
}

}  // namespace

bool IsMasked(const PathObject& object) {
    return !(object.mix.flags & KXP_MIX_ROP) && object.mask && object.mask->bitsPerPixel != 0 && object.maskPos &&
           object.brush && object.brush->kind == KXP_BRUSH_SOLID;
}

bool IsMasked(const ImageObject& object) {
    return !(object.mix.flags & KXP_MIX_ROP) && object.mask && object.mask->bitsPerPixel == 1 && object.maskPos &&
           !(object.maskPos->flags & KXP_MASKPOS_PATTERN);
}

bool IsDrawable(const PathObject& object) {
    if (IsMasked(object)) return CornersOf(object.path) && HasPixelsAndColours(*object.mask);
    if (!object.brush || object.brush->kind != KXP_BRUSH_PATTERN) return true;
    return object.brush->pattern && HasPixelsAndColours(*object.brush->pattern);
}

bool IsDrawable(const ImageObject& object) {
    return HasPixelsAndColours(object.image) && (!IsMasked(object) || HasPixelsAndColours(*object.mask));
}

int BinaryRasterOperation(const KXPMix& mix) {
    if (!(mix.flags & KXP_MIX_ROP)) return R2_COPYPEN;
    // A ternary operation that ignores its source has each entry of the binary truth table twice.
    const int table = ForegroundOperation(mix);
    if ((table & 0x33) != (table >> 2 & 0x33)) return R2_COPYPEN;
    return R2_BLACK + ((table & 0x03) | (table >> 2 & 0x0C));
}

DWORD TernaryRasterOperation(const KXPMix& mix) {
    if (!(mix.flags & KXP_MIX_ROP)) return SRCCOPY;
    for (const DWORD operation : {BLACKNESS, NOTSRCERASE, NOTSRCCOPY, SRCERASE, DSTINVERT, SRCINVERT, SRCAND,
                                  MERGEPAINT, SRCPAINT, WHITENESS}) {
        if (HIWORD(operation) == ForegroundOperation(mix)) return operation;
    }
    return SRCCOPY;
}
