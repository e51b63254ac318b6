#include <algorithm>
#include <cmath>

#include "core/path.h"
#include "gdiraster/drawing/drawing.h"
#include "gdiraster/drawing/shape.h"
#include "gdiraster/drawing/stretch.h"

namespace {

constexpr DWORD kPatternAnd = 0x00A000C9;

// The round corners of a line that is many pages wide would take minutes.
constexpr double kWidestLinePixels = 4096;

// Null for a kind or a depth that has no brush: the device context's own brush fills the path then.
UniqueBrush CreateBrush(const KXPBrush& brush) {
    static constexpr LOGBRUSH kHollow{BS_HOLLOW};
    switch (brush.kind) {
        case KXP_BRUSH_HOLLOW:
            return UniqueBrush(CreateBrushIndirect(&kHollow));
        case KXP_BRUSH_SOLID:
            return UniqueBrush(CreateSolidBrush(brush.colour));
        case KXP_BRUSH_PATTERN:
            return HasDrawnDepth(*brush.pattern) ? Dib(*brush.pattern).CreateBrush() : nullptr;
        default:
            return nullptr;
    }
}

UniquePen CreatePen(HDC dc, const KXPPen& pen) {
    const double width = std::min<double>(pen.width * KXP_PEN_SCALE, kWidestLinePixels / DeviceScaleOf(dc));
    return UniquePen(::CreatePen(PS_SOLID, static_cast<int>(width), pen.colour));
}

// GDI takes this one point in device pixels.
void SetBrushOrigin(HDC dc, const POINT* origin) {
    if (!origin) return;
    POINT pixel = *origin;
    if (LPtoDP(dc, &pixel, 1)) SetBrushOrgEx(dc, pixel.x, pixel.y, nullptr);
}

void FillBox(HDC dc, const RECT& box, HBRUSH brush, DWORD operation) {
    const ScopedSelect selected(dc, brush);
    PatBlt(dc, box.left, box.top, Width(box), Height(box), operation);
}

// The whole pixels, at least one, that stand for a span of the page.
std::pair<LONG, LONG> PixelSpan(LONG from, LONG to, double scale, double offset) {
    const LONG first = std::lround(from * scale + offset);
    return {first, std::max(std::lround(to * scale + offset), first + 1)};
}

// The rule of a table is often thinner than a pixel. Windows keeps the fractions of a transformed path, and leaves
// such a rule out unless it happens to cross the pixels' centres. Nothing for any other path.
std::optional<RECT> PixelsOfThinRule(HDC dc, const PathObject& object) {
    const auto corners = object.path.flags & KXP_PATH_RECT && !object.pen ? CornersOf(object.path) : std::nullopt;
    XFORM m;
    if (!corners || IsRectEmpty(&*corners) || !GetWorldTransform(dc, &m)) return std::nullopt;
    const RECT box = Limited(*corners, CoordinateLimitOf(dc));
    const bool upright = m.eM11 > 0 && m.eM22 > 0 && m.eM12 == 0 && m.eM21 == 0;
    if (!upright || std::min(Width(box) * m.eM11, Height(box) * m.eM22) >= 1) return std::nullopt;
    const auto [left, right] = PixelSpan(box.left, box.right, m.eM11, m.eDx);
    const auto [top, bottom] = PixelSpan(box.top, box.bottom, m.eM22, m.eDy);
    return RECT{left, top, right, bottom};
}

// XOR, AND, XOR: the colour shows where the mask is black, and the two XORs cancel where it is white.
template <class AndMask>
void FillThroughMask(HDC dc, const RECT& box, COLORREF colour, AndMask andMask) {
    const UniqueBrush brush(CreateSolidBrush(colour));
    FillBox(dc, box, brush.get(), PATINVERT);
    andMask();
    FillBox(dc, box, brush.get(), PATINVERT);
}

void GdiFillPathMasked(HDC dc, const PathObject& object) {
    const RECT box = Limited(*CornersOf(object.path), CoordinateLimitOf(dc));
    const COLORREF colour = object.brush->colour;
    const ScopedClip clip(dc, object.clip);
    clip.NarrowTo(box);  // beyond the box, the mask would paint black

    if (object.maskPos->flags & KXP_MASKPOS_PATTERN) {
        const UniqueBrush pattern = Dib(*object.mask).CreateBrush();
        SetBrushOrigin(dc, object.brushOrigin ? object.brushOrigin : &object.maskPos->origin);
        if (pattern) FillThroughMask(dc, box, colour, [&] { FillBox(dc, box, pattern.get(), kPatternAnd); });
    } else if (!BlendThroughShrunkMask(dc, colour, *object.mask, object.maskPos->stretch)) {
        const auto mask = StretchedBitmap::Make(dc, *object.mask, object.maskPos->stretch, Shrinking::Pick);
        if (mask) FillThroughMask(dc, box, colour, [&] { mask->Draw(SRCAND); });
    }
}

}  // namespace

void GdiDrawPath(HDC dc, const PathObject& object) {
    GdiDrawPathWithCheckpoints(dc, object, {});
}

void GdiDrawPathWithCheckpoints(HDC dc, const PathObject& object, const Checkpoint& checkpoint) {
    if (IsMasked(object)) return GdiFillPathMasked(dc, object);
    if (!object.brush && !object.pen) return;

    const UniqueBrush brush = object.brush ? CreateBrush(*object.brush) : nullptr;
    const UniquePen pen = object.pen ? CreatePen(dc, *object.pen) : nullptr;
    const ScopedClip clip(dc, object.clip, checkpoint);
    if (brush) SelectObject(dc, brush.get());
    if (pen) SelectObject(dc, pen.get());
    SetBrushOrigin(dc, object.brushOrigin);
    SetROP2(dc, BinaryRasterOperation(object.mix));
    if (const auto heavy = object.brush ? HeavyPolygons(dc, object.path) : std::nullopt) {
        FillInBands(dc, *heavy, object.path.flags & KXP_PATH_WINDING, checkpoint);
        if (!object.pen) return;
        GdiBuildPath(dc, object.path);
        StrokePath(dc);
        return;
    }
    if (const auto rule = PixelsOfThinRule(dc, object)) {
        ModifyWorldTransform(dc, nullptr, MWT_IDENTITY);
        GdiBuildPath(dc, *OwnedPath::Box(*rule));
    } else {
        GdiBuildPath(dc, object.path);
    }
    const auto draw = !object.pen ? FillPath : object.brush ? StrokeAndFillPath : StrokePath;
    draw(dc);
}
