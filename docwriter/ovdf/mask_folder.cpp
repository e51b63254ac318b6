#include "docwriter/ovdf/mask_folder.h"

#include <algorithm>
#include <utility>

#include "core/attributes.h"
#include "docwriter/writer.h"

namespace {

bool IsAndStep(const CKXPObj& object) {
    const KXPMix mix = DecodeMix(object);
    return HasRop(&mix, object.GetType() == KXP_OBJ_PATH ? KXP_ROP_MASKPAT : KXP_ROP_SRCAND);
}

bool DrawsTheSame(const CKXPObj& a, const CKXPObj& b) {
    const auto isSame = [](const CKXPAttr& x, const CKXPAttr& y) { return x.tag == y.tag && x.data == y.data; };
    return std::ranges::equal(a.GetAttrs(), b.GetAttrs(), isSame);
}

void TakePathAsClip(CKXPObj& first, const CKXPObj& middle) {
    if (const Bytes path = middle.GetAttr("PATH"); !path.empty()) first.SetAttr("CLIP", path);
}

// Black opens the whole shape, for which the clip is enough. No mask says what another colour does.
bool TakeBlackShapeAsClip(CKXPObj& first, const CKXPObj& middle) {
    const auto brush = DecodeBrush(middle);
    if (!brush || brush->kind != KXP_BRUSH_SOLID || brush->value != RGB(0, 0, 0)) return false;
    TakePathAsClip(first, middle);
    return true;
}

bool TakeImageAsMask(CKXPObj& first, const CKXPObj& middle) {
    const auto id = DecodePlain<uint32_t>(middle, "IMGREF");
    const auto position = DecodePlain<KXPBltPos>(middle, "BLTPOS");
    if (!id || !position) return false;
    WritePlainAttr(first, "MASKREF", *id);
    WriteMaskPosAttr(first, {.stretch = *position});
    return true;
}

bool MergePathMask(CKXPObj& first, const CKXPObj& middle) {
    // Readers draw nothing but a solid brush through a mask.
    const auto ink = DecodeBrush(first);
    if (!ink || ink->kind != KXP_BRUSH_SOLID) return false;
    if (middle.GetType() != KXP_OBJ_PATH) return TakeImageAsMask(first, middle);
    const auto brush = DecodeBrush(middle);
    if (!brush || brush->kind != KXP_BRUSH_PATTERN) return TakeBlackShapeAsClip(first, middle);
    WritePlainAttr(first, "MASKREF", brush->value);
    if (const auto origin = DecodePlain<POINT>(middle, "BRPOS")) {
        WriteMaskPosAttr(first, {.flags = KXP_MASKPOS_PATTERN, .origin = *origin});
    }
    TakePathAsClip(first, middle);
    return true;
}

// Readers draw an image through a stretched mask only, not through a pattern.
bool MergeImageMask(CKXPObj& first, const CKXPObj& middle) {
    if (middle.GetType() != KXP_OBJ_PATH) return TakeImageAsMask(first, middle);
    return TakeBlackShapeAsClip(first, middle);
}

}  // namespace

void MaskFolder::AddPath(std::unique_ptr<CKXPObj> object, const KXPPath& path, const KXPMix* mix) {
    if ((path.flags & KXP_PATH_RECT) && HasRop(mix, KXP_ROP_PATINVERT)) {
        return AddXorStep(std::move(object), pathStart_, MergePathMask);
    }
    if (!HasRop(mix, KXP_ROP_MASKPAT)) pathStart_ = imageStart_ = std::nullopt;
    group_.AddChild(std::move(object));
}

void MaskFolder::AddImage(std::unique_ptr<CKXPObj> object, const KXPBitmap& image, const KXPMix* mix) {
    if (!HasRop(mix, KXP_ROP_SRCINVERT)) {
        const bool isAnd = HasRop(mix, KXP_ROP_SRCAND);
        if (!isAnd) pathStart_.reset();
        if (!isAnd || image.bitsPerPixel != 1) imageStart_.reset();
        group_.AddChild(std::move(object));
    } else if (imageStart_ == group_.GetChildCount() - 1 && DrawsTheSame(*group_.GetChild(*imageStart_), *object)) {
        // XOR undoes itself.
        group_.RemoveChild(*std::exchange(imageStart_, std::nullopt));
    } else {
        AddXorStep(std::move(object), imageStart_, MergeImageMask);
    }
}

void MaskFolder::AddXorStep(std::unique_ptr<CKXPObj> object, Start& start, Merge merge) {
    // Icons are drawn as AND, XOR. Two of them in a row have the steps of a sequence, but nothing cancels.
    if (!start || *start + 2 != group_.GetChildCount() || !DrawsTheSame(*group_.GetChild(*start), *object)) {
        start = group_.AddChild(std::move(object));
        return;
    }
    const uint32_t index = *std::exchange(start, std::nullopt);
    CKXPObj& first = *group_.GetChild(index);
    const CKXPObj& middle = *group_.GetChild(index + 1);
    if (IsAndStep(middle) && merge(first, middle)) {
        StripRasterOperation(first);
        group_.RemoveChild(index + 1);
    } else {
        group_.AddChild(std::move(object));
    }
}
