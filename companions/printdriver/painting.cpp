#include "companions/printdriver/painting.h"

#include <algorithm>
#include <cmath>

#include "companions/printdriver/dc_state.h"
#include "companions/printdriver/pen.h"

namespace {

constexpr int kHatchPitch = 8;  // pixels of the device for which the page was drawn

// A hairline has no caps to lengthen its dashes, and a reader draws it to its last pixel, where GDI stops a pixel
// short of the end of a dash.
Pen AsHairline(Pen pen) {
    auto& dashes = pen.style.dashes;
    const double caps = pen.style.cap == LineStyle::Cap::Flat ? 0 : pen.style.width;
    for (size_t i = 0; i + 1 < dashes.size(); i += 2) {
        const double drawn = dashes[i] + caps, cut = drawn > 1 ? 1 : 0;
        dashes[i] = drawn - cut;
        dashes[i + 1] = std::max(0.0, dashes[i + 1] + cut - caps);
    }
    return pen;
}

// The width of a document's pen that draws the pen's lines just as GDI does on the page: round at their ends and
// corners, and a whole number of steps wide. Nothing where only the area that it covers can show that.
std::optional<uint16_t> StepsOf(const Pen& pen) {
    const LineStyle& style = pen.style;
    const LONG width = Round(style.width), steps = width / KXP_PEN_SCALE;
    const bool isRound =
        style.cap == LineStyle::Cap::Round && style.join == LineStyle::Join::Round && pen.nib.KeepsCircles();
    if (!isRound || width % KXP_PEN_SCALE || steps > UINT16_MAX) return std::nullopt;
    return uint16_t(steps);
}

// The area of a pen that is drawn with its thinnest line along it, such that a reader finds that line in it: one band
// for each straight piece of the lines where the pen is round, since a reader draws a straight fill narrower than a
// pixel as the line along its middle, but can find none in the band around a corner. GDI puts a line through a unit
// on that unit, and a pen of a few units on as many on either side of it: the band's middle is that of the unit, half
// a unit on from the line's points, so that the band covers whole units around the line's unit.
Outline ThinArea(const Pen& pen, const Outline& lines) {
    const bool round = pen.style.cap == LineStyle::Cap::Round && pen.style.join == LineStyle::Join::Round;
    Outline pieces;
    for (const Figure& line : lines.figures) {
        const auto& vertices = line.vertices;
        if (!round || std::ranges::any_of(vertices, &Vertex::control)) {
            pieces = lines;
            break;
        }
        const size_t ends = vertices.size() < 2 ? 0 : vertices.size() - (line.closed ? 0 : 1);
        for (size_t i = 0; i < ends; ++i) {
            pieces.figures.push_back(FigureThrough({vertices[i].at, vertices[(i + 1) % vertices.size()].at}, false));
        }
    }
    return Transformed(pen.AreaOf(pieces), Matrix::Shift(PointAt(0.5, 0.5)));
}

void Stroke(Surface& surface, const Outline& path, const Pen& pen, const Outline* within = nullptr) {
    if (pen.hatch) {
        const UniqueBrush brush(CreateHatchBrush(*pen.hatch, pen.colour));
        return FillWithBrush(surface, pen.AreaOf(pen.LinesAlong(path)), brush.get());
    }
    if (surface.IsHairline(pen.Width())) {
        const Pen hairline = AsHairline(pen);
        return surface.DrawLines(Transformed(hairline.LinesAlong(path), pen.nib), pen.colour, 0, within);
    }
    const Outline lines = pen.LinesAlong(path);
    if (const auto steps = StepsOf(pen)) return surface.DrawLines(lines, pen.colour, *steps, within);
    if (!surface.IsThin(pen.style.width)) return surface.Fill(pen.AreaOf(lines), pen.colour, within);
    // A fill this thin may fall between the pixels of a screen, where the thinnest line cannot.
    surface.Fill(ThinArea(pen, lines), pen.colour, within);
    surface.DrawLines(Transformed(lines, pen.nib), pen.colour, 0, within);
}

void StrokeWithGaps(Surface& surface, const Outline& path, const Pen& pen) {
    if (pen.gapColour) {
        Pen solid = pen;
        solid.style.dashes.clear();
        solid.colour = *pen.gapColour;
        Stroke(surface, path, solid);
    }
    Stroke(surface, path, pen);
}

// The lines across the box on which Dot(point, normal) is a multiple of the pitch, so that neighbouring fills match.
void AddHatchLines(Outline& lines, const RECT& box, Point normal, double pitch) {
    const auto [left, top, right, bottom] = box;
    const auto [low, high] = std::minmax({Dot(PointAt(left, top), normal), Dot(PointAt(right, top), normal),
                                          Dot(PointAt(left, bottom), normal), Dot(PointAt(right, bottom), normal)});
    for (double level = std::ceil(low / pitch) * pitch; level <= high; level += pitch) {
        const auto atX = [&](double x) { return Point{x, (level - x * normal.x) / normal.y}; };
        const Points upright{PointAt(level, top), PointAt(level, bottom)};
        lines.figures.push_back(FigureThrough(normal.y ? Points{atX(left), atX(right)} : upright, false));
    }
}

// A hatch keeps the size that it has on the device for which the page was drawn, as printers make it.
void FillHatched(Surface& surface, const Outline& shape, const RECT& box, COLORREF colour, ULONG_PTR hatch) {
    const HDC dc = surface.Dc();
    if (GetBkMode(dc) == OPAQUE) surface.Fill(shape, PlainColour(dc, GetBkColor(dc)));
    const Point source = surface.Layout().sourcePixel;
    const double pixel = (source.x + source.y) / 2, pitch = std::max(1L, Round(kHatchPitch * pixel));
    Outline lines;
    if (hatch == HS_HORIZONTAL || hatch == HS_CROSS) AddHatchLines(lines, box, {0, 1}, pitch);
    if (hatch == HS_VERTICAL || hatch == HS_CROSS) AddHatchLines(lines, box, {1, 0}, pitch);
    if (hatch == HS_FDIAGONAL || hatch == HS_DIAGCROSS) AddHatchLines(lines, box, {1, -1}, pitch);
    if (hatch == HS_BDIAGONAL || hatch == HS_DIAGCROSS) AddHatchLines(lines, box, {1, 1}, pitch);
    // Round ends, which the shape cuts off, let a document keep the lines as lines.
    const LineStyle style{
        .width = std::max(1.0, std::floor(pixel)), .cap = LineStyle::Cap::Round, .join = LineStyle::Join::Round};
    Stroke(surface, lines, {.style = style, .colour = colour}, &shape);
}

// The fewest pixels of a size that span whole page units, where a few do: readers resample a picture whose edges fall
// between page units.
LONG StepOfWholeUnits(double size) {
    constexpr LONG kLongestStep = 16;
    for (LONG step = 1; step <= kLongestStep; ++step) {
        if (std::abs(step * size - std::round(step * size)) < 1e-6) return step;
    }
    return 1;
}

// As a picture of the shape's box, in which each pixel of the pattern is a pixel of the device for which the page was
// drawn, as GDI draws the page there; the brush's origin is in those pixels too. So at the page's natural size its
// cells are those of GDI, and at any other they grow and shrink with the rest of the page.
void FillPatterned(Surface& surface, const Outline& shape, const RECT& box, HGDIOBJ brush) {
    const HDC dc = surface.Dc();
    const PageLayout& layout = surface.Layout();
    POINT origin{};
    GetBrushOrgEx(dc, &origin);
    // Finer than the page, a picture would only grow.
    const Point pixel{std::max(1.0, layout.sourcePixel.x), std::max(1.0, layout.sourcePixel.y)};
    // Whole pixels of that device, counted from the brush's origin.
    const auto cells = [](LONG from, LONG to, double corner, double size) {
        const LONG step = StepOfWholeUnits(size);
        return std::pair<LONG, LONG>(std::floor((from - corner) / size / step) * step,
                                     std::ceil((to - corner) / size / step) * step);
    };
    const Point corner = PointAt(layout.frame.left, layout.frame.top) + Point{origin.x * pixel.x, origin.y * pixel.y};
    const auto [left, right] = cells(box.left, box.right, corner.x, pixel.x);
    const auto [top, bottom] = cells(box.top, box.bottom, corner.y, pixel.y);
    const LONG width = right - left, height = bottom - top;
    uint32_t* pixels = nullptr;
    const UniqueBitmap bitmap = CreateRgbBitmap(width, height, &pixels);
    if (!bitmap) throw std::bad_alloc();
    const BitmapDC tiles(bitmap.get());
    SelectPalette(tiles, static_cast<HPALETTE>(GetCurrentObject(dc, OBJ_PAL)), TRUE);
    const ScopedSelect selected(tiles, brush);
    SetTextColor(tiles, PlainColour(dc, GetTextColor(dc)));
    SetBkColor(tiles, PlainColour(dc, GetBkColor(dc)));
    SetBrushOrgEx(tiles, -left, -top, nullptr);
    PatBlt(tiles, 0, 0, width, height, PATCOPY);

    const Picture picture{CompactCopyOfRgbPixels(pixels, width, height)};
    const RECT place{Round(corner.x + left * pixel.x), Round(corner.y + top * pixel.y),
                     Round(corner.x + right * pixel.x), Round(corner.y + bottom * pixel.y)};
    surface.Draw(picture, {place, picture.Bounds()}, &shape);
}

}  // namespace

