#include "docwriter/image_encoder.h"

#include <algorithm>

#include "platform/win/scope.h"

void ImageEncoder::LoadImageKit() {
    if (!kit_ && !kit_.emplace(BesideModule(L"ImgKit.DLL"))) kit_.reset();
}

bool ImageEncoder::CanEncode(const KXPBitmap& bitmap) const {
    return kit_ && IsWellFormed(bitmap);
}

std::optional<EncodedImage> ImageEncoder::Encode(const KXPBitmap& bitmap, int32_t oneBitType) const {
    if (!CanEncode(bitmap)) return std::nullopt;
    if (bitmap.bitsPerPixel <= 8) return EncodeAs(bitmap.bitsPerPixel == 1 ? oneBitType : IMAGE_PNG, bitmap);
    return bitmap.bitsPerPixel == 24 ? EncodeSmaller(bitmap) : EncodeSmaller(*ConvertTo24(bitmap));
}

std::optional<EncodedImage> ImageEncoder::EncodeExactly(const KXPBitmap& bitmap) const {
    if (!CanEncode(bitmap) || bitmap.bitsPerPixel <= 8) return Encode(bitmap);
    return EncodeAs(IMAGE_PNG, *ConvertTo24(bitmap));
}

std::optional<EncodedImage> ImageEncoder::EncodeSmaller(const KXPBitmap& bitmap) const {
    auto jpeg = EncodeAs(IMAGE_JPEG, bitmap);
    auto png = EncodeAs(IMAGE_PNG, bitmap);
    if (!jpeg || (png && png->data.size() < jpeg->data.size())) return png;
    return jpeg;
}

std::optional<EncodedImage> ImageEncoder::EncodeAs(int32_t type, const KXPBitmap& bitmap) const {
    const auto palette = PaletteOf(bitmap);
    ImageHeader header{type, bitmap.width, bitmap.height, bitmap.stride, bitmap.bitsPerPixel, std::ssize(palette)};
    std::ranges::copy(palette, header.palette);

    ImageHandle image = nullptr;
    kit_->ImageCreate(&header, bitmap.flags & KXP_BMP_TOPDOWN, bitmap.pixels, bitmap.dataSize, &image);
    if (!image) return std::nullopt;
    const ScopeExit unload([&] { kit_->ImageUnload(image); });

    const int size = kit_->ImageGetEncBuf(image, nullptr, 0);
    if (size <= 0) return std::nullopt;
    ByteBuffer data(size);
    if (kit_->ImageGetEncBuf(image, data.data(), size) != size) return std::nullopt;
    return EncodedImage{type, std::move(data)};
}
