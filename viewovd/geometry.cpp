#include "viewovd/geometry.h"

#include <algorithm>
#include <array>

bool ConvertCoordinates(Conversion conversion, const KXPPageInfo& page, const int dpi[2], int zoom,
                        std::initializer_list<int> values, int* out) {
    // For x and y, in a hundred inches of the page.
    const uint32_t percent = zoom;
    const std::array<uint32_t, 2> pixels{dpi[0] * percent, dpi[1] * percent};
    const std::array<uint32_t, 2> units{page.dpiX * 100u, page.dpiY * 100u};
    if (std::ranges::count(pixels, 0u) || std::ranges::count(units, 0u)) return false;

    const auto& from = conversion == Conversion::ToDevice ? units : pixels;
    const auto& to = conversion == Conversion::ToDevice ? pixels : units;
    for (size_t i = 0; const uint32_t value : values) {
        out[i] = value * to[i % 2] / from[i % 2];
        ++i;
    }
    return true;
}
