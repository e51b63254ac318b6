// Paths: their points, their box, the walk over their segments, and a path that owns its points.
#pragma once

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <vector>

#include "api/drawing.h"

constexpr bool IsControl(KXPPoint point) {
    return point.x & KXP_PT_CONTROL;
}

constexpr KXPPoint ControlPoint(int32_t x, int32_t y) {
    return {static_cast<int32_t>(x | KXP_PT_CONTROL), y};
}

// Where a point lies, without its control flag.
constexpr POINT PositionOf(KXPPoint point) {
    return {IsControl(point) ? (point.x << 1) >> 1 : point.x, point.y};
}

inline std::span<const KXPSubPath> FiguresOf(const KXPPath& path) {
    return {path.subpaths, path.subpaths ? path.count : 0u};
}

inline std::span<const KXPPoint> PointsOf(const KXPSubPath& figure) {
    return {figure.points, figure.points ? figure.pointCount : 0u};
}

// Whether the path is a rectangle or an ellipse, given by the corners of its box.
constexpr bool IsBoxShape(const KXPPath& path) {
    return path.flags & (KXP_PATH_RECT | KXP_PATH_ELLIPSE);
}

// Whether two paths hold the same flags, figures and points.
bool IsSamePath(const KXPPath& a, const KXPPath& b);

// The first two points as they are stored; nothing when the path lacks them.
std::optional<RECT> CornersOf(const KXPPath& path);

// The corners of a box shape, else the smallest box around all points. Nothing when there are no such points.
std::optional<RECT> PathBounds(const KXPPath& path);

// Hands a path to a sink with the operations Rectangle(RECT), Ellipse(RECT), MoveTo(POINT), LineTo(POINT),
// CurveTo(POINT, POINT, POINT) and Close(), which ends every figure that MoveTo began.
template <class Sink>
void WalkPath(const KXPPath& path, Sink&& sink) {
    if (IsBoxShape(path)) {
        if (const auto box = CornersOf(path)) path.flags& KXP_PATH_RECT ? sink.Rectangle(*box) : sink.Ellipse(*box);
        return;
    }
    for (const KXPSubPath& figure : FiguresOf(path)) {
        const auto points = PointsOf(figure);
        if (points.empty()) continue;
        sink.MoveTo(PositionOf(points[0]));
        // The first point counts again only as a control point.
        for (size_t i = IsControl(points[0]) ? 0 : 1; i < points.size(); ++i) {
            if (!IsControl(points[i]) || i + 2 >= points.size()) {
                sink.LineTo(PositionOf(points[i]));
            } else if (IsControl(points[i + 1])) {
                sink.CurveTo(PositionOf(points[i]), PositionOf(points[i + 1]), PositionOf(points[i + 2]));
                i += 2;
            } else {
                ++i;  // a lone control point is dropped with the point after it
            }
        }
        sink.Close();
    }
}

class OwnedPath {
public:
    explicit OwnedPath(uint16_t flags = 0) : record_{.flags = flags} {}
    explicit OwnedPath(const KXPPath& path);
    OwnedPath(OwnedPath&&) = default;
    OwnedPath& operator=(OwnedPath&&) = default;

    // With KXP_PATH_RECT or KXP_PATH_ELLIPSE.
    static OwnedPath Box(const RECT& box, uint16_t flags = KXP_PATH_RECT);

    // Throws std::length_error beyond 65,535 figures or points in a figure.
    void AddFigure(std::vector<KXPPoint> points);

    const KXPPath* get() const { return &record_; }
    const KXPPath& operator*() const { return record_; }

private:
    std::vector<std::vector<KXPPoint>> points_;
    std::vector<KXPSubPath> figures_;
    KXPPath record_;
};
