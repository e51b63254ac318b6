#include "companions/vectorraster/resampler.h"

#include <algorithm>
#include <cstring>

#include "platform/win/gdi.h"

namespace {

// Source positions are counted in these parts of a pixel.
constexpr int64_t kParts = 1024;

// The most pixels that the step between two source pixels is spread over.
constexpr int kSoftestEdge = 4;

void ExpandBits(Bytes row, Pixel zero, Pixel one, std::span<Pixel> out) {
    const Pixel colours[] = {zero, one};
    const size_t wholeBytes = out.size() / 8;
    Pixel* to = out.data();
    for (const uint8_t byte : row.first(wholeBytes)) {
#pragma GCC unroll 8
        for (int bit = 7; bit >= 0; --bit) {
            *to++ = colours[byte >> bit & 1];
        }
    }
    for (size_t x = wholeBytes * 8; x < out.size(); ++x) {
        out[x] = colours[IndexAt(row, x, 1)];
    }
}

}  // namespace

PixelSource PixelSource::Picture(const KXPBitmap& bitmap, std::optional<COLORREF> key) {
    PixelSource source(bitmap);
    if (key) source.key_ = PixelOf(*key);
    source.palette_.fill(kOpaque);
    std::ranges::transform(PaletteOf(bitmap), source.palette_.begin(), PixelOf);
    std::ranges::replace(source.palette_, source.key_, kTransparent);
    return source;
}

PixelSource PixelSource::Mask(const KXPBitmap& bitmap) {
    PixelSource source(bitmap);
    source.palette_[0] = kOpaque;
    std::ranges::transform(PaletteOf(bitmap), source.palette_.begin(),
                           [](COLORREF colour) { return GetGValue(colour) < 128 ? kOpaque : kTransparent; });
    return source;
}

PixelSource PixelSource::Through(const KXPBitmap& mask) const {
    PixelSource source = *this;
    source.mask_ = std::make_shared<PixelSource>(Mask(mask));
    return source;
}

bool PixelSource::RowsAreEqual(int a, int b) const {
    const Bytes row = RowOf(bitmap_, a);
    return std::memcmp(row.data(), RowOf(bitmap_, b).data(), row.size()) == 0 && (!mask_ || mask_->RowsAreEqual(a, b));
}

void PixelSource::HideMasked(int y, std::span<Pixel> row) const {
    const Bytes bits = RowOf(mask_->bitmap_, y);
    const bool hides[] = {mask_->palette_[0] == kTransparent, mask_->palette_[1] == kTransparent};
    for (size_t x = 0; x < row.size(); ++x) {
        const uint8_t byte = bits[x / 8];
        if ((byte == 0x00 || byte == 0xFF) && !hides[byte & 1]) {
            x |= 7;  // all eight show
        } else if (hides[IndexAt(bits, x, 1)]) {
            row[x] = kTransparent;
        }
    }
}

void PixelSource::ReadRow(int y, std::span<Pixel> out) const {
    const Bytes row = RowOf(bitmap_, y);
    if (bitmap_.bitsPerPixel == 1) {
        ExpandBits(row, palette_[0], palette_[1], out);
    } else if (bitmap_.bitsPerPixel == 8) {
        std::ranges::transform(row, out.begin(), [this](uint8_t index) { return palette_[index]; });
    } else if (bitmap_.bitsPerPixel == 4) {
        for (size_t x = 0; x < out.size(); ++x) {
            out[x] = palette_[IndexAt(row, x, 4)];
        }
    } else {
        ConvertRow(bitmap_, y, {reinterpret_cast<uint8_t*>(out.data()), out.size_bytes()}, sizeof(Pixel));
        for (const Pixel key = key_; Pixel & pixel : out) {
            pixel = (pixel | kOpaque) == key ? kTransparent : pixel | kOpaque;
        }
    }
    if (mask_) HideMasked(y, out);
}

Resampler::Resampler(const PixelSource& source, const Stretch& across, const Stretch& down, const RECT& window)
    : source_(source), down_(down), sourceRow_(source.Bitmap().width), sums_(Width(window)) {
    for (int x = window.left; x < window.right; ++x) {
        AddTaps(across, x, columnTaps_);
    }
    for (NarrowedRow& row : recent_) {
        row.pixels.resize(Width(window));
    }
}

void Resampler::AddTaps(const Stretch& stretch, int position, std::vector<Tap>& taps) const {
    const int64_t sourceLength = (stretch.sourceEnd - stretch.sourceBegin) * kParts;
    const int64_t length = stretch.end - stretch.begin;
    const int64_t place = stretch.mirrored ? stretch.end - 1 - position : position - stretch.begin;
    const int64_t step = sourceLength / length;
    const int softness = source_.Bitmap().bitsPerPixel == 1 ? 1 : kSoftestEdge;
    const int64_t reach = std::max({step, std::min(kParts, step * softness), int64_t{2}}) / 2;
    const int64_t centre = sourceLength * (2 * place + 1) / (2 * length);
    const int64_t from = std::max<int64_t>(centre - reach, 0);
    const int64_t to = std::min(centre + reach, sourceLength);

    // Rounding the running total makes the weights add up exactly, and leaves at most kWhole taps.
    uint32_t given = 0;
    for (int64_t index = from / kParts; given < PixelSum::kWhole; ++index) {
        const int64_t covered = std::min((index + 1) * kParts, to) - from;
        const auto total = static_cast<uint32_t>((covered * PixelSum::kWhole + (to - from) / 2) / (to - from));
        if (total > given) taps.push_back({stretch.sourceBegin + static_cast<int>(index), total - given});
        given = total;
    }
}

const std::vector<Pixel>& Resampler::Narrowed(int y) {
    auto& [newer, older] = recent_;
    if (older.y == y) return older.pixels;
    // Masks and scans repeat their rows a lot.
    if (newer.y == y || (newer.y >= 0 && source_.RowsAreEqual(newer.y, y))) return newer.pixels;

    std::swap(newer, older);
    newer.y = y;
    source_.ReadRow(y, sourceRow_);
    const Pixel* row = sourceRow_.data();
    const Tap* tap = columnTaps_.data();
    for (Pixel& pixel : newer.pixels) {
        PixelSum sum;
        for (uint32_t given = 0; given < PixelSum::kWhole; given += tap++->weight) {
            sum.Add(row[tap->index], tap->weight);
        }
        pixel = sum.Mean();
    }
    return newer.pixels;
}

void Resampler::ReadRow(int y, Pixel* out) {
    rowTaps_.clear();
    AddTaps(down_, y, rowTaps_);
    std::ranges::fill(sums_, PixelSum{});
    for (const auto [index, weight] : rowTaps_) {
        const Pixel* row = Narrowed(index).data();
        for (PixelSum& sum : sums_) {
            sum.Add(*row++, weight);
        }
    }
    std::ranges::transform(sums_, out, &PixelSum::Mean);
}
