#include <algorithm>
#include <optional>

#include "api/image_kit.h"
#include "companions/imgkit/codecs.h"
#include "platform/win/scope.h"

struct ImageRecord {
    ImageHeader header;
    ByteBuffer encoded;                 // of a created image
    std::optional<OwnedBitmap> pixels;  // of an opened image, decoded at once so that damage gives no handle
};

namespace {

constexpr int kDone = 0;
constexpr int kFailed = 1;

ByteBuffer Encode(int32_t type, const KXPBitmap& bitmap) {
    if (!IsWellFormed(bitmap)) throw Malformed("the pixels do not match their header");
    if (type == IMAGE_JPEG) return EncodeJpeg(bitmap);
    if (type == IMAGE_PNG || (type == IMAGE_BILEVEL && bitmap.bitsPerPixel == 1)) return EncodePng(bitmap);
    throw Malformed("no such encoding for these pixels");
}

OwnedBitmap Decode(int32_t type, Bytes file) {
    if (type == IMAGE_JPEG) return DecodeJpeg(file);
    if (type != IMAGE_PNG && type != IMAGE_BILEVEL) throw Malformed("no such encoding");
    OwnedBitmap bitmap = DecodePng(file);
    if (type == IMAGE_BILEVEL && bitmap->bitsPerPixel != 1) throw Malformed("the picture is not bilevel");
    return bitmap;
}

ImageHeader HeaderOf(int32_t type, const KXPBitmap& bitmap) {
    const auto palette = PaletteOf(bitmap);
    ImageHeader header{type, bitmap.width, bitmap.height, bitmap.stride, bitmap.bitsPerPixel, std::ssize(palette)};
    std::ranges::copy(palette, header.palette);
    return header;
}

bool CanFill(const ImageDest& dest, const KXPBitmap& bitmap) {
    const int depth = dest.bitsPerPixel;
    return dest.pixels && dest.x == 0 && dest.y == 0 && dest.width == bitmap.width && dest.height == bitmap.height &&
           (depth == bitmap.bitsPerPixel || depth == 24 || depth == 32) && dest.stride >= RowBytes(dest.width, depth);
}

template <class Make>
int MakeHandle(ImageHandle* out, Make make) {
    if (!out) return kFailed;
    *out = Guarded<ImageHandle>(nullptr, [&] { return new ImageRecord(make()); });
    return *out ? kDone : kFailed;
}

}  // namespace

int WINAPI ImageCreate(const ImageHeader* header, BOOL topDown, const void* pixels, int32_t size, ImageHandle* out) {
    return MakeHandle(out, [&] {
        if (!header || size < 0 || header->bitsPerPixel & ~0xFF) throw Malformed("no such pixels");
        const KXPBitmap bitmap{.width = header->width,
                               .height = header->height,
                               .bitsPerPixel = static_cast<uint8_t>(header->bitsPerPixel),
                               .flags = topDown ? KXP_BMP_TOPDOWN : uint8_t{0},
                               .stride = header->stride,
                               .dataSize = static_cast<uint32_t>(size),
                               .pixels = pixels,
                               .paletteCount = header->paletteCount,
                               .palette = header->palette};
        return ImageRecord{*header, Encode(header->type, bitmap)};
    });
}

int WINAPI ImageGetEncBuf(ImageHandle image, void* buffer, int32_t size) {
    if (!image) return 0;
    const int length = std::ssize(image->encoded);
    if (!buffer) return length;
    if (size < length) return 0;  // a cut file would be of no use
    std::ranges::copy(image->encoded, static_cast<uint8_t*>(buffer));
    return length;
}

void WINAPI ImageUnload(ImageHandle image) {
    delete image;
}

int WINAPI ImageOpen(int32_t type, const void* data, int32_t length, ImageHandle* out) {
    return MakeHandle(out, [&] {
        if (!data || length <= 0) throw Malformed("no data");
        OwnedBitmap bitmap = Decode(type, BytesAt(data, length));
        return ImageRecord{HeaderOf(type, *bitmap), {}, std::move(bitmap)};
    });
}

int WINAPI ImageRead(ImageHandle image, const ImageDest* dest, int32_t*) {
    if (!image || !image->pixels || !dest || !CanFill(*dest, **image->pixels)) return kFailed;
    const KXPBitmap& bitmap = **image->pixels;
    for (int y = 0; y < bitmap.height; ++y) {
        const size_t place = dest->topDown ? y : bitmap.height - 1 - y;
        const std::span row(static_cast<uint8_t*>(dest->pixels) + place * dest->stride, dest->stride);
        if (dest->bitsPerPixel == bitmap.bitsPerPixel) {
            std::ranges::copy(RowOf(bitmap, y), row.begin());
        } else {
            ConvertRow(bitmap, y, row, dest->bitsPerPixel / 8);
        }
    }
    return kDone;
}

const ImageHeader* WINAPI ImageGetHeader(ImageHandle image) {
    return image ? &image->header : nullptr;
}
