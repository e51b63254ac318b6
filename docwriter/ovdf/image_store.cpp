#include "docwriter/ovdf/image_store.h"

#include "core/attributes.h"
#include "core/checksum.h"

std::optional<uint32_t> ImageStore::AddImage(const KXPBitmap& image, Colours colours) {
    return Add(image, 0, colours);
}

std::optional<uint32_t> ImageStore::AddMask(const KXPBitmap& mask) {
    return Add(mask, KXP_MASK_KEY, Colours::Close);
}

std::optional<uint32_t> ImageStore::Add(const KXPBitmap& bitmap, uint32_t idKey, Colours colours) {
    if (!encoder_.CanEncode(bitmap)) return std::nullopt;
    uint32_t id = KXPDataCrc(PixelsOf(bitmap)) ^ idKey;
    const std::pair key(id, KeyOf(bitmap));
    const auto found = ids_.find(key);
    if (found != ids_.end() && (colours == Colours::Close || IsExact(found->second))) return found->second;

    auto node = EncodeImageNode(bitmap, colours);
    if (!node) return std::nullopt;
    while (list_.FindById(id)) {
        ++id;
    }
    list_.Add(id, std::move(node));
    ids_[key] = id;
    return id;
}

std::unique_ptr<CKXPImage> ImageStore::EncodeImageNode(const KXPBitmap& bitmap, Colours colours) const {
    auto encoded = colours == Colours::Exact ? encoder_.EncodeExactly(bitmap) : encoder_.Encode(bitmap);
    if (!encoded) return nullptr;
    auto node = std::make_unique<CKXPImage>();
    node->SetAttr("DATA", std::move(encoded->data));
    WriteImageDescriptionAttr(*node, {bitmap.reserved, static_cast<uint16_t>(encoded->type)});
    return node;
}

bool ImageStore::IsExact(uint32_t id) const {
    return DecodeImageDescription(*list_.FindById(id))->type != IMAGE_JPEG;
}
