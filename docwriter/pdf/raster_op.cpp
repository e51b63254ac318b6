#include "docwriter/pdf/raster_op.h"

#include "core/page_objects.h"
#include "docwriter/pdf/document.h"

namespace {

// The truth tables of an operation's two operands.
constexpr unsigned kInk = 0b1100;
constexpr unsigned kPage = 0b1010;
constexpr unsigned kAll = 0b1111;
constexpr unsigned kNotInk = kAll ^ kInk;

constexpr COLORREF kWhite = RGB(255, 255, 255);

}  // namespace

// A ternary operation that uses the operand which the request lacks is plain copying, here as on the screen.
RasterOp RasterOp::OfPath(const KXPMix* mix) {
    return mix ? OfTruthTable(BinaryRasterOperation(*mix) - R2_BLACK) : RasterOp();
}

RasterOp RasterOp::OfImage(const KXPMix* mix) {
    if (!mix || !(mix->flags & KXP_MIX_ROP)) return {};
    const unsigned withoutPattern = mix->rop4 & kAll;
    if (withoutPattern != (mix->rop4 >> 4 & kAll)) return {};
    return OfTruthTable(withoutPattern);
}

RasterOp RasterOp::OfTruthTable(unsigned table) {
    // clang-format off
    switch (table) {
        case kInk:            return {};
        case kNotInk:         return {HPDF_BM_NORMAL, Ink::Inverse};
        case 0:               return {HPDF_BM_NORMAL, Ink::Black};
        case kAll:            return {HPDF_BM_NORMAL, Ink::White};
        case kPage & kInk:    return And();
        case kPage & kNotInk: return {HPDF_BM_MULTIPLY, Ink::Inverse};
        case kPage:           return {HPDF_BM_MULTIPLY, Ink::White};
        case kPage | kInk:    return {HPDF_BM_SCREEN};
        case kPage | kNotInk: return {HPDF_BM_SCREEN, Ink::Inverse};
        case kPage ^ kInk:    return Xor();
        case kPage ^ kNotInk: return {HPDF_BM_DIFFERENCE, Ink::Inverse};
        case kPage ^ kAll:    return {HPDF_BM_DIFFERENCE, Ink::White};
        default:              throw PdfError(WRT_UNSUPPORTED, "no blend mode does this raster operation");
    }
    // clang-format on
}

COLORREF RasterOp::InkFor(COLORREF colour) const {
    if (ink_ == Ink::Black) return RGB(0, 0, 0);
    if (ink_ == Ink::White) return kWhite;
    return ink_ == Ink::Inverse ? colour ^ kWhite : colour;
}

OwnedBitmap RasterOp::InkFor(const KXPBitmap& bitmap) const {
    OwnedBitmap ink = ConvertTo24(bitmap);
    for (uint8_t& channel : ink.Pixels()) {
        channel = GetRValue(InkFor(channel));
    }
    return ink;
}
