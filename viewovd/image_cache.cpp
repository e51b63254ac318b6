#include "viewovd/image_cache.h"

#include <algorithm>

#include "core/attributes.h"
#include "platform/win/scope.h"
#include "viewovd/module.h"

namespace {

uint32_t FormatOfDepth(int bitsPerPixel) {
    switch (bitsPerPixel) {
        case 1:
            return RIPFMT_1BPP;
        case 4:
            return RIPFMT_4BPP;
        case 8:
            return RIPFMT_8BPP;
        case 24:
            return RIPFMT_24BPP;
        case 32:
            return RIPFMT_32BPP;
        default:
            return 0;
    }
}

// The bits per pixel to decode to; 0 when none will do.
int ChooseDepth(int encoding, int stored, bool isMask, uint32_t formats) {
    const int fallback = formats & RIPFMT_32BPP ? 32 : 0;
    if (encoding == IMAGE_BILEVEL) return formats & (isMask ? RIPFMT_MASK : RIPFMT_1BPP) ? 1 : fallback;
    if (encoding != IMAGE_JPEG && encoding != IMAGE_PNG) return 0;
    if (encoding == IMAGE_JPEG && stored < 24) return fallback;
    if (formats & FormatOfDepth(stored)) return stored;
    return stored == 32 ? 24 : fallback;
}

SharedBitmap ReadPixels(const ImageKitLibrary& kit, ImageHandle image, const ImageHeader& header, int depth,
                        bool bottomUp) {
    const int colours = depth <= 8 ? header.paletteCount : 0;
    if (colours < 0 || colours > kMaxPaletteSize) return nullptr;
    OwnedBitmap bitmap(header.width, header.height, depth, bottomUp ? 0 : KXP_BMP_TOPDOWN,
                       std::span(header.palette, colours));
    const ImageDest dest{0, 0, header.width, header.height, !bottomUp, depth, bitmap->stride, bitmap.Pixels().data()};
    int32_t unused = 0;
    return kit.ImageRead(image, &dest, &unused) == 0 ? std::make_shared<OwnedBitmap>(std::move(bitmap)) : nullptr;
}

SharedBitmap Decode(const CKXPObj& node, bool isMask, BitmapDemand demand) {
    const auto kit = ImageKit();
    const auto description = DecodeImageDescription(node);
    if (!kit || !description) return nullptr;

    const Bytes data = node.GetAttr("DATA");
    ImageHandle image = nullptr;
    kit->ImageOpen(description->type, data.data(), data.size(), &image);
    if (!image) return nullptr;
    const ScopeExit unload([&] { kit->ImageUnload(image); });

    const ImageHeader* header = kit->ImageGetHeader(image);
    const int depth = header ? ChooseDepth(description->type, header->bitsPerPixel, isMask, demand.formats) : 0;
    return depth ? ReadPixels(*kit, image, *header, depth, demand.bottomUp) : nullptr;
}

}  // namespace

SharedBitmap ImageCache::DecodeImage(const CKXPObj& node, bool isMask, BitmapDemand demand) {
    if (node.GetType() != KXP_OBJ_IMAGE) return nullptr;
    if (const auto kept = entries_.find(node.GetId()); kept != entries_.end()) {
        kept->second.lastUse = ++uses_;
        return kept->second.bitmap;
    }
    SharedBitmap bitmap = Guarded<SharedBitmap>(nullptr, [&] { return Decode(node, isMask, demand); });
    if (!bitmap) return nullptr;
    entries_[node.GetId()] = {bitmap, ++uses_};
    bytes_ += (*bitmap)->dataSize;
    KeepWithinBudget();
    return bitmap;
}

void ImageCache::KeepWithinBudget() {
    while (bytes_ > budgetBytes_ && entries_.size() > 1) {
        const auto oldest =
            std::ranges::min_element(entries_, {}, [](const auto& kept) { return kept.second.lastUse; });
        bytes_ -= (*oldest->second.bitmap)->dataSize;
        entries_.erase(oldest);
    }
}
