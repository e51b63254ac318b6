#include "core/scanline.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <utility>

#include "core/path.h"

namespace {

// Far beyond any device, and small enough that the products of the scan fit in 64 bits.
constexpr double kFarthest = 1 << 27;

// Edges that cross a row, on average for each pixel of the row, in a tangle.
constexpr double kTangledDensity = 4;

// How far, in pixels, the lines that replace a curve may stray from it, and how often a curve is halved at most.
constexpr double kCurveTolerance = 0.2;
constexpr int kDeepestHalving = 10;

// As GDI rounds a transformed point.
LONG Whole(double value) {
    return static_cast<LONG>(std::floor(std::clamp(value, -kFarthest, kFarthest) + 0.5));
}

struct Edge {
    LONG top;
    LONG bottom;  // the first row below the edge
    LONG x;       // at the top
    int64_t dx;
    int64_t dy;
    int direction;

    // The first pixel at or right of the edge in that row.
    LONG At(LONG y) const {
        const int64_t run = (y - top) * dx;
        return static_cast<LONG>(x + (run >= 0 ? (run + dy - 1) / dy : -(-run / dy)));
    }
};

struct Crossing {
    LONG x;
    int direction;
};

void AddSpan(std::vector<Span>& spans, LONG left, LONG right) {
    if (left >= right) return;
    if (!spans.empty() && spans.back().right == left) {
        spans.back().right = right;
    } else {
        spans.push_back({left, right});
    }
}

Point Between(Point a, Point b) {
    return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}

double DistanceFromChord(Point p, Point from, Point to) {
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    const double length = std::hypot(dx, dy);
    if (length == 0) return std::hypot(p.x - from.x, p.y - from.y);
    return std::abs((p.x - from.x) * dy - (p.y - from.y) * dx) / length;
}

// How far the control points of a quarter circle lie from its ends, in radii.
constexpr double kCircleControl = 0.5522847498;

template <class Line>
void Flatten(Point p0, Point p1, Point p2, Point p3, int depth, double tolerance, const Line& line) {
    if (depth == 0 || std::max(DistanceFromChord(p1, p0, p3), DistanceFromChord(p2, p0, p3)) <= tolerance) {
        return line(p3);
    }
    const Point a = Between(p0, p1), b = Between(p1, p2), c = Between(p2, p3);
    const Point d = Between(a, b), e = Between(b, c), middle = Between(d, e);
    Flatten(p0, a, d, middle, depth - 1, tolerance, line);
    Flatten(middle, e, c, p3, depth - 1, tolerance, line);
}

}  // namespace

bool IsHeavy(const KXPPath& path) {
    if (IsBoxShape(path)) return false;
    size_t points = 0;
    for (const KXPSubPath& figure : FiguresOf(path)) {
        points += PointsOf(figure).size();
    }
    return points >= kManyPoints;
}

std::vector<PathFigure> FiguresIn(const KXPPath& path) {
    std::vector<PathFigure> figures;
    FiguresIn(path, figures);
    return figures;
}

void FiguresIn(const KXPPath& path, std::vector<PathFigure>& figures) {
    struct Sink {
        static Point At(POINT point) { return {double(point.x), double(point.y)}; }

        void Rectangle(const RECT& box) {
            Begin(4).assign({{At({box.left, box.top})},
                             {At({box.right, box.top})},
                             {At({box.right, box.bottom})},
                             {At({box.left, box.bottom})}});
        }
        void Ellipse(const RECT& box) {
            const Point centre{(box.left + box.right) / 2.0, (box.top + box.bottom) / 2.0};
            const auto at = [&](double x, double y) {
                return Point{centre.x + x * (box.right - centre.x), centre.y + y * (box.bottom - centre.y)};
            };
            constexpr double k = kCircleControl;
            Begin(13).push_back({at(1, 0)});
            Curve(at(1, k), at(k, 1), at(0, 1));
            Curve(at(-k, 1), at(-1, k), at(-1, 0));
            Curve(at(-1, -k), at(-k, -1), at(0, -1));
            Curve(at(k, -1), at(1, -k), at(1, 0));
        }
        void MoveTo(POINT to) {
            while (PointsOf(stored[next]).empty())
                ++next;  // the walk leaves out figures without points
            Begin(PointsOf(stored[next++]).size()).push_back({At(to)});
        }
        void LineTo(POINT to) { figures[used - 1].push_back({At(to)}); }
        void Curve(Point first, Point second, Point end) {
            PathFigure& figure = figures[used - 1];
            figure.insert(figure.end(), {{first, true}, {second, true}, {end}});
        }
        void CurveTo(POINT first, POINT second, POINT end) { Curve(At(first), At(second), At(end)); }
        void Close() {}

        // An empty figure with room for so many points, the room of an earlier one where there is one: paths of
        // many small figures are common, and making room for each one costs more than the walk.
        PathFigure& Begin(size_t points) {
            if (used == figures.size()) figures.emplace_back();
            PathFigure& figure = figures[used++];
            figure.clear();
            figure.reserve(points);
            return figure;
        }

        std::span<const KXPSubPath> stored;
        std::vector<PathFigure>& figures;
        size_t next = 0;
        size_t used = 0;
    } sink{FiguresOf(path), figures};
    figures.reserve(sink.stored.size());
    WalkPath(path, sink);
    figures.resize(sink.used);
}

