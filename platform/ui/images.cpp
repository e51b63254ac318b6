#include "platform/ui/images.h"

#include <span>

#include "platform/ui/layout/geometry.h"
#include "platform/win/library.h"

namespace {

constexpr uint32_t kMagenta = 0xFF00FF;
constexpr uint32_t kOpaque = 0xFF000000;

uint32_t Channel(uint32_t pixel, int shift) {
    return pixel >> shift & 0xFF;
}

uint32_t Premultiplied(uint32_t pixel) {
    const uint32_t alpha = Channel(pixel, 24);
    const auto scaled = [&](int shift) { return Channel(pixel, shift) * alpha / 255 << shift; };
    return alpha << 24 | scaled(16) | scaled(8) | scaled(0);
}

uint32_t Greyed(uint32_t pixel) {
    const uint32_t grey = (Channel(pixel, 16) * 3 + Channel(pixel, 8) * 6 + Channel(pixel, 0)) / 10;
    return Channel(pixel, 24) * 2 / 5 << 24 | grey * 0x010101;
}

UniqueBitmap LoadBitmapFrom(HINSTANCE module, const wchar_t* name, UINT flags) {
    return UniqueBitmap(
        static_cast<HBITMAP>(LoadImageW(module, name, IMAGE_BITMAP, 0, 0, flags | LR_CREATEDIBSECTION)));
}

}  // namespace

ImageStrip ImageStrip::FromResource(UINT id) {
    return ImageStrip(LoadBitmapFrom(ThisModule(), MAKEINTRESOURCEW(id), 0));
}

ImageStrip ImageStrip::FromFile(const std::wstring& path) {
    return ImageStrip(LoadBitmapFrom(nullptr, path.c_str(), LR_LOADFROMFILE));
}

ImageStrip::ImageStrip(UniqueBitmap source) {
    BITMAP shape{};
    if (!source || !GetObjectW(source.get(), sizeof shape, &shape)) return;
    uint32_t* bits = nullptr;
    pixels_ = CreateRgbBitmap(shape.bmWidth, shape.bmHeight * 2, &bits);
    BITMAPINFO format{.bmiHeader = {sizeof(BITMAPINFOHEADER), shape.bmWidth, -shape.bmHeight, 1, 32, BI_RGB}};
    if (!pixels_ || !GetDIBits(WindowDC(), source.get(), 0, shape.bmHeight, bits, &format, DIB_RGB_COLORS)) return;

    const std::span images(bits, shape.bmWidth * shape.bmHeight);
    const bool hasAlpha = std::ranges::any_of(images, [](uint32_t pixel) { return pixel & kOpaque; });
    for (uint32_t& pixel : images) {
        if (!hasAlpha && pixel != kMagenta) pixel |= kOpaque;
        (&pixel)[images.size()] = Premultiplied(Greyed(pixel));
        pixel = Premultiplied(pixel);
    }
    side_ = shape.bmHeight;
    count_ = shape.bmWidth / side_;
}

void ImageStrip::Draw(HDC dc, const RECT& within, int index, bool enabled) const {
    const LONG side = std::min({LONG{side_}, Width(within), Height(within)});
    const RECT target = Centred(within, {side, side});
    AlphaBlend(dc, target.left, target.top, side, side, BitmapDC(pixels_.get()), index * side_, enabled ? 0 : side_,
               side_, side_, {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA});
}
