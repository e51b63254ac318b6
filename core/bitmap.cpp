#include "core/bitmap.h"

#include <algorithm>

namespace {

size_t RowOffset(const KXPBitmap& bitmap, int y) {
    return static_cast<size_t>(bitmap.flags & KXP_BMP_TOPDOWN ? y : bitmap.height - 1 - y) * bitmap.stride;
}

COLORREF ColourOf16(unsigned pixel, bool is565) {
    const unsigned blue = (pixel & 0x1F) << 3;
    if (is565) return RGB((pixel >> 11) << 3, (pixel >> 5 & 0x3F) << 2, blue);
    return RGB((pixel >> 10 & 0x1F) << 3, (pixel >> 5 & 0x1F) << 3, blue);
}

}  // namespace

bool IsWellFormed(const KXPBitmap& bitmap) {
    const int depth = bitmap.bitsPerPixel;
    const bool indexed = depth == 1 || depth == 4 || depth == 8;
    if (!indexed && depth != 16 && depth != 24 && depth != 32) return false;
    if (indexed && (bitmap.paletteCount < 0 || (bitmap.paletteCount > 0 && !bitmap.palette))) return false;
    return bitmap.pixels && bitmap.width > 0 && bitmap.height > 0 && bitmap.stride >= RowBytes(bitmap.width, depth) &&
           int64_t{bitmap.stride} * bitmap.height <= bitmap.dataSize;
}

std::span<const COLORREF> PaletteOf(const KXPBitmap& bitmap) {
    if (bitmap.bitsPerPixel > 8) return {};
    return {bitmap.palette, static_cast<size_t>(std::min(bitmap.paletteCount, 1 << bitmap.bitsPerPixel))};
}

Bytes RowOf(const KXPBitmap& bitmap, int y) {
    return PixelsOf(bitmap).subspan(RowOffset(bitmap, y), RowBytes(bitmap.width, bitmap.bitsPerPixel));
}

void CopyPixels(Bytes from, int fromX, std::span<uint8_t> to, int toX, int count, int bitsPerPixel) {
    if (bitsPerPixel >= 8) {
        const size_t size = bitsPerPixel / 8;
        std::ranges::copy(from.subspan(fromX * size, count * size), to.begin() + toX * size);
        return;
    }
    for (int i = 0; i < count; ++i) {
        SetIndexAt(to, toX + i, bitsPerPixel, IndexAt(from, fromX + i, bitsPerPixel));
    }
}

void ConvertRow(const KXPBitmap& bitmap, int y, std::span<uint8_t> out, int outBytesPerPixel) {
    const Bytes row = RowOf(bitmap, y);
    const int depth = bitmap.bitsPerPixel;
    const auto convert = [&, width = bitmap.width](auto colourAt) {
        uint8_t* to = out.data();
        for (int x = 0; x < width; ++x, to += outBytesPerPixel) {
            const COLORREF colour = colourAt(x);
            to[0] = GetBValue(colour);
            to[1] = GetGValue(colour);
            to[2] = GetRValue(colour);
            if (outBytesPerPixel == 4) to[3] = 0;
        }
    };

    if (depth == 24 && outBytesPerPixel == 3) {
        std::copy(row.begin(), row.end(), out.begin());
    } else if (depth >= 24) {
        convert([row, size = depth / 8](int x) { return RGB(row[x * size + 2], row[x * size + 1], row[x * size]); });
    } else if (depth == 16) {
        convert([&](int x) { return ColourOf16(row[2 * x] | row[2 * x + 1] << 8, bitmap.flags & KXP_BMP_565); });
    } else {
        convert([row, depth, palette = PaletteOf(bitmap)](int x) {
            const uint8_t index = IndexAt(row, x, depth);
            return index < palette.size() ? palette[index] : RGB(0, 0, 0);
        });
    }
}

OwnedBitmap::OwnedBitmap(int width, int height, int bitsPerPixel, uint8_t flags, std::span<const COLORREF> palette)
    : record_{.width = width, .height = height, .bitsPerPixel = static_cast<uint8_t>(bitsPerPixel), .flags = flags},
      palette_(palette.begin(), palette.end()) {
    const int64_t stride = DibStride(width, bitsPerPixel);
    if (width <= 0 || height <= 0 || stride > INT32_MAX / height) throw std::length_error("a bitmap has no such size");
    record_.stride = static_cast<int32_t>(stride);
    pixels_.resize(record_.stride * height);
    Link();
}

OwnedBitmap::OwnedBitmap(const KXPBitmap& bitmap)
    : record_(bitmap),
      pixels_(PixelsOf(bitmap).begin(), PixelsOf(bitmap).end()),
      palette_(PaletteOf(bitmap).begin(), PaletteOf(bitmap).end()) {
    Link();
}

std::span<uint8_t> OwnedBitmap::Row(int y) {
    return Pixels().subspan(RowOffset(record_, y), RowBytes(record_.width, record_.bitsPerPixel));
}

void OwnedBitmap::Link() {
    record_.pixels = pixels_.data();
    record_.dataSize = pixels_.size();
    record_.palette = palette_.data();
    record_.paletteCount = palette_.size();
}

OwnedBitmap ConvertTo24(const KXPBitmap& bitmap) {
    OwnedBitmap converted(bitmap.width, bitmap.height, 24, bitmap.flags & KXP_BMP_TOPDOWN);
    for (int y = 0; y < bitmap.height; ++y) {
        ConvertRow(bitmap, y, converted.Row(y));
    }
    return converted;
}

OwnedBitmap MaskByColour(const KXPBitmap& image, const std::function<bool(COLORREF)>& hides) {
    OwnedBitmap mask(image.width, image.height, 1, KXP_BMP_TOPDOWN, kMaskPalette);
    ByteBuffer colours(image.width * 3);
    for (int y = 0; y < image.height; ++y) {
        ConvertRow(image, y, colours);
        const auto row = mask.Row(y);
        for (int x = 0; x < image.width; ++x) {
            if (hides(RGB(colours[3 * x + 2], colours[3 * x + 1], colours[3 * x]))) SetIndexAt(row, x, 1, 1);
        }
    }
    return mask;
}

OwnedBitmap MaskOutColour(const KXPBitmap& image, COLORREF key) {
    return MaskByColour(image, [key](COLORREF colour) { return colour == (key & RGB(255, 255, 255)); });
}
