#include "companions/vectorraster/shape.h"

#include <algorithm>
#include <cmath>

#include "core/hairlines.h"
#include "core/path.h"
#include "platform/win/gdi.h"

namespace {

// For huge shapes, how far the lines that replace a curve may stray grows with their size, which bounds their number.
constexpr double kToleranceOfSize = 1.0 / 20'000;

// A rectangle thinner than a pixel and at least this long is a rule rather than part of a letter or a picture.
constexpr double kShortestRule = 12;

double Limit(double value) {
    return std::clamp(value, -kFarthest, kFarthest);
}

bool IsHairline(const Box& box) {
    const double width = std::abs(box.to.x - box.from.x);
    const double height = std::abs(box.to.y - box.from.y);
    return std::min(width, height) < 1 && std::max(width, height) >= kShortestRule;
}

double SnapCentre(double centre, LONG lineWidth) {
    const double half = lineWidth / 2.0;
    return RoundPixel(centre - half) + half;
}

}  // namespace

LONG RoundPixel(double value) {
    // Halves always go up, so that equal lengths come out equal wherever they lie.
    return std::lrint(Limit(value) * 2 + 0.5) >> 1;
}

std::pair<LONG, LONG> SnapSpan(double from, double to) {
    const LONG low = RoundPixel(std::min(from, to));
    const LONG high = RoundPixel(std::max(from, to));
    if (low < high || from == to) return {low, high};
    return (from + to) / 2 < low ? std::pair{low - 1, low} : std::pair{low, low + 1};
}

RECT SnapBox(const Box& box) {
    const auto [left, right] = SnapSpan(box.from.x, box.to.x);
    const auto [top, bottom] = SnapSpan(box.from.y, box.to.y);
    return {left, top, right, bottom};
}

void Shape::MoveTo(Point point) {
    figures_.push_back({{point, false}});
}

void Shape::LineTo(Point point) {
    figures_.back().push_back({point, false});
}

void Shape::CurveTo(Point first, Point second, Point end) {
    figures_.back().insert(figures_.back().end(), {{first, true}, {second, true}, {end, false}});
}

bool Shape::IsRectilinear(const PathFigure& figure) {
    Point last = figure.back().at;
    return std::ranges::all_of(figure, [&](const PathVertex& vertex) {
        const Point from = std::exchange(last, vertex.at);
        return !vertex.control && (from.x == vertex.at.x || from.y == vertex.at.y);
    });
}

std::optional<Box> Shape::RectangleOf(const PathFigure& figure) {
    // A figure may name its first point again at its end.
    const bool returns = figure.size() == 5 && figure[4].at == figure[0].at;
    if ((figure.size() != 4 && !returns) || !IsRectilinear(figure)) return std::nullopt;
    const Box box{figure[0].at, figure[2].at};
    if (box.from.x == box.to.x || box.from.y == box.to.y || figure[1].at == figure[3].at) return std::nullopt;
    return box;
}

void Shape::SnapRectangles() {
    // The bands of a region touch. Gaps would open between them if only the thin ones moved.
    const auto isRectangle = [](const PathFigure& figure) { return RectangleOf(figure).has_value(); };
    const auto isRule = [](const PathFigure& figure) { return IsHairline(*RectangleOf(figure)); };
    const bool all =
        figures_.size() == 1 || (std::ranges::all_of(figures_, isRectangle) && std::ranges::any_of(figures_, isRule));
    for (PathFigure& figure : figures_) {
        const auto box = RectangleOf(figure);
        if (!box || (!all && !IsHairline(*box))) continue;
        const RECT pixels = SnapBox(*box);
        const Point corner{std::min(box->from.x, box->to.x), std::min(box->from.y, box->to.y)};
        for (PathVertex& vertex : figure) {
            vertex.at.x = vertex.at.x == corner.x ? pixels.left : pixels.right;
            vertex.at.y = vertex.at.y == corner.y ? pixels.top : pixels.bottom;
        }
    }
}

void Shape::SnapForLine(SIZE lineWidth) {
    for (PathFigure& figure : figures_) {
        if (!IsRectilinear(figure)) continue;
        for (PathVertex& vertex : figure) {
            vertex.at = {SnapCentre(vertex.at.x, lineWidth.cx), SnapCentre(vertex.at.y, lineWidth.cy)};
        }
    }
}

std::vector<std::pair<Shape, double>> Shape::Hairlines() const {
    std::vector<std::pair<Shape, double>> hairlines;
    for (const PathFigure& figure : figures_) {
        const auto width = HairlineThicknessOf(figure);
        if (!width) continue;
        Shape outline;
        outline.figures_.push_back(figure);
        hairlines.emplace_back(std::move(outline), 1 - *width);
    }
    return hairlines;
}

std::optional<Box> Shape::Extent() const {
    if (figures_.empty()) return std::nullopt;
    Box box{figures_[0][0].at, figures_[0][0].at};
    for (const PathFigure& figure : figures_) {
        for (const auto& [at, control] : figure) {
            box.from = {std::min(box.from.x, at.x), std::min(box.from.y, at.y)};
            box.to = {std::max(box.to.x, at.x), std::max(box.to.y, at.y)};
        }
    }
    return box;
}

RECT Shape::Bounds(double margin) const {
    const auto box = Extent();
    if (!box) return {};
    margin += 0.5;
    return {RoundPixel(box->from.x - margin), RoundPixel(box->from.y - margin), RoundPixel(box->to.x + margin),
            RoundPixel(box->to.y + margin)};
}

std::optional<RECT> Shape::AsRectangle() const {
    const auto box = figures_.size() == 1 ? RectangleOf(figures_[0]) : std::nullopt;
    return box ? std::optional(SnapBox(*box)) : std::nullopt;
}

void Shape::Trace(cairo_t* cairo, double margin) const {
    const RECT bounds = Bounds(margin);
    cairo_set_tolerance(cairo, std::max(kCurveTolerance, std::max(Width(bounds), Height(bounds)) * kToleranceOfSize));
    cairo_new_path(cairo);
    for (const PathFigure& figure : figures_) {
        const auto x = [&](size_t i) { return Limit(figure[i].at.x); };
        const auto y = [&](size_t i) { return Limit(figure[i].at.y); };
        cairo_move_to(cairo, x(0), y(0));
        for (size_t i = 1; i < figure.size(); ++i) {
            if (figure[i].control) {
                cairo_curve_to(cairo, x(i), y(i), x(i + 1), y(i + 1), x(i + 2), y(i + 2));
                i += 2;
            } else {
                cairo_line_to(cairo, x(i), y(i));
            }
        }
        cairo_close_path(cairo);
    }
}
