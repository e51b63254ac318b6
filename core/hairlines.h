// Figures thinner than a pixel. GDI fills only the pixels whose centres a shape covers, so such a figure breaks up or
// vanishes, while GDI gives any line at least a pixel: both plug-ins give it a line of one pixel. These judge a path's
// figures where the transform puts them, in device pixels, with the scan line fill's own lines for their curves.
#pragma once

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

// About how wide a closed figure of two points or more is, when that IsThinnerThanPixel: the shorter side of the
// rectangle with its area and its perimeter. That is the width of a band, bent or straight, and of a rectangle; zero
// for a figure without area. Nothing for a wider figure.
std::optional<double> HairlineThicknessOf(std::span<const PathVertex> figure);

// The line along the middle of a straight figure that is narrower than GDI's widest line of one pixel, in its points
// (control points count, as they lie within the hull of their curves): the points moved across, onto that line.
// Nothing for a bent or a wider figure.
std::optional<std::vector<Point>> MiddleLineOf(std::span<const PathVertex> figure);
