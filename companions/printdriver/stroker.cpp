#include "companions/printdriver/stroker.h"

#include <algorithm>
#include <numbers>
#include <numeric>
#include <utility>

namespace {

// A line with more dashes than this is drawn solid: it is far longer than any page.
constexpr double kMaxDashes = 100'000;

double LengthOf(const Points& line) {
    double length = 0;
    for (size_t i = 1; i < line.size(); ++i) {
        length += Length(line[i] - line[i - 1]);
    }
    return length;
}

void AddDashes(Outline& out, const Points& line, const std::vector<double>& dashes) {
    size_t index = 0;
    double left = dashes[0];
    Points piece{line[0]};
    for (size_t i = 1; i < line.size(); ++i) {
        const Point step = line[i] - line[i - 1];
        const double length = Length(step);
        double done = 0;
        while (length - done > left) {
            done += left;
            piece.push_back(line[i - 1] + step * (done / length));
            if (index % 2 == 0) out.figures.push_back(FigureThrough(piece, false));
            piece = {piece.back()};
            left = dashes[++index % dashes.size()];
        }
        left -= length - done;
        piece.push_back(line[i]);
    }
    if (index % 2 == 0) out.figures.push_back(FigureThrough(piece, false));
}

Point Direction(Point from, Point to) {
    return (to - from) * (1 / Length(to - from));
}

// Traces the edge of a stroke, always on the same side of the way that it goes. So every part of the stroke is
// circled in one direction, and the non-zero rule fills their union.
class EdgeTracer {
public:
    explicit EdgeTracer(const LineStyle& style) : style_(style), radius_(style.width / 2) {}

    void Loop(const Points& line) {
        for (size_t i = 0, count = line.size(); i < count; ++i) {
            Join(line[(i + count - 1) % count], line[i], line[(i + 1) % count]);
        }
    }

    // One side of an open line, and the cap at its end.
    void Side(const Points& line) {
        for (size_t i = 1; i + 1 < line.size(); ++i) {
            Join(line[i - 1], line[i], line[i + 1]);
        }
        Cap(line.back(), Direction(line[line.size() - 2], line.back()));
    }

    void Cap(Point end, Point direction) {
        const Point aside = Aside(direction);
        if (style_.cap == LineStyle::Cap::Round) return Arc(end, aside, std::numbers::pi);
        if (style_.cap == LineStyle::Cap::Square) end = end + direction * radius_;
        edge_.insert(edge_.end(), {end + aside, end - aside});
    }

    Figure Take() { return FigureThrough(std::exchange(edge_, {})); }

private:
    Point Aside(Point direction) const { return Point{direction.y, -direction.x} * radius_; }

    void Arc(Point centre, Point start, double angle) {
        const int steps = std::max(1.0, std::ceil(angle * std::sqrt(radius_ / (8 * kFlatness))));
        for (int i = 0; i <= steps; ++i) {
            const double turn = angle * i / steps;
            edge_.push_back(centre + start * std::cos(turn) + Point{-start.y, start.x} * std::sin(turn));
        }
    }

    void Join(Point before, Point corner, Point after) {
        const Point in = Direction(before, corner), out = Direction(corner, after);
        const double turn = std::atan2(std::abs(Cross(in, out)), Dot(in, out));
        const bool inner = Cross(in, out) < 0;
        if (MeetsInOnePoint(inner, turn, std::min(Length(corner - before), Length(after - corner)))) {
            edge_.push_back(corner + (Aside(in) + Aside(out)) * (1 / (1 + Dot(in, out))));
        } else if (inner) {
            edge_.insert(edge_.end(), {corner + Aside(in), corner, corner + Aside(out)});
        } else if (style_.join == LineStyle::Join::Round) {
            Arc(corner, Aside(in), turn);
        } else {
            edge_.insert(edge_.end(), {corner + Aside(in), corner + Aside(out)});
        }
    }

    // Whether the edges of two segments may simply be drawn on to where they cross.
    bool MeetsInOnePoint(bool inner, double turn, double shorterSegment) const {
        if (inner) return radius_ * std::tan(turn / 2) <= shorterSegment / 2;
        const double miter = 1 / std::cos(turn / 2);
        return radius_ * (miter - 1) <= kFlatness ||
               (style_.join == LineStyle::Join::Miter && miter <= style_.miterLimit);
    }

    const LineStyle& style_;
    double radius_;
    Points edge_;
};

}  // namespace

Outline CentreLines(const Outline& path, const LineStyle& style) {
    const double period = std::accumulate(style.dashes.begin(), style.dashes.end(), 0.0);
    Outline lines;
    for (const Figure& figure : path.figures) {
        if (figure.vertices.size() < 2) continue;
        Points line = Flatten(figure);
        // Also where the length is not finite, which would leave no dash to begin with.
        if (style.dashes.empty() || !(LengthOf(line) * style.dashes.size() < period * kMaxDashes)) {
            lines.figures.push_back(FigureThrough(line, figure.closed));
            continue;
        }
        if (figure.closed) line.push_back(line.front());
        AddDashes(lines, line, style.dashes);
    }
    return lines;
}

Outline Widen(const Outline& centreLines, const LineStyle& style) {
    Outline area;
    EdgeTracer tracer(style);
    for (const Figure& figure : centreLines.figures) {
        const Points line = Flatten(figure), back(line.rbegin(), line.rend());
        if (line.size() == 1) {
            tracer.Cap(line[0], {1, 0});
            tracer.Cap(line[0], {-1, 0});
        } else if (figure.closed) {
            tracer.Loop(line);
            area.figures.push_back(tracer.Take());
            tracer.Loop(back);
        } else {
            tracer.Side(line);
            tracer.Side(back);
        }
        area.figures.push_back(tracer.Take());
    }
    return area;
}
