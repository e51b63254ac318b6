// Plane geometry in real numbers: points, affine maps, and outlines made of lines and cubic curves.
#pragma once

#include <windows.h>

#include <cmath>
#include <optional>
#include <vector>

#include "core/point.h"

inline Point PointAt(double x, double y) {
    return {x, y};
}

inline double Dot(Point a, Point b) {
    return a.x * b.x + a.y * b.y;
}

inline double Cross(Point a, Point b) {
    return a.x * b.y - a.y * b.x;
}

inline double Length(Point vector) {
    return std::sqrt(Dot(vector, vector));
}

// The nearest whole number within the range of GDI's coordinates.
LONG Round(double value);

struct Matrix {
    Point xAxis{1, 0};
    Point yAxis{0, 1};
    Point origin;

    static Matrix From(const XFORM& xform);
    XFORM AsXform() const;
    static Matrix Scaling(double x, double y) { return {{x, 0}, {0, y}}; }
    static Matrix Shift(Point offset) { return {.origin = offset}; }

    Point Vector(Point vector) const { return xAxis * vector.x + yAxis * vector.y; }
    Point operator()(Point point) const { return Vector(point) + origin; }
    Matrix Then(const Matrix& next) const { return {next.Vector(xAxis), next.Vector(yAxis), next(origin)}; }

    double Determinant() const { return Cross(xAxis, yAxis); }
    // What it does to a length, on average over all directions.
    double Scale() const { return std::sqrt(std::abs(Determinant())); }
    // Only where the determinant is not 0.
    Matrix Inverse() const;

    // These overlook what no eye would see.
    bool KeepsAxes() const;
    bool KeepsRightAngles() const;
    bool KeepsCircles() const;
};

struct Vertex {
    Point at;
    bool control = false;  // two of them lead to the end of a curve
};

struct Figure {
    std::vector<Vertex> vertices;
    bool closed = true;  // matters only to a pen
};

struct Outline {
    std::vector<Figure> figures;
    bool winding = true;  // the fill rule: non-zero, else even-odd
};

using Points = std::vector<Point>;

// How far, in page units, straight lines may stray from the curve that they stand for.
constexpr double kFlatness = 0.2;

Figure FigureThrough(const Points& points, bool closed = true);
Outline BoxOutline(Point corner, Point opposite);
Outline BoxOutline(const RECT& box);
Outline Transformed(Outline outline, const Matrix& matrix);

// Without repeated points.
Points Flatten(const Figure& figure);
// The same in whole units.
std::vector<POINT> CornersOf(const Figure& figure);

// Control points count. Empty for an outline without points.
RECT BoundsOf(const Outline& outline);
// Of the curves themselves, as their ink would be.
RECT InkBoundsOf(const Outline& outline);

// The rectangle that the outline is, once rounded.
std::optional<RECT> AsBox(const Outline& outline);

// What fills the same inside the box, and nothing outside it.
Outline CutToBox(const Outline& outline, const RECT& box);

// What remains of lines, which are not filled, from that x on.
Outline CutOffLeft(const Outline& lines, LONG left);
