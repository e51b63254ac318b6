// The image resources of the document being written. Each picture is encoded and stored once.
#pragma once

#include <map>

#include "core/tree.h"
#include "docwriter/image_encoder.h"
#include "docwriter/picture_key.h"

// Whether a picture's colours may change a little for the sake of a smaller file.
enum class Colours { Close, Exact };

class ImageStore {
public:
    ImageStore(CKXPImageList& list, const ImageEncoder& encoder) : list_(list), encoder_(encoder) {}

    // Both answer the resource's id: the bitmap's checksum or, when another picture has that, the next free number.
    // Nothing when the bitmap cannot be encoded.
    std::optional<uint32_t> AddImage(const KXPBitmap& image, Colours colours = Colours::Close);
    std::optional<uint32_t> AddMask(const KXPBitmap& mask);

private:
    std::optional<uint32_t> Add(const KXPBitmap& bitmap, uint32_t idKey, Colours colours);
    std::unique_ptr<CKXPImage> EncodeImageNode(const KXPBitmap& bitmap, Colours colours) const;
    bool IsExact(uint32_t id) const;

    CKXPImageList& list_;
    const ImageEncoder& encoder_;
    std::map<std::pair<uint32_t, PictureKey>, uint32_t> ids_;  // by the id that a picture asked for, and the picture
};
