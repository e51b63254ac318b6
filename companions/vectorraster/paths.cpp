#include "companions/vectorraster/paths.h"

#include "companions/vectorraster/area_fill.h"
#include "companions/vectorraster/bitmaps.h"

namespace {

void SetBrush(cairo_t* cairo, const PageImage& page, const KXPBrush& brush, POINT origin, const RECT& box) {
    if (brush.kind == KXP_BRUSH_PATTERN) {
        cairo_set_source(cairo, CreateTiles(page, *brush.pattern, Tiling::Brush, origin, box).get());
    } else {
        SetColour(cairo, brush.colour);
    }
}

void Fill(cairo_t* cairo, const Shape& shape, cairo_fill_rule_t rule) {
    shape.Trace(cairo);
    cairo_set_fill_rule(cairo, rule);
    cairo_fill(cairo);
}

// As with GDI, a line has round corners and is never thinner than a pixel. Whole pixels keep rules sharp.
SIZE LineWidth(const KXPPen& pen, Point scale) {
    const auto along = [&](double factor) {
        return RoundPixel(std::clamp(pen.width * KXP_PEN_SCALE * factor, 1.0, kWidestLine));
    };
    return {along(scale.x), along(scale.y)};
}

void Stroke(cairo_t* cairo, const Shape& shape, SIZE width, COLORREF colour) {
    shape.Trace(cairo, std::max(width.cx, width.cy));
    if (width.cx != width.cy) cairo_scale(cairo, 1, static_cast<double>(width.cy) / width.cx);
    cairo_set_line_width(cairo, width.cx);
    cairo_set_line_join(cairo, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cairo, CAIRO_LINE_CAP_ROUND);
    SetColour(cairo, colour);
    cairo_stroke(cairo);
}

}  // namespace

void FillShape(const Painter& painter, Shape shape, COLORREF colour) {
    shape.SnapRectangles();
    const RECT bounds = shape.Bounds();
    if (FillSmall(painter, shape, bounds, colour)) return;
    painter.Paint(bounds, [&](cairo_t* cairo) {
        SetColour(cairo, colour);
        Fill(cairo, shape, CAIRO_FILL_RULE_WINDING);
    });
}

void PaintPath(const Painter& painter, const PathObject& object, Shape& shape) {
    const KXPPen* pen = object.pen;
    const KXPBrush* brush = object.brush;
    const PageImage& page = painter.Page();
    const bool filled = brush && (brush->kind == KXP_BRUSH_SOLID || brush->kind == KXP_BRUSH_PATTERN);
    if (!filled && !pen) return;

    page.ToPixels(object.path, shape);
    const SIZE line = pen ? LineWidth(*pen, page.Scale()) : SIZE{};
    pen ? shape.SnapForLine(line) : shape.SnapRectangles();
    RECT bounds = shape.Bounds(std::max(line.cx, line.cy) / 2.0);
    const UniqueImage sharp = filled ? SharpFill(painter, shape, object.path, bounds) : nullptr;
    // A pen gives the outline a pixel already, and a tangle has no lines to keep.
    const auto hairlines = filled && !pen && !sharp ? shape.Hairlines() : std::vector<std::pair<Shape, double>>{};
    if (!hairlines.empty()) InflateRect(&bounds, 1, 1);
    const bool plain = filled && brush->kind == KXP_BRUSH_SOLID && !pen && !sharp && hairlines.empty();
    if (plain && FillSmall(painter, shape, bounds, brush->colour)) return;
    painter.Paint(bounds, [&](cairo_t* cairo) {
        if (filled) {
            SetBrush(cairo, page, *brush, object.brushOrigin ? *object.brushOrigin : POINT{}, painter.Visible(bounds));
            sharp ? cairo_mask_surface(cairo, sharp.get(), 0, 0) : Fill(cairo, shape, FillRuleOf(object.path));
        }
        for (const auto& [outline, width] : hairlines) {
            outline.Trace(cairo);
            cairo_set_line_width(cairo, width);
            cairo_set_line_join(cairo, CAIRO_LINE_JOIN_ROUND);
            cairo_stroke(cairo);
        }
        if (pen) Stroke(cairo, shape, line, pen->colour);
    });
}
