// Filling polygons by GDI's own rules, the way it makes a region of them: every corner becomes a whole device pixel,
// and a pixel is inside when the point at its upper left corner is, where a point on a left or upper edge is inside
// and one on a right or lower edge is not. Its cost grows with the rows and the edges that cross them, however often
// the edges cross one another.
#pragma once

#include <windows.h>

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "api/drawing.h"
#include "core/path.h"
#include "core/point.h"

// A path of so many points is heavy: GDI can spend seconds on it in one call. Only those are looked at more closely.
constexpr size_t kManyPoints = 1024;
bool IsHeavy(const KXPPath& path);

// In device pixels: from left up to, but not including, right.
struct Span {
    LONG left;
    LONG right;

    bool operator==(const Span&) const = default;
};

// A point of a figure. Control points come in pairs, before the end of their cubic Bezier curve.
struct PathVertex {
    Point at;
    bool control = false;
};
// Closed: the last point joins the first.
using PathFigure = std::vector<PathVertex>;

// The one walk from a path's steps to figures: in its own units, a rectangle as its four corners and an ellipse as
// four curves. Figures without points are left out.
std::vector<PathFigure> FiguresIn(const KXPPath& path);
// The same, in place of the figures given, using the room that they have.
void FiguresIn(const KXPPath& path, std::vector<PathFigure>& figures);

// The figure's points, its curves made the lines that the fill puts in their place.
std::vector<Point> Flattened(std::span<const PathVertex> figure);
// The same, with lines that stray from the curves by at most so many pixels.
std::vector<Point> Flattened(std::span<const PathVertex> figure, double tolerance);

// Closed figures of straight edges, given in device pixels with fractions.
class Polygons {
public:
    // Adds a figure, its curves made lines.
    void Add(std::span<const PathVertex> figure);

    // Whether edges cross the rows of the figures' box several times for each of its pixels, as where the figures
    // cross themselves everywhere. Smoothing such a shape leaves nothing but grey, and the edges' crossings are too
    // many to be worked out, while the cost of a scan stays that of its rows and edges. The outlines of letters, even
    // small ones, are far below it.
    bool IsTangled() const;

    // Calls row(y, spans) for each row from top to bottom, with that row's spans in order, none empty, none touching
    // the next. The function may throw to end the scan.
    void Scan(bool winding, LONG top, LONG bottom,
              const std::function<void(LONG y, std::span<const Span> spans)>& row) const;

private:
    std::vector<std::vector<POINT>> figures_;
};

// Where two rows of spans overlap.
std::vector<Span> Overlap(std::span<const Span> a, std::span<const Span> b);

// The last scan of a heavy clip, kept while the same clip returns over the same area on the same transform: the
// objects of a page that share a clip each bring a copy of it, decoded anew, and a scan costs its rows and edges.
template <class Scan>
class KeptScan {
public:
    // The factors and the offsets that put a page unit on the device.
    using Transform = std::array<double, 6>;

    // The scan kept for these, else make()'s, which is then kept. Nothing is kept when make() throws.
    template <class Make>
    const Scan& Get(const KXPPath& clip, const Transform& transform, const RECT& area, Make make) {
        const bool same = scan_ && transform == transform_ && EqualRect(&area, &area_) && IsSamePath(**clip_, clip);
        if (!same) {
            scan_.reset();
            Scan made = make();
            clip_.emplace(clip);
            transform_ = transform;
            area_ = area;
            scan_.emplace(std::move(made));
        }
        return *scan_;
    }

    void Forget() { scan_.reset(); }

private:
    std::optional<OwnedPath> clip_;
    Transform transform_{};
    RECT area_{};
    std::optional<Scan> scan_;
};
