#include "companions/printdriver/outline.h"

#include <algorithm>

namespace {

constexpr double kCoordinateLimit = 1 << 26;
constexpr double kUnseenAngle = 1e-3;
constexpr double kUnseenStretch = 0.02;
constexpr double kMaxCurveSteps = 256;

void Extend(Points& line, Point point) {
    if (line.empty() || line.back() != point) line.push_back(point);
}

void ExtendByCurve(Points& line, Point b, Point c, Point d) {
    const Point a = line.back();
    const double bend = std::max(Length(a - b * 2 + c), Length(b - c * 2 + d));
    const int steps = std::clamp(std::ceil(std::sqrt(0.75 * bend / kFlatness)), 1.0, kMaxCurveSteps);
    for (int i = 1; i < steps; ++i) {
        const double t = static_cast<double>(i) / steps, u = 1 - t;
        Extend(line, a * (u * u * u) + b * (3 * u * u * t) + c * (3 * u * t * t) + d * (t * t * t));
    }
    Extend(line, d);
}

// The part of a polygon where Dot(point, inward) is at least the limit.
Points CutToHalfPlane(const Points& polygon, Point inward, double limit) {
    Points kept;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Point from = polygon[i], to = polygon[(i + 1) % polygon.size()];
        const double fromDepth = Dot(from, inward) - limit, toDepth = Dot(to, inward) - limit;
        if (fromDepth >= 0) Extend(kept, from);
        if ((fromDepth >= 0) != (toDepth >= 0)) Extend(kept, from + (to - from) * (fromDepth / (fromDepth - toDepth)));
    }
    return kept;
}

bool IsInside(const Figure& figure, const RECT& box) {
    return std::ranges::all_of(figure.vertices, [&](const Vertex& vertex) {
        const auto [x, y] = vertex.at;
        return x >= box.left && x <= box.right && y >= box.top && y <= box.bottom;
    });
}

}  // namespace

LONG Round(double value) {
    // The edges of a line of odd width lie on halves, and both must go the same way in spite of small errors.
    constexpr double kHalf = 0.501;
    return std::isnan(value) ? 0 : std::floor(std::clamp(value, -kCoordinateLimit, kCoordinateLimit) + kHalf);
}

Matrix Matrix::From(const XFORM& xform) {
    return {{xform.eM11, xform.eM12}, {xform.eM21, xform.eM22}, {xform.eDx, xform.eDy}};
}

XFORM Matrix::AsXform() const {
    return {FLOAT(xAxis.x), FLOAT(xAxis.y), FLOAT(yAxis.x), FLOAT(yAxis.y), FLOAT(origin.x), FLOAT(origin.y)};
}

Matrix Matrix::Inverse() const {
    const double factor = 1 / Determinant();
    Matrix inverse{Point{yAxis.y, -xAxis.y} * factor, Point{-yAxis.x, xAxis.x} * factor};
    inverse.origin = inverse.Vector(origin) * -1;
    return inverse;
}

bool Matrix::KeepsAxes() const {
    return std::abs(xAxis.y) <= kUnseenAngle * std::abs(xAxis.x) &&
           std::abs(yAxis.x) <= kUnseenAngle * std::abs(yAxis.y);
}

bool Matrix::KeepsRightAngles() const {
    return std::abs(Dot(xAxis, yAxis)) <= kUnseenStretch * Length(xAxis) * Length(yAxis);
}

bool Matrix::KeepsCircles() const {
    return KeepsRightAngles() && std::abs(Length(xAxis) - Length(yAxis)) <= kUnseenStretch * Length(yAxis);
}

Figure FigureThrough(const Points& points, bool closed) {
    Figure figure{.closed = closed};
    figure.vertices.reserve(points.size());
    for (const Point point : points) {
        figure.vertices.push_back({point});
    }
    return figure;
}

Outline BoxOutline(Point corner, Point opposite) {
    return {{FigureThrough({corner, {opposite.x, corner.y}, opposite, {corner.x, opposite.y}})}};
}