void FillSolid(Surface& surface, const Outline& shape, COLORREF colour) {
    const auto box = AsBox(shape);
    if (!box || surface.IsThin(Width(*box)) == surface.IsThin(Height(*box))) return surface.Fill(shape, colour);
    // A rule, which is kept as the thinnest line alone where GDI draws it a pixel of the page wide. The line runs along
    // its first row or column of units, on the pixels where a reader that rounds as GDI does starts the rule at every
    // size; along its middle it would round into the next row at some sizes, and the rule come out two pixels wide.
    const bool across = Width(*box) > Height(*box);
    if (!surface.IsHairline(across ? Height(*box) : Width(*box))) surface.Fill(shape, colour);
    const Points line = across ? Points{PointAt(box->left, box->top), PointAt(box->right - 1, box->top)}
                               : Points{PointAt(box->left, box->top), PointAt(box->left, box->bottom - 1)};
    surface.DrawLines({{FigureThrough(line, false)}}, colour);
}

void FillWithBrush(Surface& surface, const Outline& shape, HGDIOBJ brush) {
    LOGBRUSH kind;
    if (!brush || !GetObjectW(brush, sizeof kind, &kind) || kind.lbStyle == BS_NULL) return;
    const COLORREF colour = PlainColour(surface.Dc(), kind.lbColor);
    if (kind.lbStyle == BS_SOLID) return FillSolid(surface, shape, colour);
    RECT box = BoundsOf(shape);
    if (!IntersectRect(&box, &box, &surface.Layout().frame)) return;
    if (kind.lbStyle == BS_HATCHED) return FillHatched(surface, shape, box, colour, kind.lbHatch);
    FillPatterned(surface, shape, box, brush);
}

void Paint(Surface& surface, const Outline& shape, HGDIOBJ brush, bool stroke) {
    const int mode = GetROP2(surface.Dc());
    if (mode == R2_NOP) return;
    const std::optional<Pen> pen = stroke ? SelectedPen(surface.Dc()) : std::nullopt;
    if (mode != R2_COPYPEN) {
        RECT area = BoundsOf(shape);
        if (pen) InflateRect(&area, pen->Reach(), pen->Reach());
        return surface.Rasterize(area);
    }
    FillWithBrush(surface, shape, brush);
    if (pen) StrokeWithGaps(surface, shape, *pen);
}
