#include "demo/landscape.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Shares are whole numbers out of this, because there are a million pixels to mix.
constexpr int kWhole = 256;

struct Colour {
    int red, green, blue;
};

Colour Mix(Colour from, Colour to, int share) {
    const auto channel = [&](int a, int b) { return a + (b - a) * share / kWhole; };
    return {channel(from.red, to.red), channel(from.green, to.green), channel(from.blue, to.blue)};
}

// Places and sizes are fractions of the picture's height, except where they say otherwise.
constexpr Colour kSky[] = {{20, 22, 66}, {38, 34, 98}, {84, 50, 128}, {168, 72, 130}, {238, 122, 102}, {255, 190, 118}};
constexpr double kHorizon = 0.68;
constexpr Colour kSunlight{255, 226, 160};
constexpr Colour kSunDisc{255, 248, 224};
constexpr double kSunAcross = 0.70;  // of the width
constexpr double kSunDown = 0.585;
constexpr double kSunRadius = 0.052;
constexpr double kGlowRadius = 0.17;
constexpr double kMistDepth = 0.16;

struct Ridge {
    double level;
    double relief;
    Colour crest;
    Colour mist;
};

// From far to near.
constexpr Ridge kRidges[] = {
    {0.645, 0.085, {214, 116, 124}, {250, 170, 128}}, {0.705, 0.095, {160, 80, 128}, {224, 128, 126}},
    {0.775, 0.100, {104, 56, 120}, {174, 92, 130}},   {0.850, 0.100, {60, 40, 100}, {112, 64, 124}},
    {0.935, 0.085, {26, 24, 66}, {44, 34, 88}},
};

// Between -1 and 1, and always the same for the same number.
double Scatter(uint32_t number) {
    number = (number ^ number >> 15) * 0x2C1B3C6D;
    number = (number ^ number >> 12) * 0x297A2D39;
    return (number ^ number >> 15) / 2147483648.0 - 1;
}

// Straight slopes between random heights, with ever smaller ones laid over them.
double Roughness(double x, uint32_t seed) {
    constexpr int kOctaves = 7;
    double sum = 0, weight = 0.6;
    for (int octave = 0; octave < kOctaves; ++octave, x = x * 2.1 + 0.3, weight *= 0.47) {
        const uint32_t knot = static_cast<uint32_t>(x) + (seed * kOctaves + octave) * 1000;
        sum += weight * std::lerp(Scatter(knot), Scatter(knot + 1), x - std::floor(x));
    }
    return sum;
}

Colour SkyAt(double down) {
    const double place = std::min(down / kHorizon, 0.999) * (std::size(kSky) - 1);
    const int stop = place;
    return Mix(kSky[stop], kSky[stop + 1], (place - stop) * kWhole);
}

class Landscape {
public:
    Landscape(int width, int height)
        : sunX_(kSunAcross * width),
          sunY_(kSunDown * height),
          sunRadius_(kSunRadius * height),
          glowRadius_(kGlowRadius * height),
          mistDepth_(kMistDepth * height),
          crests_(width) {
        for (int y = 0; y < height; ++y) {
            sky_.push_back(SkyAt(1.0 * y / height));
        }
        for (const Ridge& ridge : kRidges) {
            levels_.push_back((ridge.level - ridge.relief / 2) * height);
        }
        for (int x = 0; x < width; ++x) {
            for (size_t i = 0; i < std::size(kRidges); ++i) {
                const double rise = kRidges[i].relief * Roughness((5.0 - 0.6 * i) * x / height, i + 1);
                crests_[x][i] = (kRidges[i].level + rise) * height * kWhole;
            }
        }
    }

    Colour At(int x, int y) const {
        const int squaredDistance = (x - sunX_) * (x - sunX_) + (y - sunY_) * (y - sunY_);
        const int glow = kWhole * glowRadius_ * glowRadius_ / (glowRadius_ * glowRadius_ + 2 * squaredDistance);
        const int inSun = (sunRadius_ * sunRadius_ - squaredDistance) * (kWhole / 4) / sunRadius_;
        Colour colour = Mix(Mix(sky_[y], kSunlight, glow), kSunDisc, std::clamp(inSun, 0, kWhole));
        for (size_t i = 0; i < std::size(kRidges); ++i) {
            const int depth = y * kWhole - crests_[x][i];
            if (depth <= 0) continue;
            const Colour slope =
                Mix(kRidges[i].crest, kRidges[i].mist, std::clamp((y - levels_[i]) * kWhole / mistDepth_, 0, kWhole));
            colour = Mix(colour, Mix(slope, kSunlight, glow / (2 + 2 * i)), std::min(depth, kWhole));
        }
        return colour;
    }

private:
    int sunX_;
    int sunY_;
    int sunRadius_;
    int glowRadius_;
    int mistDepth_;
    std::vector<int> levels_;                                  // by ridge: where its mist begins
    std::vector<Colour> sky_;                                  // by row
    std::vector<std::array<int, std::size(kRidges)>> crests_;  // by column, in shares of a pixel
};

}  // namespace

OwnedBitmap PaintLandscape(int width, int height) {
    const Landscape landscape(width, height);
    OwnedBitmap bitmap(width, height, 24);
    for (int y = 0; y < height; ++y) {
        auto out = bitmap.Row(y).begin();
        for (int x = 0; x < width; ++x) {
            const Colour colour = landscape.At(x, y);
            *out++ = colour.blue;
            *out++ = colour.green;
            *out++ = colour.red;
        }
    }
    return bitmap;
}