Outline BoxOutline(const RECT& box) {
    return BoxOutline(PointAt(box.left, box.top), PointAt(box.right, box.bottom));
}

Outline Transformed(Outline outline, const Matrix& matrix) {
    for (Figure& figure : outline.figures) {
        for (Vertex& vertex : figure.vertices) {
            vertex.at = matrix(vertex.at);
        }
    }
    return outline;
}

Points Flatten(const Figure& figure) {
    const auto& vertices = figure.vertices;
    Points line;
    for (size_t i = 0; i < vertices.size(); ++i) {
        if (vertices[i].control && i > 0 && i + 2 < vertices.size()) {
            ExtendByCurve(line, vertices[i].at, vertices[i + 1].at, vertices[i + 2].at);
            i += 2;
        } else {
            Extend(line, vertices[i].at);
        }
    }
    if (figure.closed && line.size() > 1 && line.back() == line.front()) line.pop_back();
    return line;
}

std::vector<POINT> CornersOf(const Figure& figure) {
    std::vector<POINT> corners;
    for (const Point point : Flatten(figure)) {
        corners.push_back({Round(point.x), Round(point.y)});
    }
    return corners;
}

RECT BoundsOf(const Outline& outline) {
    RECT box{LONG_MAX, LONG_MAX, LONG_MIN, LONG_MIN};
    for (const Figure& figure : outline.figures) {
        for (const Vertex& vertex : figure.vertices) {
            const LONG x = Round(vertex.at.x), y = Round(vertex.at.y);
            box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x), std::max(box.bottom, y)};
        }
    }
    return box.left > box.right ? RECT{} : box;
}

RECT InkBoundsOf(const Outline& outline) {
    Outline flat;
    for (const Figure& figure : outline.figures) {
        flat.figures.push_back(FigureThrough(Flatten(figure)));
    }
    return BoundsOf(flat);
}

std::optional<RECT> AsBox(const Outline& outline) {
    if (outline.figures.size() != 1 || outline.figures[0].vertices.size() != 4) return std::nullopt;
    const auto& corners = outline.figures[0].vertices;
    const auto sidesAlternate = [&](size_t first) {
        for (size_t i = 0; i < 4; ++i) {
            const Vertex &from = corners[(first + i) % 4], &to = corners[(first + i + 1) % 4];
            const bool straight = i % 2 ? Round(from.at.x) == Round(to.at.x) : Round(from.at.y) == Round(to.at.y);
            if (from.control || !straight) return false;
        }
        return true;
    };
    if (!sidesAlternate(0) && !sidesAlternate(1)) return std::nullopt;
    return BoundsOf(outline);
}

Outline CutToBox(const Outline& outline, const RECT& box) {
    Outline cut{.winding = outline.winding};
    for (const Figure& figure : outline.figures) {
        if (IsInside(figure, box)) {
            cut.figures.push_back(figure);
            continue;
        }
        Points polygon = CutToHalfPlane(Flatten(figure), {1, 0}, box.left);
        polygon = CutToHalfPlane(polygon, {-1, 0}, -box.right);
        polygon = CutToHalfPlane(polygon, {0, 1}, box.top);
        polygon = CutToHalfPlane(polygon, {0, -1}, -box.bottom);
        if (polygon.size() > 2) cut.figures.push_back(FigureThrough(polygon));
    }
    return cut;
}

Outline CutOffLeft(const Outline& lines, LONG left) {
    Outline cut;
    for (const Figure& figure : lines.figures) {
        if (IsInside(figure, {left, LONG_MIN, LONG_MAX, LONG_MAX})) {
            cut.figures.push_back(figure);
            continue;
        }
        const Points line = Flatten(figure);
        for (size_t i = figure.closed ? 0 : 1; i < line.size(); ++i) {
            const Points kept = CutToHalfPlane({line[(i ? i : line.size()) - 1], line[i]}, {1, 0}, left);
            if (kept.size() > 1) cut.figures.push_back(FigureThrough(kept, false));
        }
    }
    return cut;
}
