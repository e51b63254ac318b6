#include "core/hairlines.h"

#include <algorithm>
#include <cmath>
#include <ranges>

namespace {

template <class Points>
double ThicknessOfPoints(const Points& figure) {
    double twiceArea = 0;
    double perimeter = 0;
    const size_t count = std::ranges::size(figure);
    for (size_t i = 0; i < count; ++i) {
        const Point from = figure[i];
        const Point to = figure[(i + 1) % count];
        twiceArea += from.x * to.y - to.x * from.y;
        perimeter += std::hypot(to.x - from.x, to.y - from.y);
    }
    const double area = std::abs(twiceArea) / 2;
    return (perimeter - std::sqrt(std::max(0.0, perimeter * perimeter - 16 * area))) / 4;
}

}  // namespace

double ThicknessOf(std::span<const PathVertex> figure) {
    if (std::ranges::any_of(figure, &PathVertex::control)) return ThicknessOfPoints(Flattened(figure));
    return ThicknessOfPoints(figure | std::views::transform(&PathVertex::at));
}

std::optional<std::vector<Point>> MiddleLineOf(std::span<const PathVertex> figure) {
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
