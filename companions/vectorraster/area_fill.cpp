#include "companions/vectorraster/area_fill.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <span>

namespace {

// The sums below, on the stack, and the sides of the shapes that they take. Within those sides, the products of
// fixed-point numbers that the edges need fit in 32 bits, which the processor divides quickly.
constexpr size_t kMostCells = 4096;
constexpr LONG kLongestSide = 128;

// Positions in 256ths of a pixel, as Cairo takes them.
constexpr int32_t kOne = 256;
// The sums count a pixel's area as heights in 256ths times twice its width in 256ths.
constexpr int32_t kWhole = kOne * 2 * kOne;
constexpr int kWholeBits = 17;
static_assert(kWhole == 1 << kWholeBits);

struct Fixed {
    int32_t x;
    int32_t y;
};

// The area of each pixel that lies within a figure, from the sums of what its edges cover: an edge adds, to the pixel
// of its row where it crosses and to the next, the parts of the height it crosses there that lie to their right, and
// the running sum along the row then holds the winding number of each pixel, weighted by its area. That is the pixel's
// coverage where the winding number is nothing or one throughout, as within a convex figure; elsewhere a pixel whose
// parts wind nought and twice would be taken for a whole one.
class AreaSums {
public:
    // Over an area of the page, from its corner.
    AreaSums(Point corner, SIZE size, std::span<int32_t> cells)
        : corner_(corner), size_(size), stride_(size.cx + 2), cells_(cells) {
        std::ranges::fill(cells_, 0);
    }

    // The closed figure, its points given by at(point) in the page's pixels.
    template <class Points, class At>
    void AddFigure(const Points& points, At at) {
        if (points.empty()) return;
        const Fixed first = Within(at(points[0]));
        Fixed last = first;
        for (size_t i = 1; i < points.size(); ++i) {
            const Fixed next = Within(at(points[i]));
            AddEdge(last, next);
            last = next;
        }
        AddEdge(last, first);
    }

    // Calls cover(x, y, coverage) for each pixel of the area that the figure reaches, coverage from 1 to 255.
    template <class Cover>
    void Covered(Cover cover) const {
        for (LONG y = 0; y < size_.cy; ++y) {
            const int32_t* cell = &cells_[y * stride_];
            int32_t sum = 0;
            for (LONG x = 0; x < size_.cx; ++x) {
                sum += cell[x];
                if (sum == 0) continue;
                const auto coverage =
                    static_cast<uint8_t>((std::min(std::abs(sum), kWhole) * 255 + kWhole / 2) >> kWholeBits);
                if (coverage) cover(x, y, coverage);
            }
        }
    }

private:
    // Ends beyond the area are moved onto its border, which keeps the sums within their rows.
    Fixed Within(Point point) const {
        const auto fixed = [](double value, LONG most) {
            return static_cast<int32_t>(std::lrint(std::clamp<double>(value, 0, most) * kOne));
        };
        return {fixed(point.x - corner_.x, size_.cx), fixed(point.y - corner_.y, size_.cy)};
    }

    void AddEdge(Fixed from, Fixed to) {
        if (from.y == to.y) return;
        const int32_t sign = from.y < to.y ? 1 : -1;
        if (from.y > to.y) std::swap(from, to);
        const int32_t dx = to.x - from.x;
        const int32_t dy = to.y - from.y;
        int32_t row = from.y / kOne;
        int32_t top = from.y;
        int32_t x = from.x;
        // Where the edge leaves each row, in whole 256ths and a remainder of dy-ths: from.x + (bottom - from.y) * dx
        // / dy, rounded down. The next row's is a step of kOne * dx further.
        auto [across, rest] = FloorDivision((std::min((row + 1) * kOne, to.y) - from.y) * dx, dy);
        across += from.x;
        const auto [step, stepRest] = FloorDivision(kOne * dx, dy);
        for (;; ++row) {
            const int32_t bottom = (row + 1) * kOne;
            if (bottom >= to.y) return AddPiece(row, x, to.x, sign * (to.y - top));
            AddPiece(row, x, across, sign * (bottom - top));
            top = bottom;
            x = across;
            across += step;
            rest += stepRest;
            if (rest >= dy) rest -= dy, ++across;
        }
    }

    // The quotient rounded down, and the remainder that is then left, from 0 up to the divisor, which is positive.
    static std::pair<int32_t, int32_t> FloorDivision(int32_t dividend, int32_t divisor) {
        int32_t quotient = dividend / divisor;
        int32_t remainder = dividend % divisor;
        if (remainder < 0) remainder += divisor, --quotient;
        return {quotient, remainder};
    }

