#include "companions/printdriver/picture.h"

#include <algorithm>
#include <map>

#include "companions/printdriver/dc_state.h"
#include "platform/win/bindings.h"
#include "platform/win/gdi.h"
#include "platform/win/scope.h"

namespace {

constexpr uint8_t kHidden = 1;

constexpr int64_t kMaxPixels = 1 << 28;

bool IsCoreHeader(const BITMAPINFOHEADER& header) {
    return header.biSize == sizeof(BITMAPCOREHEADER);
}

bool IsFile(const BITMAPINFOHEADER& header) {
    return header.biCompression == BI_JPEG || header.biCompression == BI_PNG;
}

// The older, shorter kind of header in the terms of the newer, whose size still tells them apart.
BITMAPINFOHEADER InfoHeaderOf(Bytes bytes) {
    ByteReader in(bytes);
    if (ByteReader(bytes).U32() != sizeof(BITMAPCOREHEADER)) return in.Get<BITMAPINFOHEADER>();
    const auto core = in.Get<BITMAPCOREHEADER>();
    return {.biSize = core.bcSize,
            .biWidth = core.bcWidth,
            .biHeight = core.bcHeight,
            .biPlanes = core.bcPlanes,
            .biBitCount = core.bcBitCount,
            .biCompression = BI_RGB};
}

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
        } else if (IsCoreHeader(header)) {
            const auto entry = in.Get<RGBTRIPLE>();
            colour = RGB(entry.rgbtRed, entry.rgbtGreen, entry.rgbtBlue);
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

const ImageKitLibrary& ImageKit() {
    static const ImageKitLibrary library(BesideModule(L"ImgKit.dll"));
    if (!library) throw Malformed("the image codec library is missing");
    return library;
}

// A JPEG or PNG file that stands in for the pixels, as some printers take them.
OwnedBitmap DecodeFile(const Dib& dib, const BITMAPINFOHEADER& header) {
    const ImageKitLibrary& kit = ImageKit();
    ImageHandle image = nullptr;
    kit.ImageOpen(header.biCompression == BI_JPEG ? IMAGE_JPEG : IMAGE_PNG, dib.bits.data(), dib.bits.size(), &image);
    if (!image) throw Malformed("the bitmap's picture cannot be decoded");
    const ScopeExit unload([&] { kit.ImageUnload(image); });
    const ImageHeader* decoded = kit.ImageGetHeader(image);
    const int width = header.biWidth, height = std::abs(header.biHeight);
    if (!decoded || decoded->width != width || decoded->height != height) {
        throw Malformed("the bitmap's picture is not of the size that its header says");
    }
    OwnedBitmap bitmap(width, height, 24, KXP_BMP_TOPDOWN);
    const ImageDest dest{0, 0, width, height, true, 24, bitmap->stride, bitmap.Pixels().data()};
    int32_t unused = 0;
    if (kit.ImageRead(image, &dest, &unused) != 0) throw Malformed("the bitmap's picture cannot be decoded");
    return bitmap;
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

OwnedBitmap CompactCopyOfRgbPixels(const uint32_t* pixels, int width, int height) {
    GdiFlush();
    constexpr uint32_t kColour = 0xFFFFFF;
    const std::span all(pixels, static_cast<size_t>(width) * height);
    // Neighbours mostly share their colour, and a lookup for each pixel would be slow.
    std::map<uint32_t, uint8_t> indices;
    uint32_t last = ~0u;
    for (const uint32_t pixel : all) {
        if ((pixel & kColour) == last || indices.contains(last = pixel & kColour)) continue;
        if (indices.size() == kMaxPaletteSize) return CopyOfRgbPixels(pixels, width, height);
        indices.emplace(last, 0);
    }
    std::vector<COLORREF> palette;
    for (auto& [pixel, index] : indices) {
        index = palette.size();
        palette.push_back(RGB(pixel >> 16 & 0xFF, pixel >> 8 & 0xFF, pixel & 0xFF));
    }
    OwnedBitmap image(width, height, 8, KXP_BMP_TOPDOWN, palette);
    for (int y = 0; y < height; ++y) {
        const auto row = image.Row(y);
        last = ~0u;
        uint8_t index = 0;
        for (int x = 0; x < width; ++x) {
            const uint32_t pixel = all[static_cast<size_t>(y) * width + x] & kColour;
            if (pixel != last) index = indices[last = pixel];
            row[x] = index;
        }
    }
    return image;
}

BITMAPINFOHEADER ReadHeader(const Dib& dib) {
    auto header = InfoHeaderOf(dib.header);
    if (dib.rows > 0) header.biHeight = header.biHeight < 0 ? -dib.rows : dib.rows;
    const int64_t height = std::abs(int64_t{header.biHeight});
    if ((header.biSize < sizeof header && !IsCoreHeader(header)) || header.biSize > sizeof(BITMAPV5HEADER) ||
        header.biWidth <= 0 || height == 0 || header.biWidth * height > kMaxPixels) {
        throw Malformed("the bitmap's header is not valid");
    }
    if (header.biCompression > BI_PNG) throw Malformed("the bitmap is compressed for a particular printer");
    if (IsFile(header) && header.biHeight < 0) throw Malformed("the bitmap's header is not valid");
    const bool packed = header.biCompression == BI_RLE4 || header.biCompression == BI_RLE8 || IsFile(header);
    if (!packed && DibStride(header.biWidth, header.biBitCount) * height > dib.bits.size()) {
        throw Malformed("the bitmap's pixels end early");
    }
    header.biSizeImage = dib.bits.size();
    return header;
}

bool IsDrawnDepth(WORD bitsPerPixel) {
    constexpr WORD kDepths[] = {1, 4, 8, 16, 24, 32};
    return std::ranges::count(kDepths, bitsPerPixel) > 0;
}

OwnedBitmap Decode(HDC dc, const Dib& dib) {
    const BITMAPINFOHEADER header = ReadHeader(dib);
    if (IsFile(header)) return DecodeFile(dib, header);
    if (header.biCompression != BI_RGB) return DecodeByGdi(dc, dib, header);
    if (!IsDrawnDepth(header.biBitCount)) throw Malformed("the bitmap's depth is not valid");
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
