// Figures thinner than a pixel. GDI fills only the pixels whose centres a shape covers, so such a figure breaks up or
// vanishes, while GDI gives any line at least a pixel: both plug-ins give it a line of one pixel. These judge a path's
// figures where the transform puts them, in device pixels, with the scan line fill's own lines for their curves.
#pragma once

#include <cmath>
#include <optional>
#include <span>
#include <vector>

#include "core/scanline.h"

// GDI draws a line of a width under this as one pixel.
constexpr double kWidestPixelLine = 1.5;

// Thinner than a pixel, beyond rounding.
constexpr bool IsThinnerThanPixel(double thickness) {
    return thickness < 1 - 1e-6;
}

// The test of a closed figure's area against its steps across and down, given its points one by one: a figure within a
// band of some width has at most half its perimeter times that width as its area, however it winds, and the perimeter
// is at most the sum of its steps. Most figures are far wider than a pixel, and this tells them apart without a root.
class AreaAgainstSteps {
public:
    void Add(Point point) {
        if (count_++ == 0) {
            first_ = point;
        } else {
            sums_.Side(last_, point);
        }
        last_ = point;
    }

    // Whether the figure, closed, is at least this wide by the test.
    bool IsAtLeast(double width) const {
        const Sums closed = Closed();
        return closed.steps > 0 && std::abs(closed.twiceArea) >= width * closed.steps;
    }

    // The same, clear of the rounding in which the sums of two figures whose points were worked out apart may differ.
    bool IsClearlyAtLeast(double width) const {
        const Sums closed = Closed();
        const double needed = width * closed.steps;
        return closed.steps > 0 && std::abs(closed.twiceArea) - needed > 1e-9 * (closed.products + needed) + 1e-9;
    }

private:
    struct Sums {
        void Side(Point from, Point to) {
            twiceArea += from.x * to.y - to.x * from.y;
            products += std::abs(from.x * to.y) + std::abs(to.x * from.y);
            steps += std::abs(to.x - from.x) + std::abs(to.y - from.y);
        }

        double twiceArea = 0;
        double products = 0;  // the size of what the area sums, for its rounding
        double steps = 0;
    };

    Sums Closed() const {
        Sums closed = sums_;
        if (count_ > 0) closed.Side(last_, first_);
        return closed;
    }

    size_t count_ = 0;
    Point first_{};
    Point last_{};
    Sums sums_;
};

// About how wide a closed figure of two points or more is, when that IsThinnerThanPixel: the shorter side of the
// rectangle with its area and its perimeter. That is the width of a band, bent or straight, and of a rectangle; zero
// for a figure without area. Nothing for a wider figure.
std::optional<double> HairlineThicknessOf(std::span<const PathVertex> figure);

// The line along the middle of a straight figure that is narrower than GDI's widest line of one pixel, in its points
// (control points count, as they lie within the hull of their curves): the points moved across, onto that line.
// Nothing for a bent or a wider figure.
std::optional<std::vector<Point>> MiddleLineOf(std::span<const PathVertex> figure);
