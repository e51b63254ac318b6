#include "gdiraster/drawing/dib.h"

#include <algorithm>

#include "platform/win/gdi.h"

namespace {

constexpr LONG kPixelsPerMetre = 23622;  // 600 dpi

// A BITMAPINFO with room for any palette. Every index has an entry; those that the bitmap lacks are black.
struct DibInfo {
    DibInfo(const KXPBitmap& bitmap, LONG rows)
        : header{.biSize = sizeof header,
                 .biWidth = bitmap.width,
                 .biHeight = bitmap.flags & KXP_BMP_TOPDOWN ? -rows : rows,
                 .biPlanes = 1,
                 .biBitCount = bitmap.bitsPerPixel,
                 .biCompression = BI_RGB,
                 .biSizeImage = static_cast<DWORD>(bitmap.stride * rows),
                 .biXPelsPerMeter = kPixelsPerMetre,
                 .biYPelsPerMeter = kPixelsPerMetre,
                 .biClrUsed = bitmap.bitsPerPixel <= 8 ? 1u << bitmap.bitsPerPixel : 0} {
        std::ranges::transform(PaletteOf(bitmap), colours, [](COLORREF colour) {
            return RGBQUAD{GetBValue(colour), GetGValue(colour), GetRValue(colour)};
        });
    }

    const BITMAPINFO* get() const { return reinterpret_cast<const BITMAPINFO*>(this); }
    Bytes Used() const { return BytesAt(this, sizeof header + header.biClrUsed * sizeof(RGBQUAD)); }

    BITMAPINFOHEADER header;
    RGBQUAD colours[kMaxPaletteSize]{};
};

std::optional<OwnedBitmap> CopyForGdi(const KXPBitmap& bitmap) {
    if (bitmap.bitsPerPixel == 16) return ConvertTo24(bitmap);
    if (bitmap.stride == DibStride(bitmap.width, bitmap.bitsPerPixel)) return std::nullopt;
    OwnedBitmap padded(bitmap.width, bitmap.height, bitmap.bitsPerPixel, 0, PaletteOf(bitmap));
    for (int y = 0; y < bitmap.height; ++y) {
        std::ranges::copy(RowOf(bitmap, y), padded.Row(y).begin());
    }
    return padded;
}

}  // namespace

Dib::Dib(const KXPBitmap& bitmap) : owned_(CopyForGdi(bitmap)), bitmap_(owned_ ? **owned_ : bitmap) {}

Dib::Dib(OwnedBitmap bitmap) : owned_(std::move(bitmap)), bitmap_(**owned_) {}

void Dib::Stretch(HDC dc, const KXPBltPos& position, DWORD operation) const {
    // Devices disagree on where a source rectangle's y counts from, so GDI is shown the wanted rows only.
    const auto& [dst, src] = position;
    const Bytes firstRow = RowOf(bitmap_, bitmap_.flags & KXP_BMP_TOPDOWN ? src.top : src.bottom - 1);
    const ScopedSetting mode(SetStretchBltMode, dc, COLORONCOLOR);
    StretchDIBits(dc, dst.left, dst.top, Width(dst), Height(dst), src.left, 0, Width(src), Height(src), firstRow.data(),
                  DibInfo(bitmap_, Height(src)).get(), DIB_RGB_COLORS, operation);
}

UniqueBrush Dib::CreateBrush() const {
    return UniqueBrush(CreateDIBPatternBrushPt(Packed().data(), DIB_RGB_COLORS));
}

ByteBuffer Dib::Packed() const {
    const DibInfo info(bitmap_, bitmap_.height);
    ByteWriter packed;
    packed.Append(info.Used());
    packed.Append(PixelsOf(bitmap_).first(info.header.biSizeImage));
    return packed.Finish();
}