std::vector<Point> Flattened(std::span<const PathVertex> figure) {
    return Flattened(figure, kCurveTolerance);
}

std::vector<Point> Flattened(std::span<const PathVertex> figure, double tolerance) {
    std::vector<Point> points;
    if (figure.empty()) return points;
    const auto add = [&points](Point to) { points.push_back(to); };
    add(figure[0].at);
    for (size_t i = 1; i < figure.size(); ++i) {
        if (figure[i].control && i + 2 < figure.size()) {
            Flatten(figure[i - 1].at, figure[i].at, figure[i + 1].at, figure[i + 2].at, kDeepestHalving, tolerance,
                    add);
            i += 2;
        } else {
            add(figure[i].at);
        }
    }
    return points;
}

void Polygons::Add(std::span<const PathVertex> figure) {
    if (figure.empty()) return;
    auto& points = figures_.emplace_back();
    for (const Point point : Flattened(figure)) {
        points.push_back({Whole(point.x), Whole(point.y)});
    }
}

bool Polygons::IsTangled() const {
    LONG top = LONG_MAX, bottom = LONG_MIN, left = LONG_MAX, right = LONG_MIN;
    double crossings = 0;
    for (const auto& figure : figures_) {
        for (size_t i = 0; i < figure.size(); ++i) {
            const POINT at = figure[i];
            crossings += std::abs(at.y - figure[(i + 1) % figure.size()].y);
            top = std::min(top, at.y), bottom = std::max(bottom, at.y);
            left = std::min(left, at.x), right = std::max(right, at.x);
        }
    }
    const double pixels = (static_cast<double>(right) - left + 1) * (static_cast<double>(bottom) - top + 1);
    return crossings > 0 && crossings >= kTangledDensity * pixels;
}

void Polygons::Scan(bool winding, LONG top, LONG bottom,
                    const std::function<void(LONG y, std::span<const Span> spans)>& row) const {
    std::vector<Edge> edges;
    for (const auto& figure : figures_) {
        for (size_t i = 0; i < figure.size(); ++i) {
            POINT from = figure[i], to = figure[(i + 1) % figure.size()];
            if (from.y == to.y) continue;
            const int direction = from.y < to.y ? 1 : -1;
            if (direction < 0) std::swap(from, to);
            if (to.y <= top || from.y >= bottom) continue;
            edges.push_back({from.y, to.y, from.x, to.x - from.x, to.y - from.y, direction});
        }
    }
    if (edges.empty()) return;
    std::ranges::sort(edges, {}, &Edge::top);
    top = std::max(top, edges.front().top);

    std::vector<const Edge*> active;
    std::vector<Crossing> crossings;
    std::vector<Span> spans;
    auto next = edges.begin();
    for (LONG y = top; y < bottom && (next != edges.end() || !active.empty()); ++y) {
        std::erase_if(active, [y](const Edge* edge) { return edge->bottom <= y; });
        for (; next != edges.end() && next->top <= y; ++next) {
            if (next->bottom > y) active.push_back(&*next);
        }
        crossings.clear();
        for (const Edge* edge : active) {
            crossings.push_back({edge->At(y), edge->direction});
        }
        std::ranges::sort(crossings, {}, &Crossing::x);

        spans.clear();
        if (winding) {
            int count = 0;
            LONG start = 0;
            for (const auto& [x, direction] : crossings) {
                const int before = std::exchange(count, count + direction);
                if (before == 0) start = x;
                if (count == 0) AddSpan(spans, start, x);
            }
        } else {
            for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
                AddSpan(spans, crossings[i].x, crossings[i + 1].x);
            }
        }
        row(y, spans);
    }
}

std::vector<Span> Overlap(std::span<const Span> a, std::span<const Span> b) {
    std::vector<Span> both;
    for (size_t i = 0, j = 0; i < a.size() && j < b.size();) {
        AddSpan(both, std::max(a[i].left, b[j].left), std::min(a[i].right, b[j].right));
        a[i].right < b[j].right ? ++i : ++j;
    }
    return both;
}
