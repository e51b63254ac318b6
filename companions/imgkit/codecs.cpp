#include "companions/imgkit/codecs.h"

void RequireSaneSize(int64_t width, int64_t height, int bitsPerPixel) {
    constexpr int64_t kMaxSide = 1'000'000;
    constexpr int64_t kMaxBytes = 384 << 20;  // an A3 sheet in full colour at the highest resolution fits
    if (width > kMaxSide || height > kMaxSide || DibStride(width, bitsPerPixel) * height > kMaxBytes) {
        throw Malformed("the picture is too large");
    }
}

std::vector<COLORREF> GreyPalette(int bitsPerPixel) {
    std::vector<COLORREF> palette(1 << bitsPerPixel);
    for (size_t i = 0; i < palette.size(); ++i) {
        const auto grey = static_cast<BYTE>(i * 255 / (palette.size() - 1));
        palette[i] = RGB(grey, grey, grey);
    }
    return palette;
}
