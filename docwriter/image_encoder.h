// Encoding a bitmap with the image codec library, in the format that suits it.
#pragma once

#include <optional>

#include "core/bitmap.h"
#include "platform/win/bindings.h"

struct EncodedImage {
    int32_t type;  // IMAGE_*
    ByteBuffer data;
};

class ImageEncoder {
public:
    // Binds the library in this module's folder, unless that is done. Without it nothing can be encoded.
    void LoadImageKit();

    // Whether the library is there and the bitmap is well-formed.
    bool CanEncode(const KXPBitmap& bitmap) const;

    // Palette images become PNG, or the given type at one bit per pixel. The others become the smaller of JPEG and
    // PNG, at 24 bits per pixel. Nothing when the bitmap cannot be encoded.
    std::optional<EncodedImage> Encode(const KXPBitmap& bitmap, int32_t oneBitType = IMAGE_BILEVEL) const;
    // The same, but never as JPEG.
    std::optional<EncodedImage> EncodeExactly(const KXPBitmap& bitmap) const;

private:
    std::optional<EncodedImage> EncodeAs(int32_t type, const KXPBitmap& bitmap) const;
    std::optional<EncodedImage> EncodeSmaller(const KXPBitmap& bitmap) const;

    std::optional<ImageKitLibrary> kit_;
};
