// Pixels as Cairo keeps them, 0xAARRGGBB with the colour multiplied by the alpha, and their arithmetic.
#pragma once

#include <windows.h>

#include <cstdint>

using Pixel = uint32_t;

constexpr Pixel kOpaque = 0xFF000000;
constexpr Pixel kTransparent = 0;

constexpr Pixel PixelOf(COLORREF colour) {
    return kOpaque | (colour & 0xFF) << 16 | (colour & 0xFF00) | (colour >> 16 & 0xFF);
}

// A weighted mean of pixels, with two channels in each word. The weights must add up to kWhole.
class PixelSum {
public:
    static constexpr uint32_t kWhole = 256;

    void Add(Pixel pixel, uint32_t weight) {
        redBlue_ += (pixel & kLanes) * weight;
        alphaGreen_ += (pixel >> 8 & kLanes) * weight;
    }

    Pixel Mean() const { return (redBlue_ >> 8 & kLanes) | (alphaGreen_ & ~kLanes); }

private:
    static constexpr uint32_t kLanes = 0x00FF00FF;
    static constexpr uint32_t kHalves = 0x00800080;

    uint32_t redBlue_ = kHalves;
    uint32_t alphaGreen_ = kHalves;
};

inline Pixel Blend(Pixel below, Pixel above, uint8_t coverage) {
    const uint32_t weight = coverage + (coverage >> 7);
    PixelSum sum;
    sum.Add(above, weight);
    sum.Add(below, PixelSum::kWhole - weight);
    return sum.Mean();
}