    // The part of an edge within one row, between two places across it, `height` high with the sign of its direction.
    void AddPiece(int32_t y, int32_t a, int32_t b, int32_t height) {
        const int32_t left = std::min(a, b);
        const int32_t right = std::max(a, b);
        const int32_t first = left / kOne;
        int32_t* row = &cells_[y * stride_];
        if (right <= (first + 1) * kOne) return AddWithin(row, first, left + right - 2 * first * kOne, height);
        AddAcross(row, left, right, height);
    }

    // A part that crosses pixels: each takes its part of the height, worked out from the left, so that they add up.
    static void AddAcross(int32_t* row, int32_t left, int32_t right, int32_t height) {
        const int32_t last = (right - 1) / kOne;
        int32_t done = 0;
        for (int32_t column = left / kOne; column <= last; ++column) {
            const int32_t from = std::max(left, column * kOne);
            const int32_t to = std::min(right, (column + 1) * kOne);
            const int32_t reached = column == last ? height : height * (to - left) / (right - left);
            AddWithin(row, column, from + to - 2 * column * kOne, reached - done);
            done = reached;
        }
    }

    // A piece of edge within one pixel: its part of the height, split by twice its mean distance from the pixel's
    // left side.
    static void AddWithin(int32_t* row, int32_t column, int32_t twiceMiddle, int32_t height) {
        row[column] += height * (2 * kOne - twiceMiddle);
        row[column + 1] += height * twiceMiddle;
    }

    Point corner_;
    SIZE size_;
    LONG stride_;
    std::span<int32_t> cells_;
};

// Whether a closed figure turns one way only, and goes back and forth at most once across and once down, which a star
// that turns one way does not: whether it is convex.
template <class Points, class At>
bool IsConvex(const Points& points, At at) {
    double turn = 0;
    Point heading{};
    int reversalsAcross = 0;
    int reversalsDown = 0;
    const size_t count = points.size();
    if (count < 3) return true;  // without area
    for (size_t i = 0; i < count; ++i) {
        const Point from = at(points[i]);
        const Point to = at(points[i + 1 < count ? i + 1 : i + 1 - count]);
        const Point next = at(points[i + 2 < count ? i + 2 : i + 2 - count]);
        const Point edge = to - from;
        const double cross = edge.x * (next.y - to.y) - edge.y * (next.x - to.x);
        if (cross * turn < 0) return false;
        if (cross != 0) turn = cross;
        reversalsAcross += edge.x * heading.x < 0;
        reversalsDown += edge.y * heading.y < 0;
        heading = {edge.x != 0 ? edge.x : heading.x, edge.y != 0 ? edge.y : heading.y};
    }
    return reversalsAcross <= 2 && reversalsDown <= 2;
}

}  // namespace

bool FillSmall(const Painter& painter, const Shape& shape, const RECT& bounds, COLORREF colour) {
    if (!painter.IsPlain() || shape.Figures().size() != 1) return false;
    const RECT area = painter.Visible(bounds);
    if (IsRectEmpty(&area)) return true;
    if (!EqualRect(&area, &bounds)) return false;
    const SIZE size{Width(area), Height(area)};
    if (std::max(size.cx, size.cy) > kLongestSide || static_cast<size_t>(size.cx + 2) * size.cy > kMostCells) {
        return false;
    }

    const auto fill = [&](const auto& points, auto at) {
        if (!IsConvex(points, at)) return false;
        std::array<int32_t, kMostCells> cells;
        AreaSums sums(PointOf({area.left, area.top}), size, std::span(cells.data(), (size.cx + 2) * size.cy));
        sums.AddFigure(points, at);
        const Pixel ink = PixelOf(colour);
        const PageImage& page = painter.Page();
        sums.Covered([&](LONG x, LONG y, uint8_t coverage) {
            Pixel& pixel = page.Row(area.top + y)[area.left + x];
            pixel = coverage == 255 ? ink : Blend(pixel, ink, coverage);
        });
        return true;
    };
    const PathFigure& figure = shape.Figures()[0];
    if (std::ranges::any_of(figure, &PathVertex::control)) {
        return fill(Flattened(figure, kCurveTolerance), [](Point point) { return point; });
    }
    return fill(figure, [](const PathVertex& vertex) { return vertex.at; });
}
