#include "core/pattern.h"

#include <array>
#include <cmath>

namespace {

constexpr int kChannels = 3;
// Above this, a box gives way to a period rounded to whole pixels.
constexpr int64_t kMostBoxPixels = 1 << 22;
// Beyond this, patterns are not averaged: their sums would take too much memory.
constexpr int64_t kMostAveragedPixels = 1 << 20;

int64_t FloorDiv(int64_t a, int64_t b) {
    return a / b - (a % b != 0 && (a < 0) != (b < 0));
}

// The pattern's units under each pixel of a span, counted from the pattern's origin: from, up to.
std::vector<std::pair<int64_t, int64_t>> UnitsUnder(LONG from, LONG to, double scale, double offset, LONG origin,
                                                    bool averaged) {
    std::vector<std::pair<int64_t, int64_t>> units;
    for (LONG pixel = from; pixel < to; ++pixel) {
        const double begin = (pixel - offset) / scale - origin;
        const double end = (pixel + 1 - offset) / scale - origin;
        const int64_t first = std::llround(begin);
        const int64_t last = std::llround(end);
        if (averaged && first < last) {
            units.emplace_back(first, last);
        } else {
            const int64_t centre = std::floor((begin + end) / 2);
            units.emplace_back(centre, centre + 1);
        }
    }
    return units;
}

// A whole number of pixels, when the length is one.
std::optional<LONG> WholePixels(double length) {
    const double whole = std::round(length);
    return whole >= 1 && std::abs(length - whole) < 1e-6 ? std::optional(static_cast<LONG>(whole)) : std::nullopt;
}

// Sums of the pattern's channels over any box of the plane that it tiles.
class TiledSums {
public:
    explicit TiledSums(const KXPBitmap& pattern)
        : width_(pattern.width), height_(pattern.height), sums_(size_t(width_ + 1) * (height_ + 1)) {
        ByteBuffer row(size_t(width_) * kChannels);
        for (int y = 0; y < height_; ++y) {
            ConvertRow(pattern, y, row);
            std::array<int64_t, kChannels> across{};
            for (int x = 0; x < width_; ++x) {
                for (int c = 0; c < kChannels; ++c) {
                    across[c] += row[x * kChannels + c];
                    At(x + 1, y + 1)[c] = At(x + 1, y)[c] + across[c];
                }
            }
        }
    }

    std::array<int64_t, kChannels> Over(int64_t left, int64_t top, int64_t right, int64_t bottom) const {
        std::array<int64_t, kChannels> sum;
        const auto a = Before(right, bottom), b = Before(left, bottom), c = Before(right, top), d = Before(left, top);
        for (int i = 0; i < kChannels; ++i) {
            sum[i] = a[i] - b[i] - c[i] + d[i];
        }
        return sum;
    }

private:
    std::array<int64_t, kChannels>& At(int x, int y) { return sums_[size_t(y) * (width_ + 1) + x]; }
    const std::array<int64_t, kChannels>& At(int x, int y) const { return sums_[size_t(y) * (width_ + 1) + x]; }

    // Over the quarter of the plane left of x and above y, taken from zero: whole tiles, whole rows and columns of
    // tiles, and a part of one.
    std::array<int64_t, kChannels> Before(int64_t x, int64_t y) const {
        const int64_t tilesAcross = FloorDiv(x, width_), tilesDown = FloorDiv(y, height_);
        const int restX = x - tilesAcross * width_, restY = y - tilesDown * height_;
        std::array<int64_t, kChannels> sum;
        for (int c = 0; c < kChannels; ++c) {
            sum[c] = tilesAcross * tilesDown * At(width_, height_)[c] + tilesAcross * At(width_, restY)[c] +
                     tilesDown * At(restX, height_)[c] + At(restX, restY)[c];
        }
        return sum;
    }

    int width_;
    int height_;
    std::vector<std::array<int64_t, kChannels>> sums_;
};

}  // namespace

std::optional<DevicePattern> PatternOnDevice(const KXPBitmap& pattern, POINT origin, const PageToDevice& mapping,
                                             const RECT* box, bool averaged, SIZE least) {
    if (!IsWellFormed(pattern) || (box && (box->left >= box->right || box->top >= box->bottom))) return std::nullopt;
    const auto [scaleX, scaleY, offsetX, offsetY] = mapping;
    const POINT corner{std::lround(origin.x * scaleX + offsetX), std::lround(origin.y * scaleY + offsetY)};
    const auto across = WholePixels(pattern.width * scaleX);
    const auto down = WholePixels(pattern.height * scaleY);
    const auto periods = [](LONG period, LONG least) {
        return (std::max(least, period) + period - 1) / period * period;
    };
    RECT area{};
    if (across && down) {
        area = {corner.x, corner.y, corner.x + periods(*across, least.cx), corner.y + periods(*down, least.cy)};
    } else if (box && int64_t{box->right - box->left} * (box->bottom - box->top) <= kMostBoxPixels) {
        area = *box;
    } else {
        const LONG width = std::max(1L, std::lround(pattern.width * scaleX));
        const LONG height = std::max(1L, std::lround(pattern.height * scaleY));
        area = {corner.x, corner.y, corner.x + width, corner.y + height};
    }
    averaged = averaged && int64_t{pattern.width} * pattern.height <= kMostAveragedPixels;

    const auto columns = UnitsUnder(area.left, area.right, scaleX, offsetX, origin.x, averaged);
    const auto rows = UnitsUnder(area.top, area.bottom, scaleY, offsetY, origin.y, averaged);
    if (!averaged) {
        const uint8_t flags = pattern.flags & KXP_BMP_565;
        OwnedBitmap pixels(columns.size(), rows.size(), pattern.bitsPerPixel, flags, PaletteOf(pattern));
        for (size_t y = 0; y < rows.size(); ++y) {
            const Bytes row = RowOf(pattern, rows[y].first - FloorDiv(rows[y].first, pattern.height) * pattern.height);
            for (size_t x = 0; x < columns.size(); ++x) {
                const int64_t from = columns[x].first - FloorDiv(columns[x].first, pattern.width) * pattern.width;
                CopyPixels(row, from, pixels.Row(y), x, 1, pattern.bitsPerPixel);
            }
        }
        return DevicePattern{std::move(pixels), {area.left, area.top}};
    }
    OwnedBitmap pixels(columns.size(), rows.size(), 24);
    const TiledSums sums(pattern);
    for (size_t y = 0; y < rows.size(); ++y) {
        uint8_t* out = pixels.Row(y).data();
        const auto [top, bottom] = rows[y];
        for (const auto& [left, right] : columns) {
            const int64_t count = (right - left) * (bottom - top);
            for (const int64_t sum : sums.Over(left, top, right, bottom)) {
                *out++ = (sum + count / 2) / count;
            }
        }
    }
    return DevicePattern{std::move(pixels), {area.left, area.top}};
}
