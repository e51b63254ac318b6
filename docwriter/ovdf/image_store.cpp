#include "docwriter/ovdf/image_store.h"

#include "core/attributes.h"
#include "core/checksum.h"

std::optional<uint32_t> ImageStore::AddImage(const KXPBitmap& image) {
    return Add(image, 0);
}

std::optional<uint32_t> ImageStore::AddMask(const KXPBitmap& mask) {
    return Add(mask, KXP_MASK_KEY);
}

std::optional<uint32_t> ImageStore::Add(const KXPBitmap& bitmap, uint32_t idKey) {
    if (!encoder_.CanEncode(bitmap)) return std::nullopt;
    uint32_t id = KXPDataCrc(PixelsOf(bitmap)) ^ idKey;
    const std::pair key(id, KeyOf(bitmap));
    if (const auto found = ids_.find(key); found != ids_.end()) return found->second;

    auto node = EncodeImageNode(bitmap);
    if (!node) return std::nullopt;
    while (list_.FindById(id)) {
        ++id;
    }
    list_.Add(id, std::move(node));
    ids_.emplace(key, id);
    return id;
}

std::unique_ptr<CKXPImage> ImageStore::EncodeImageNode(const KXPBitmap& bitmap) const {
    auto encoded = encoder_.Encode(bitmap);
    if (!encoded) return nullptr;
    auto node = std::make_unique<CKXPImage>();
    node->SetAttr("DATA", std::move(encoded->data));
    WriteImageDescriptionAttr(*node, {bitmap.reserved, static_cast<uint16_t>(encoded->type)});
    return node;
}
