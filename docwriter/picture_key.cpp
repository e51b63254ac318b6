#include "docwriter/picture_key.h"

#include "core/bitmap.h"

PictureKey KeyOf(const KXPBitmap& bitmap) {
    const auto palette = PaletteOf(bitmap);
    const int32_t format[] = {bitmap.width, bitmap.height, bitmap.bitsPerPixel, bitmap.flags & KXP_BMP_565,
                              std::ssize(palette)};
    Sha256 digest;
    digest.Add(BytesOf(format));
    digest.Add(BytesAt(palette.data(), palette.size_bytes()));
    for (int y = 0; y < bitmap.height; ++y) {
        digest.Add(RowOf(bitmap, y));
    }
    return digest.Finish();
}
