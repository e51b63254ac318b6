#include "companions/printdriver/pen.h"

#include <algorithm>

#include "companions/printdriver/dc_state.h"
#include "core/bytes.h"

namespace {

using Dashes = std::vector<double>;

// Both kinds of pen in the terms of ExtCreatePen.
struct PenRecord {
    DWORD style;
    DWORD width;
    UINT brushStyle;
    COLORREF colour;
    Dashes userDashes;
    bool fillsGaps = false;
    ULONG_PTR hatch = 0;
};

PenRecord ReadPen(HGDIOBJ pen) {
    if (GetObjectType(pen) == OBJ_PEN) {
        LOGPEN simple{PS_NULL};
        GetObjectW(pen, sizeof simple, &simple);
        const DWORD width = std::abs(simple.lopnWidth.x), style = simple.lopnStyle & PS_STYLE_MASK;
        const bool dashed = style >= PS_DASH && style <= PS_DASHDOTDOT;
        if (width == 0 || (width == 1 && dashed))
            return {PS_COSMETIC | style, width, BS_SOLID, simple.lopnColor, {}, true};
        return {PS_GEOMETRIC | (dashed ? PS_SOLID : style), width, BS_SOLID, simple.lopnColor};
    }
    const size_t size = GetObjectW(pen, 0, nullptr);
    ByteBuffer bytes(std::max(size, sizeof(EXTLOGPEN)));
    if (!GetObjectW(pen, size, bytes.data())) return {PS_NULL};
    const auto full = ByteReader(bytes).Get<EXTLOGPEN>();
    ByteReader entries(Bytes(bytes).subspan(offsetof(EXTLOGPEN, elpStyleEntry)));
    const auto lengths = entries.GetMany<std::vector<DWORD>>(full.elpNumEntries);
    return {full.elpPenStyle, full.elpWidth, full.elpBrushStyle, full.elpColor, {lengths.begin(), lengths.end()}, false,
            full.elpHatch};
}

Dashes Scaled(Dashes dashes, double factor) {
    for (double& length : dashes) {
        length *= factor;
    }
    return dashes;
}

// In pixels.
Dashes CosmeticDashes(const PenRecord& pen) {
    switch (pen.style & PS_STYLE_MASK) {
        case PS_DASH:
            return {18, 6};
        case PS_DOT:
            return {3, 3};
        case PS_DASHDOT:
            return {9, 6, 3, 6};
        case PS_DASHDOTDOT:
            return {9, 3, 3, 3, 3, 3};
        case PS_ALTERNATE:
            return {1, 1};
        case PS_USERSTYLE:
            return Scaled(pen.userDashes, 3);
        default:
            return {};
    }
}

// In widths of the pen, with the caps.
Dashes GeometricDashes(DWORD style) {
    switch (style & PS_STYLE_MASK) {
        case PS_DASH:
            return {3, 1};
        case PS_DOT:
            return {1, 1};
        case PS_DASHDOT:
            return {3, 1, 1, 1};
        case PS_DASHDOTDOT:
            return {3, 1, 1, 1, 1, 1};
        default:
            return {};
    }
}

LineStyle GeometricStyle(HDC dc, const PenRecord& pen, double scale) {
    using Cap = LineStyle::Cap;
    using Join = LineStyle::Join;
    const DWORD cap = pen.style & PS_ENDCAP_MASK, join = pen.style & PS_JOIN_MASK;
    FLOAT miterLimit = 0;
    GetMiterLimit(dc, &miterLimit);
    // A whole width, so that lines of one pen are equally thick wherever they fall.
    LineStyle style{.width = std::max(1.0, 1.0 * Round(pen.width * scale)),
                    .cap = cap == PS_ENDCAP_FLAT ? Cap::Flat : (cap == PS_ENDCAP_SQUARE ? Cap::Square : Cap::Round),
                    .join = join == PS_JOIN_MITER ? Join::Miter : (join == PS_JOIN_BEVEL ? Join::Bevel : Join::Round),
                    .miterLimit = miterLimit};
    if ((pen.style & PS_STYLE_MASK) == PS_USERSTYLE) {
        style.dashes = Scaled(pen.userDashes, scale);
        return style;
    }
    style.dashes = Scaled(GeometricDashes(pen.style), style.width);
    for (size_t i = 0; style.cap != Cap::Flat && i < style.dashes.size(); ++i) {
        style.dashes[i] += i % 2 ? style.width : -style.width;
    }
    return style;
}

}  // namespace

LONG Pen::Reach() const {
    const double tip = style.join == LineStyle::Join::Miter ? std::max(style.miterLimit, 2.0) : 2;
    return Round(style.width / 2 * tip * std::max(Length(nib.xAxis), Length(nib.yAxis)));
}

double Pen::Width() const {
    return style.width * std::max(Length(nib.xAxis), Length(nib.yAxis));
}

std::optional<Pen> SelectedPen(HDC dc) {
    const PenRecord record = ReadPen(GetCurrentObject(dc, OBJ_PEN));
    const Matrix transform = TransformOf(dc);
    const double scale = transform.Scale();
    if ((record.style & PS_STYLE_MASK) == PS_NULL || record.brushStyle == BS_NULL || !(scale > 0)) return std::nullopt;

    Pen pen{.colour = PlainColour(dc, record.colour)};
    if (record.brushStyle == BS_HATCHED) pen.hatch = record.hatch;
    if ((record.style & PS_TYPE_MASK) == PS_GEOMETRIC) {
        pen.style = GeometricStyle(dc, record, scale);
        if (!transform.KeepsCircles()) pen.nib = {transform.xAxis * (1 / scale), transform.yAxis * (1 / scale)};
        return pen;
    }
    pen.style.dashes = CosmeticDashes(record);
    if (record.fillsGaps && !pen.style.dashes.empty() && GetBkMode(dc) == OPAQUE) {
        pen.gapColour = PlainColour(dc, GetBkColor(dc));
    }
    return pen;
}

double InsideFrameWidth(HDC dc) {
    const PenRecord pen = ReadPen(GetCurrentObject(dc, OBJ_PEN));
    return (pen.style & (PS_TYPE_MASK | PS_STYLE_MASK)) == (PS_GEOMETRIC | PS_INSIDEFRAME) ? pen.width : 0;
}

UniquePen NarrowedPen(HDC dc, double widest) {
    const HGDIOBJ current = GetCurrentObject(dc, OBJ_PEN);
    const PenRecord pen = ReadPen(current);
    const double scale = TransformOf(dc).Scale();
    if ((pen.style & PS_TYPE_MASK) != PS_GEOMETRIC || !(pen.width * scale > widest)) return nullptr;
    const auto width = static_cast<DWORD>(std::max(1.0, std::floor(widest / scale)));
    if (GetObjectType(current) == OBJ_PEN) {
        LOGPEN simple{};
        GetObjectW(current, sizeof simple, &simple);
        return UniquePen(CreatePen(simple.lopnStyle, width, simple.lopnColor));
    }
    const LOGBRUSH brush{pen.brushStyle, pen.colour, pen.hatch};
    const std::vector<DWORD> dashes(pen.userDashes.begin(), pen.userDashes.end());
    return UniquePen(ExtCreatePen(pen.style, width, &brush, dashes.size(), dashes.empty() ? nullptr : dashes.data()));
}

void WidenPathOf(HDC dc) {
    if (const auto pen = SelectedPen(dc)) SetPath(dc, pen->AreaOf(pen->LinesAlong(PathOf(dc))));
}
