#include <algorithm>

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

// The rule of a table is often thinner than a pixel, and GDI would leave it out. Nothing for any other path.
std::optional<OwnedPath> WidenedRule(HDC dc, const PathObject& object) {
    const auto box = object.path.flags & KXP_PATH_RECT && !object.pen ? CornersOf(object.path) : std::nullopt;
    if (!box || IsRectEmpty(&*box)) return std::nullopt;
    POINT corners[] = {{box->left, box->top}, {box->right, box->bottom}};
    auto& [from, to] = corners;
    if (!LPtoDP(dc, corners, std::size(corners)) || (from.x != to.x && from.y != to.y)) return std::nullopt;
    to.x += from.x == to.x;
    to.y += from.y == to.y;
    DPtoLP(dc, corners, std::size(corners));
    return OwnedPath::Box({from.x, from.y, to.x, to.y});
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
    if (IsMasked(object)) return GdiFillPathMasked(dc, object);
    if (!object.brush && !object.pen) return;

    const UniqueBrush brush = object.brush ? CreateBrush(*object.brush) : nullptr;
    const UniquePen pen = object.pen ? CreatePen(dc, *object.pen) : nullptr;
    const ScopedClip clip(dc, object.clip);
    if (brush) SelectObject(dc, brush.get());
    if (pen) SelectObject(dc, pen.get());
    SetBrushOrigin(dc, object.brushOrigin);
    SetROP2(dc, BinaryRasterOperation(object.mix));
    const auto rule = WidenedRule(dc, object);
    GdiBuildPath(dc, rule ? **rule : object.path);
    const auto draw = !object.pen ? FillPath : object.brush ? StrokeAndFillPath : StrokePath;
    draw(dc);
}
