// Closed figures of lines and curves, for paths, clips and glyphs alike, and how they settle on the pixel grid.
#pragma once

#include <optional>
#include <vector>

#include "companions/vectorraster/cairo_library.h"
#include "core/point.h"
#include "core/scanline.h"

// In pixels. Far beyond any surface, and far within the range of Cairo's fixed-point numbers.
constexpr double kFarthest = 1 << 18;
constexpr double kWidestLine = 1 << 14;

// Two opposite corners, in any order.
struct Box {
    Point from;
    Point to;
};

// The nearest whole number within kFarthest.
LONG RoundPixel(double value);

// The pixels that stand for a span or a box. Those that abut get no gap between them, and one that is thinner than a
// pixel gets a whole one.
std::pair<LONG, LONG> SnapSpan(double from, double to);
RECT SnapBox(const Box& box);

// How far, in pixels, the lines that replace a curve may stray from it.
constexpr double kCurveTolerance = 0.1;

class Shape {
public:
    // Makes the shape the path's figures, in the path's units, in the room that the shape has already.
    void Assign(const KXPPath& path) { FiguresIn(path, figures_); }

    void MoveTo(Point point);
    void LineTo(Point point);
    void CurveTo(Point first, Point second, Point end);

    template <class Mapping>
    void Map(Mapping mapping) {
        for (PathFigure& figure : figures_) {
            for (PathVertex& vertex : figure) {
                vertex.at = mapping(vertex.at);
            }
        }
    }

    // Gives sharp edges to a lone rectangle, and a whole pixel to the hairlines among other figures.
    // Where those figures are all rectangles, they get sharp edges too.
    void SnapRectangles();
    // Where a figure has level and upright sides only, moves them so that a line of that many pixels is sharp.
    void SnapForLine(SIZE lineWidth);

    // The figures thinner than a pixel, each with the width of the line along its outline that makes it one pixel
    // wide, as GDI makes any line.
    std::vector<std::pair<Shape, double>> Hairlines() const;

    // The box of the points and control points. Nothing for an empty shape.
    std::optional<Box> Extent() const;
    // The pixels that the shape can touch when it is drawn with that margin.
    RECT Bounds(double margin = 0) const;
    // The pixels of a shape that is one rectangle, once it is snapped.
    std::optional<RECT> AsRectangle() const;

    const std::vector<PathFigure>& Figures() const { return figures_; }

    // Makes the shape Cairo's current path.
    void Trace(cairo_t* cairo, double margin = 0) const;
    // Adds the figures, their curves made lines.
    void AddTo(Polygons& polygons) const;

private:
    static bool IsRectilinear(const PathFigure& figure);
    static std::optional<Box> RectangleOf(const PathFigure& figure);

    std::vector<PathFigure> figures_;
};
