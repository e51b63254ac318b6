#include "viewovd/page_walk.h"

#include "core/attributes.h"
#include "core/path.h"

namespace {

template <class Record>
const Record* PointerTo(const std::optional<Record>& record) {
    return record ? &*record : nullptr;
}

const KXPPath* PointerTo(const std::optional<OwnedPath>& path) {
    return path ? path->get() : nullptr;
}

const KXPBitmap* PointerTo(const SharedBitmap& bitmap) {
    return bitmap ? bitmap->get() : nullptr;
}

SharedBitmap RequireImage(const ImageSource& images, uint32_t id, bool isMask) {
    SharedBitmap bitmap = images(id, isMask);
    if (!bitmap) throw Malformed("an object's image is missing or does not decode");
    return bitmap;
}

SharedBitmap MaskOf(const CKXPObj& node, const ImageSource& images) {
    const auto id = DecodePlain<uint32_t>(node, "MASKREF");
    return id ? RequireImage(images, *id, true) : nullptr;
}

void VisitText(const CKXPObj& node, PageVisitor& visitor) {
    const auto text = DecodeText(node);
    const int fontId = DecodePlain<uint32_t>(node, "FONTREF").value_or(0);
    if (!text || fontId == 0) return;
    const auto clip = DecodePath(node, "CLIP");
    visitor.Visit(TextObject{**text, fontId, PointerTo(clip), DecodeMix(node)});
}

// Without its image, an image object's mask darkens the page where it is black, as a black fill through it does.
// Nothing is drawn where no such mask or no place of its own is given, or when an operation would combine the image.
void VisitMaskAlone(const CKXPObj& node, const ImageSource& images, PageVisitor& visitor) {
    const SharedBitmap mask = MaskOf(node, images);
    const auto maskPos = DecodeMaskPos(node);
    const KXPMix mix = DecodeMix(node);
    if (!mask || (*mask)->bitsPerPixel != 1 || !maskPos || maskPos->flags & KXP_MASKPOS_PATTERN ||
        mix.flags & KXP_MIX_ROP) {
        return;
    }
    static constexpr KXPBrush kBlack{KXP_BRUSH_SOLID, {RGB(0, 0, 0)}};
    const OwnedPath box = OwnedPath::Box(maskPos->stretch.dst);
    const auto clip = DecodePath(node, "CLIP");
    const PathObject object{.path = *box,
                            .brush = &kBlack,
                            .mask = PointerTo(mask),
                            .maskPos = &*maskPos,
                            .clip = PointerTo(clip),
                            .mix = mix};
    if (IsDrawable(object)) visitor.Visit(object);
}

void VisitImage(const CKXPObj& node, const ImageSource& images, PageVisitor& visitor) {
    const auto id = DecodePlain<uint32_t>(node, "IMGREF");
    if (!id) return VisitMaskAlone(node, images, visitor);
    const auto position = DecodePlain<KXPBltPos>(node, "BLTPOS");
    if (!position) return;
    const SharedBitmap image = RequireImage(images, *id, false);
    const SharedBitmap mask = MaskOf(node, images);
    // A mask that was printed together with its image has no position of its own: it lies on the image.
    const KXPMaskPos maskPos = DecodeMaskPos(node).value_or(KXPMaskPos{.flags = 0, .stretch = *position});
    const auto clip = DecodePath(node, "CLIP");
    const ImageObject object{**image,         *position,      PointerTo(mask), mask ? &maskPos : nullptr,
                             PointerTo(clip), DecodeMix(node)};
    if (IsDrawable(object)) visitor.Visit(object);
}

// An object's brush, with the pattern that it points to.
class Fill {
public:
    Fill(const CKXPObj& node, const ImageSource& images) {
        const auto stored = DecodeBrush(node);
        if (!stored) return;
        brush = KXPBrush{.kind = stored->kind, .colour = stored->kind == KXP_BRUSH_SOLID ? stored->value : 0};
        origin = DecodePlain<POINT>(node, "BRPOS");
        if (stored->kind != KXP_BRUSH_PATTERN) return;
        pattern_ = RequireImage(images, stored->value, false);
        brush->pattern = pattern_->get();
    }

    std::optional<KXPBrush> brush;
    std::optional<POINT> origin;

private:
    SharedBitmap pattern_;
};

void VisitPath(const CKXPObj& node, const ImageSource& images, PageVisitor& visitor) {
    const auto path = DecodePath(node, "PATH");
    if (!path) return;
    const auto pen = DecodePlain<KXPPen>(node, "PEN");
    const Fill fill(node, images);
    const SharedBitmap mask = MaskOf(node, images);
    const auto maskPos = DecodeMaskPos(node);
    const auto clip = DecodePath(node, "CLIP");
    const PathObject object{.path = **path,
                            .pen = PointerTo(pen),
                            .brush = PointerTo(fill.brush),
                            .brushOrigin = PointerTo(fill.origin),
                            .mask = PointerTo(mask),
                            .maskPos = PointerTo(maskPos),
                            .clip = PointerTo(clip),
                            .mix = DecodeMix(node)};
    if (IsDrawable(object)) visitor.Visit(object);
}

void VisitObject(const CKXPObj& node, const ImageSource& images, PageVisitor& visitor) {
    try {
        if (node.GetType() == KXP_OBJ_TEXT) VisitText(node, visitor);
        if (node.GetType() == KXP_OBJ_IMAGEREF && images) VisitImage(node, images, visitor);
        if (node.GetType() == KXP_OBJ_PATH && images) VisitPath(node, images, visitor);
    } catch (const Malformed&) {
        // The rest of the page is still worth showing.
    }
}

bool WalkGroup(const CKXPObj& group, const ImageSource& images, PageVisitor& visitor) {
    visitor.BeginGroup();
    for (const auto& object : group.GetChildren()) {
        VisitObject(*object, images, visitor);
        if (visitor.ShouldStop()) return false;
    }
    return true;
}

}  // namespace

bool WalkPage(const CKXPPage& page, const ImageSource& images, PageVisitor& visitor) {
    for (const auto& layer : page.GetChildren()) {
        if (layer->GetType() != KXP_OBJ_LAYER) continue;
        for (const auto& group : layer->GetChildren()) {
            if (group->GetType() == KXP_OBJ_GROUP && !WalkGroup(*group, images, visitor)) return false;
        }
    }
    return true;
}
