#include "core/path.h"

#include <algorithm>
#include <stdexcept>

bool IsSamePath(const KXPPath& a, const KXPPath& b) {
    return a.flags == b.flags && std::ranges::equal(FiguresOf(a), FiguresOf(b), [](const auto& one, const auto& other) {
               return std::ranges::equal(PointsOf(one), PointsOf(other),
                                         [](KXPPoint p, KXPPoint q) { return p.x == q.x && p.y == q.y; });
           });
}

std::optional<RECT> CornersOf(const KXPPath& path) {
    const auto figures = FiguresOf(path);
    if (figures.empty()) return std::nullopt;
    const auto points = PointsOf(figures[0]);
    if (points.size() < 2) return std::nullopt;
    return RECT{points[0].x, points[0].y, points[1].x, points[1].y};
}

std::optional<RECT> PathBounds(const KXPPath& path) {
    if (IsBoxShape(path)) return CornersOf(path);
    RECT box{LONG_MAX, LONG_MAX, LONG_MIN, LONG_MIN};
    for (const KXPSubPath& figure : FiguresOf(path)) {
        for (const KXPPoint point : PointsOf(figure)) {
            const auto [x, y] = PositionOf(point);
            box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x), std::max(box.bottom, y)};
        }
    }
    if (box.left > box.right) return std::nullopt;
    return box;
}

OwnedPath::OwnedPath(const KXPPath& path) : OwnedPath(path.flags) {
    for (const KXPSubPath& figure : FiguresOf(path)) {
        const auto points = PointsOf(figure);
        AddFigure({points.begin(), points.end()});
    }
}

OwnedPath OwnedPath::Box(const RECT& box, uint16_t flags) {
    OwnedPath path(flags);
    path.AddFigure({{box.left, box.top}, {box.right, box.bottom}});
    return path;
}

void OwnedPath::AddFigure(std::vector<KXPPoint> points) {
    if (points.size() > UINT16_MAX || figures_.size() >= UINT16_MAX) throw std::length_error("a path is too long");
    const auto& kept = points_.emplace_back(std::move(points));
    figures_.push_back({static_cast<uint16_t>(kept.size()), kept.data()});
    record_.count = figures_.size();
    record_.subpaths = figures_.data();
}
