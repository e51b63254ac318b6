#include "viewovd/page_walk.h"

#include "core/attributes.h"
#include "core/path.h"

namespace {

template <class Record>
const Record* PointerTo(const std::optional<Record>& record) {
    return record ? &*record : nullptr;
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

// The storage of the paths of the object at hand, kept for the next one.
struct Paths {
    PathDecoder path;
    PathDecoder clip;
};

void VisitText(const CKXPObj& node, Paths& paths, PageVisitor& visitor) {
    const auto text = DecodeText(node);
    const int fontId = DecodePlain<uint32_t>(node, "FONTREF").value_or(0);
    if (!text || fontId == 0) return;
    visitor.Visit(TextObject{**text, fontId, paths.clip.Decode(node, "CLIP"), DecodeMix(node)});
}

// Without its image, an image object's mask darkens the page where it is black, as a black fill through it does.
// Nothing is drawn where no such mask or no place of its own is given, or when an operation would combine the image.
void VisitMaskAlone(const CKXPObj& node, const ImageSource& images, Paths& paths, PageVisitor& visitor) {
    const SharedBitmap mask = MaskOf(node, images);
    const auto maskPos = DecodeMaskPos(node);
    const KXPMix mix = DecodeMix(node);
    if (!mask || (*mask)->bitsPerPixel != 1 || !maskPos || maskPos->flags & KXP_MASKPOS_PATTERN ||
        mix.flags & KXP_MIX_ROP) {
        return;
    }
    static constexpr KXPBrush kBlack{KXP_BRUSH_SOLID, {RGB(0, 0, 0)}};
    const OwnedPath box = OwnedPath::Box(maskPos->stretch.dst);
    const PathObject object{.path = *box,
                            .brush = &kBlack,
                            .mask = PointerTo(mask),
                            .maskPos = &*maskPos,
                            .clip = paths.clip.Decode(node, "CLIP"),
                            .mix = mix};
    if (IsDrawable(object)) visitor.Visit(object);
}

void VisitImage(const CKXPObj& node, const ImageSource& images, Paths& paths, PageVisitor& visitor) {
    const auto id = DecodePlain<uint32_t>(node, "IMGREF");
    if (!id) return VisitMaskAlone(node, images, paths, visitor);
    const auto position = DecodePlain<KXPBltPos>(node, "BLTPOS");
    if (!position) return;
    const SharedBitmap image = RequireImage(images, *id, false);
    const SharedBitmap mask = MaskOf(node, images);
    // A mask that was printed together with its image has no position of its own: it lies on the image.
    const KXPMaskPos maskPos = DecodeMaskPos(node).value_or(KXPMaskPos{.flags = 0, .stretch = *position});
    const ImageObject object{
        **image,        *position, PointerTo(mask), mask ? &maskPos : nullptr, paths.clip.Decode(node, "CLIP"),
        DecodeMix(node)};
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

void VisitPath(const CKXPObj& node, const ImageSource& images, Paths& paths, PageVisitor& visitor) {
    const KXPPath* path = paths.path.Decode(node, "PATH");
    if (!path) return;
    const auto pen = DecodePlain<KXPPen>(node, "PEN");
    const Fill fill(node, images);
    const SharedBitmap mask = MaskOf(node, images);
    const auto maskPos = DecodeMaskPos(node);
    const PathObject object{.path = *path,
                            .pen = PointerTo(pen),
                            .brush = PointerTo(fill.brush),
                            .brushOrigin = PointerTo(fill.origin),
                            .mask = PointerTo(mask),
                            .maskPos = PointerTo(maskPos),
                            .clip = paths.clip.Decode(node, "CLIP"),
                            .mix = DecodeMix(node)};
    if (IsDrawable(object)) visitor.Visit(object);
}

void VisitObject(const CKXPObj& node, const ImageSource& images, Paths& paths, PageVisitor& visitor) {
    try {
        if (node.GetType() == KXP_OBJ_TEXT) VisitText(node, paths, visitor);
        if (node.GetType() == KXP_OBJ_IMAGEREF && images) VisitImage(node, images, paths, visitor);
        if (node.GetType() == KXP_OBJ_PATH && images) VisitPath(node, images, paths, visitor);
    } catch (const Malformed&) {
        // The rest of the page is still worth showing.
    }
}

bool WalkGroup(const CKXPObj& group, const ImageSource& images, Paths& paths, PageVisitor& visitor) {
    visitor.BeginGroup();
    for (const auto& object : group.GetChildren()) {
        VisitObject(*object, images, paths, visitor);
        if (visitor.ShouldStop()) return false;
    }
    return true;
}

}  // namespace

bool WalkPage(const CKXPPage& page, const ImageSource& images, PageVisitor& visitor) {
    Paths paths;
    for (const auto& layer : page.GetChildren()) {
        if (layer->GetType() != KXP_OBJ_LAYER) continue;
        for (const auto& group : layer->GetChildren()) {
            if (group->GetType() == KXP_OBJ_GROUP && !WalkGroup(*group, images, paths, visitor)) return false;
        }
    }
    return true;
}
