#include "core/hairlines.h"

#include <algorithm>
#include <cmath>
#include <ranges>

namespace {

// The area of the closed figure, and its perimeter.
template <class Points>
std::pair<double, double> AreaAndPerimeter(const Points& figure) {
    double twiceArea = 0;
    double perimeter = 0;
    const size_t count = std::ranges::size(figure);
    for (size_t i = 0; i < count; ++i) {
        const Point from = figure[i];
        const Point to = figure[(i + 1) % count];
        twiceArea += from.x * to.y - to.x * from.y;
        perimeter += std::hypot(to.x - from.x, to.y - from.y);
    }
    return {std::abs(twiceArea) / 2, perimeter};
}

template <class Points>
bool IsAtLeast(const Points& figure, double width) {
    AreaAgainstSteps test;
    for (const Point point : figure) {
        test.Add(point);
    }
    return test.IsAtLeast(width);
}

template <class Points>
std::optional<double> ThicknessIfThin(const Points& figure) {
    if (IsAtLeast(figure, 1)) return std::nullopt;
    const auto [area, perimeter] = AreaAndPerimeter(figure);
    const double thickness = (perimeter - std::sqrt(std::max(0.0, perimeter * perimeter - 16 * area))) / 4;
    return IsThinnerThanPixel(thickness) ? std::optional(thickness) : std::nullopt;
}

}  // namespace

std::optional<double> HairlineThicknessOf(std::span<const PathVertex> figure) {
    if (figure.size() < 2) return std::nullopt;
    if (std::ranges::any_of(figure, &PathVertex::control)) return ThicknessIfThin(Flattened(figure));
    return ThicknessIfThin(figure | std::views::transform(&PathVertex::at));
}

std::optional<std::vector<Point>> MiddleLineOf(std::span<const PathVertex> figure) {
    if (IsAtLeast(figure | std::views::transform(&PathVertex::at), kWidestPixelLine)) return std::nullopt;
    Point centre{};
    for (const PathVertex& vertex : figure) {
        centre = {centre.x + vertex.at.x / figure.size(), centre.y + vertex.at.y / figure.size()};
    }
    double xx = 0, yy = 0, xy = 0;
    for (const PathVertex& vertex : figure) {
        const Point from = vertex.at - centre;
        xx += from.x * from.x;
        yy += from.y * from.y;
        xy += from.x * from.y;
    }
    // Across the direction in which the points spread most.
    const double angle = std::atan2(2 * xy, xx - yy) / 2;
    const Point across{-std::sin(angle), std::cos(angle)};
    const auto offset = [&](const PathVertex& vertex) {
        const Point from = vertex.at - centre;
        return from.x * across.x + from.y * across.y;
    };
    const auto [low, high] = std::ranges::minmax(figure | std::views::transform(offset));
    if (high - low >= kWidestPixelLine) return std::nullopt;
    std::vector<Point> line;
    for (const PathVertex& vertex : figure) {
        line.push_back(vertex.at - across * (offset(vertex) - (low + high) / 2));
    }
    return line;
}
