#include "companions/printdriver/picture.h"

#include <algorithm>

#include "companions/printdriver/dc_state.h"
#include "platform/win/gdi.h"

namespace {

constexpr uint8_t kHidden = 1;

constexpr int64_t kMaxPixels = 1 << 28;

std::vector<COLORREF> ReadPalette(HDC dc, const Dib& dib, const BITMAPINFOHEADER& header) {
    if (header.biBitCount > 8) return {};
    // A mask may come without a table.
    std::vector<COLORREF> palette(std::begin(kMaskPalette), std::end(kMaskPalette));
    palette.resize(1 << header.biBitCount);
    ByteReader in(dib.header);
    in.Take(header.biSize);
    for (COLORREF& colour : palette) {
        if (in.Left() == 0) break;
        if (dib.usage == DIB_PAL_COLORS) {
            colour = PlainColour(dc, PALETTEINDEX(in.U16()));
        } else {
            const auto entry = in.Get<RGBQUAD>();
            colour = RGB(entry.rgbRed, entry.rgbGreen, entry.rgbBlue);
        }
    }
    return palette;
}

OwnedBitmap DecodeByGdi(HDC dc, const Dib& dib, const BITMAPINFOHEADER& header) {
    const int width = header.biWidth, height = std::abs(header.biHeight);
    // With room for any table that the header may claim.
    ByteBuffer info(sizeof(BITMAPV5HEADER) + kMaxPaletteSize * sizeof(RGBQUAD));
    std::memcpy(info.data(), dib.header.data(), std::min(info.size(), dib.header.size()));
    std::memcpy(info.data(), &header, sizeof header);

    uint32_t* pixels = nullptr;
    const UniqueBitmap decoded = CreateRgbBitmap(width, height, &pixels);
    // Run lengths may skip pixels, which should look like paper.
    if (decoded) std::fill_n(pixels, width * height, RGB(255, 255, 255));
    if (!decoded || !SetDIBits(dc, decoded.get(), 0, height, dib.bits.data(),
                               reinterpret_cast<const BITMAPINFO*>(info.data()), dib.usage)) {
        throw Malformed("the system cannot decode the bitmap");
    }
    return CopyOfRgbPixels(pixels, width, height);
}

OwnedBitmap Resample(const KXPBitmap& old, const RECT& part, SIZE size, const Matrix& toOld) {
    OwnedBitmap fresh(size.cx, size.cy, old.bitsPerPixel, old.flags, PaletteOf(old));
    for (int y = 0; y < size.cy; ++y) {
        const auto row = fresh.Row(y);
        for (int x = 0; x < size.cx; ++x) {
            const Point at = toOld({x + 0.5, y + 0.5});
            const int oldX = std::clamp<double>(at.x, part.left, part.right - 1);
            const int oldY = std::clamp<double>(at.y, part.top, part.bottom - 1);
            CopyPixels(RowOf(old, oldY), oldX, row, x, 1, old.bitsPerPixel);
        }
    }
    return fresh;
}

}  // namespace

void Picture::Hide(int x, int y) {
    if (!mask) mask.emplace(image->width, image->height, 1, KXP_BMP_TOPDOWN, kMaskPalette);
    SetIndexAt(mask->Row(y), x, 1, kHidden);
}

void Picture::HideColour(COLORREF key) {
    mask = MaskOutColour(*image, key);
    // A key is mostly a glaring colour, and a reader that smooths the picture would let it seep in.
    for (int y = 0; y < image->height; ++y) {
        const Bytes hidden = mask->Row(y);
        const auto row = image.Row(y);
        for (int x = 1; x < image->width; ++x) {
            if (IndexAt(hidden, x, 1) == kHidden) CopyPixels(row, x - 1, row, x, 1, image->bitsPerPixel);
        }
    }
}

OwnedBitmap CopyOfRgbPixels(const uint32_t* pixels, int width, int height) {
    GdiFlush();
    OwnedBitmap image(width, height, 32, KXP_BMP_TOPDOWN);
    std::memcpy(image.Pixels().data(), pixels, image->dataSize);
    return image;
}

BITMAPINFOHEADER ReadHeader(const Dib& dib) {
    auto header = ByteReader(dib.header).Get<BITMAPINFOHEADER>();
    if (dib.rows > 0) header.biHeight = header.biHeight < 0 ? -dib.rows : dib.rows;
    const int64_t height = std::abs(int64_t{header.biHeight});
    if (header.biSize < sizeof header || header.biSize > sizeof(BITMAPV5HEADER) || header.biWidth <= 0 || height == 0 ||
        header.biWidth * height > kMaxPixels) {
        throw Malformed("the bitmap's header is not valid");
    }
    if (header.biCompression > BI_BITFIELDS) throw Malformed("the bitmap is compressed for a particular printer");
    const bool runLengths = header.biCompression == BI_RLE4 || header.biCompression == BI_RLE8;
    if (!runLengths && DibStride(header.biWidth, header.biBitCount) * height > dib.bits.size()) {
        throw Malformed("the bitmap's pixels end early");
    }
    header.biSizeImage = dib.bits.size();
    return header;
}

OwnedBitmap Decode(HDC dc, const Dib& dib) {
    const BITMAPINFOHEADER header = ReadHeader(dib);
    if (header.biCompression != BI_RGB) return DecodeByGdi(dc, dib, header);
    constexpr int kDepths[] = {1, 4, 8, 16, 24, 32};
    if (std::ranges::count(kDepths, header.biBitCount) == 0) throw Malformed("the bitmap's depth is not valid");
    OwnedBitmap image(header.biWidth, std::abs(header.biHeight), header.biBitCount,
                      header.biHeight < 0 ? KXP_BMP_TOPDOWN : 0, ReadPalette(dc, dib, header));
    std::memcpy(image.Pixels().data(), dib.bits.data(), image->dataSize);
    return image;
}

Picture Resample(const Picture& picture, const RECT& part, SIZE size, const Matrix& toOld) {
    Picture fresh{Resample(*picture.image, part, size, toOld)};
    if (picture.mask) fresh.mask = Resample(**picture.mask, part, size, toOld);
    return fresh;
}
