#include <algorithm>
#include <cmath>
#include <ranges>

#include "core/hairlines.h"
#include "core/path.h"
#include "core/point.h"
#include "gdiraster/drawing/drawing.h"
#include "gdiraster/drawing/mask.h"
#include "gdiraster/drawing/pattern.h"
#include "gdiraster/drawing/shape.h"
#include "gdiraster/drawing/stretch.h"

namespace {

constexpr DWORD kPatternAnd = 0x00A000C9;

// The round corners of a line that is many pages wide would take minutes.
constexpr double kWidestLinePixels = 4096;

// What a brush paints with, in the form that brushes and pens both take.
class Paint {
public:
    // Nothing for a kind or a depth that has no brush: the device context's own brush fills the path then.
    static std::optional<Paint> Of(HDC dc, const PathObject& object, Combining combining) {
        const KXPBrush& brush = *object.brush;
        switch (brush.kind) {
            case KXP_BRUSH_HOLLOW:
                return Paint(LOGBRUSH{BS_HOLLOW});
            case KXP_BRUSH_SOLID:
                return Paint(LOGBRUSH{BS_SOLID, brush.colour});
            case KXP_BRUSH_PATTERN: {
                if (!HasDrawnDepth(*brush.pattern)) return std::nullopt;
                const POINT origin = object.brushOrigin ? *object.brushOrigin : POINT{};
                auto pattern =
                    PatternFor(dc, *brush.pattern, origin, *PathBounds(object.path), Shrinking::Average, combining);
                if (!pattern) return Paint(LOGBRUSH{BS_HOLLOW});
                return Paint(std::move(*pattern));
            }
            default:
                return std::nullopt;
        }
    }

    UniqueBrush Brush() const { return UniqueBrush(CreateBrushIndirect(&brush_)); }

    // A colour alone, which the device context's own brush can paint with.
    std::optional<COLORREF> Solid() const {
        return brush_.lbStyle == BS_SOLID ? std::optional(brush_.lbColor) : std::nullopt;
    }

    // One device pixel wide while the world transform is the identity.
    UniquePen Hairline() const {
        constexpr DWORD kStyle = PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_ROUND | PS_JOIN_ROUND;
        return UniquePen(ExtCreatePen(kStyle, 1, &brush_, 0, nullptr));
    }

    // A pattern's pixels stand where they belong only from here on.
    void Align(HDC dc) const {
        if (pattern_) AlignBrush(dc, *pattern_);
    }

private:
    explicit Paint(const LOGBRUSH& brush) : brush_(brush) {}
    explicit Paint(DevicePattern pattern)
        : brush_{BS_DIBPATTERNPT, DIB_RGB_COLORS},
          packed_(Dib(*pattern.pixels).Packed()),
          pattern_(std::move(pattern)) {
        brush_.lbHatch = reinterpret_cast<ULONG_PTR>(packed_.data());
    }

    LOGBRUSH brush_;
    ByteBuffer packed_;
    std::optional<DevicePattern> pattern_;
};

// What a plain fill changes in a device context, given back: its brush, its operation, its fill mode and its position.
// It sets the operation, and the path the fill mode, itself.
class KeptState : Pinned {
public:
    KeptState(HDC dc, int operation, int fillMode)
        : dc_(dc),
          brush_(GetCurrentObject(dc, OBJ_BRUSH)),
          operation_(operation),
          formerOperation_(SetROP2(dc, operation)),
          fillMode_(fillMode),
          formerFillMode_(GetPolyFillMode(dc)) {
        GetCurrentPositionEx(dc, &position_);
    }
    ~KeptState() {
        MoveToEx(dc_, position_.x, position_.y, nullptr);
        if (formerFillMode_ != fillMode_) SetPolyFillMode(dc_, formerFillMode_);
        if (formerOperation_ != operation_) SetROP2(dc_, formerOperation_);
        SelectObject(dc_, brush_);
    }

private:
    HDC dc_;
    HGDIOBJ brush_;
    int operation_;
    int formerOperation_;
    int fillMode_;
    int formerFillMode_;
    POINT position_{};
};

// Selects the device context's own brush in that colour, and gives that brush its former colour back.
class ScopedBrushColour : Pinned {
public:
    ScopedBrushColour(HDC dc, std::optional<COLORREF> colour) : dc_(dc), colour_(colour) {
        if (!colour_) return;
        SelectObject(dc_, GetStockObject(DC_BRUSH));
        const COLORREF former = SetDCBrushColor(dc_, *colour_);
        colour_ = former != CLR_INVALID ? std::optional(former) : std::nullopt;
    }
    ~ScopedBrushColour() {
        if (colour_) SetDCBrushColor(dc_, *colour_);
    }

private:
    HDC dc_;
    std::optional<COLORREF> colour_;
};

UniquePen CreatePen(HDC dc, const KXPPen& pen) {
    const double width = std::min<double>(pen.width * KXP_PEN_SCALE, kWidestLinePixels / DeviceScaleOf(dc));
    return UniquePen(::CreatePen(PS_SOLID, static_cast<int>(width), pen.colour));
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
// such a rule out unless it happens to cross the pixels' centres; one a little wider covers one row here and two
// there. A rule narrower than GDI's widest line of a pixel gets the one row or column that its first edge starts, which
// is where GDI draws a line along that edge, and where it fills the rule whenever it gives it one. Nothing for any
// other path.
std::optional<RECT> PixelsOfThinRule(HDC dc, const PathObject& object) {
    const auto corners = object.path.flags & KXP_PATH_RECT && !object.pen ? CornersOf(object.path) : std::nullopt;
    XFORM m;
    if (!corners || IsRectEmpty(&*corners) || !GetWorldTransform(dc, &m)) return std::nullopt;
    const RECT box = Limited(*corners, CoordinateLimitOf(dc));
    const bool upright = m.eM11 > 0 && m.eM22 > 0 && m.eM12 == 0 && m.eM21 == 0;
    const double width = Width(box) * m.eM11, height = Height(box) * m.eM22;
    if (!upright || std::min(width, height) >= kWidestPixelLine) return std::nullopt;
    auto [left, right] = PixelSpan(box.left, box.right, m.eM11, m.eDx);
    auto [top, bottom] = PixelSpan(box.top, box.bottom, m.eM22, m.eDy);
    if (width < height) {
        right = left + 1;
    } else {
        bottom = top + 1;
    }
    return RECT{left, top, right, bottom};
}

// Whether drawing twice leaves what drawing once does, by the truth table at R2_BLACK + 2 * drawn + present.
bool IsIdempotent(int binaryOperation) {
    const int table = binaryOperation - R2_BLACK;
    const auto apply = [table](int drawn, int present) { return table >> (2 * drawn + present) & 1; };
    return std::ranges::all_of(std::array{0, 1, 2, 3}, [&](int bits) {
        const int drawn = bits >> 1;
        const int once = apply(drawn, bits & 1);
        return apply(drawn, once) == once;
    });
}

using PageFigure = std::vector<POINT>;

struct Hairlines {
    std::vector<PageFigure> figures;  // in the device's units
    bool replaceFill = false;         // because every figure of the path is a line that they draw whole
};

// Where the world transform puts a point of the page, in device pixels.
Point OnDevice(const XFORM& m, Point point) {
    return {point.x * m.eM11 + point.y * m.eM21 + m.eDx, point.x * m.eM12 + point.y * m.eM22 + m.eDy};
}

// The whole number at or below, as std::floor, without the call for what a device can hold.
double Floor(double value) {
    constexpr double kWhole = 1 << 30;
    if (!(std::abs(value) < kWhole)) return std::floor(value);
    const double truncated = static_cast<int32_t>(value);
    return truncated > value ? truncated - 1 : truncated;
}

// The whole pixel at which GDI fills a point of the device.
Point Rounded(Point within) {
    return {Floor(within.x + 0.5), Floor(within.y + 0.5)};
}

// The whole pixels at which GDI fills a path's point: within the limit that GdiBuildPath keeps, then rounded.
Point FilledOnDevice(const XFORM& m, Point point, double limit) {
    return Rounded(OnDevice(m, {std::clamp(point.x, -limit, limit), std::clamp(point.y, -limit, limit)}));
}

// Whether no figure of the path can be thin, told without a figure made: true only where HairlinesOfPath would give
// no line. It judges straight figures of points; a curve, a box shape or a point on the edge of its pixel is left
// to the full judgement.
bool IsClearlyWide(const KXPPath& path, const XFORM& m, double limit) {
    if (IsBoxShape(path)) return false;
    for (const KXPSubPath& figure : FiguresOf(path)) {
        const auto points = PointsOf(figure);
        if (points.size() < 2) continue;  // no line, and no fill to replace
        AreaAgainstSteps stored, filled;
        for (const KXPPoint point : points) {
            if (IsControl(point)) return false;
            const Point at{static_cast<double>(point.x), static_cast<double>(point.y)};
            const Point clamped{std::clamp(at.x, -limit, limit), std::clamp(at.y, -limit, limit)};
            const Point within = OnDevice(m, clamped);
            const Point rounded = Rounded(within);
            // Where a point lies about half a pixel from a whole one, its rounding is left to the full judgement.
            if (std::abs(within.x + 0.5 - rounded.x - 0.5) > 0.5 - 1e-6 ||
                std::abs(within.y + 0.5 - rounded.y - 0.5) > 0.5 - 1e-6) {
                return false;
            }
            filled.Add(rounded);
            stored.Add(clamped.x == at.x && clamped.y == at.y ? within : OnDevice(m, at));
        }
        if (!stored.IsClearlyAtLeast(kWidestPixelLine) || !filled.IsClearlyAtLeast(1)) return false;
    }
    return true;
}

// GDI fills only the pixels whose centres a shape covers, so a figure thinner than a pixel breaks up or vanishes, and
// one about a pixel wide gets one row of pixels here and two there, where GDI draws a line of that width one pixel
// wide. A straight figure narrower than that becomes the line along its middle, and any other figure thinner than a
// pixel gets a line along its outline. These are those lines for the path, judged from its own points.
Hairlines HairlinesOfPath(HDC dc, const KXPPath& path) {
    XFORM m;
    if (!GetWorldTransform(dc, &m)) return {};
    const double limit = CoordinateLimitOf(m);
    if (IsClearlyWide(path, m, limit)) return {};
    // GDI fills a path with its points in whole pixels of the device, within the limit that GdiBuildPath keeps, so
    // the middle is found from the points of the record. An ellipse is never straight.
    std::vector<PathFigure> stored = FiguresIn(path);
    std::vector<PathFigure> filled = stored;
    for (size_t i = 0; i < stored.size(); ++i) {
        for (size_t j = 0; j < stored[i].size(); ++j) {
            filled[i][j].at = FilledOnDevice(m, stored[i][j].at, limit);
            stored[i][j].at = OnDevice(m, stored[i][j].at);
        }
    }
    const bool isEllipse = IsBoxShape(path) && !(path.flags & KXP_PATH_RECT);
    const auto hasLine = [](const PathFigure& figure) { return figure.size() >= 2; };
    Hairlines hairlines{.replaceFill = !isEllipse && std::ranges::all_of(stored, hasLine)};
    const auto add = [&](const std::vector<Point>& figure, Point shift) {
        PageFigure& rounded = hairlines.figures.emplace_back();
        for (const auto [x, y] : figure) {
            rounded.push_back({std::lround(x + shift.x), std::lround(y + shift.y)});
        }
    };
    // A fill covers the units of the page from its left edge to the unit before its right one, so the middle of
    // those units lies half a unit before that of its edges.
    const Point middleShift = OnDevice(m, {-0.5, -0.5}) - OnDevice(m, {0, 0});
    for (size_t i = 0; i < filled.size(); ++i) {
        const auto middle = hairlines.replaceFill ? MiddleLineOf(stored[i]) : std::nullopt;
        hairlines.replaceFill = hairlines.replaceFill && middle;
        if (middle) {
            add(*middle, middleShift);
        } else if (HairlineThicknessOf(filled[i])) {
            add(Flattened(filled[i]), {});
        }
    }
    return hairlines;
}

// Gives each figure the pixels of a line one pixel wide along its outline, as GDI gives any line.
void DrawHairlines(HDC dc, const Paint& paint, std::vector<PageFigure> figures) {
    const ScopedSaveDC saved(dc);
    ModifyWorldTransform(dc, nullptr, MWT_IDENTITY);
    const UniquePen pen = paint.Hairline();
    const ScopedSelect selected(dc, pen.get());
    std::vector<POINT> points;
    std::vector<DWORD> counts;
    for (PageFigure& figure : figures) {
        figure.push_back(figure.front());
        points.insert(points.end(), figure.begin(), figure.end());
        counts.push_back(figure.size());
    }
    PolyPolyline(dc, points.data(), counts.data(), counts.size());
}

template <class AndMask>
void FillThroughMask(HDC dc, const RECT& box, COLORREF colour, AndMask andMask) {
    const UniqueBrush brush(CreateSolidBrush(colour));
    ThroughMask([&] { FillBox(dc, box, brush.get(), PATINVERT); }, andMask);
}

void GdiFillPathMasked(HDC dc, const PathObject& object, Combining combining) {
    const RECT box = Limited(*CornersOf(object.path), CoordinateLimitOf(dc));
    const COLORREF colour = object.brush->colour;
    const ScopedClip clip(dc, object.clip);
    clip.NarrowTo(box);  // beyond the box, the mask would paint black

    const bool repeats = object.maskPos->flags & KXP_MASKPOS_PATTERN;
    const POINT origin = object.brushOrigin ? *object.brushOrigin : object.maskPos->origin;
    if (combining == Combining::ClipsOnly) {
        const UniqueBrush brush(CreateSolidBrush(colour));
        const auto fill = [&](LONG, LONG) { FillBox(dc, box, brush.get(), PATCOPY); };
        const Stencil stencil =
            repeats ? Stencil(dc, *object.mask, origin, box) : Stencil(dc, *object.mask, object.maskPos->stretch);
        stencil.Draw(fill);
    } else if (repeats) {
        const auto tiles = PatternFor(dc, *object.mask, origin, box, Shrinking::Pick, combining);
        const UniqueBrush pattern = tiles ? Dib(*tiles->pixels).CreateBrush() : nullptr;
        if (tiles) AlignBrush(dc, *tiles);
        if (pattern) FillThroughMask(dc, box, colour, [&] { FillBox(dc, box, pattern.get(), kPatternAnd); });
    } else if (!BlendThroughShrunkMask(dc, colour, *object.mask, object.maskPos->stretch)) {
        const auto mask = StretchedBitmap::Make(dc, *object.mask, object.maskPos->stretch, Shrinking::Pick);
        if (mask) FillThroughMask(dc, box, colour, [&] { mask->Draw(SRCAND); });
    }
}

// In the printer's pixels for a page unit. A finer pattern would take too many pictures, and is left to the driver.
constexpr double kFinestPattern = 0.25;

bool IsPaintedByPictures(HDC dc, const PathObject& object) {
    return object.brush && object.brush->kind == KXP_BRUSH_PATTERN && HasDrawnDepth(*object.brush->pattern) &&
           !FiguresOf(object.path).empty() && BinaryRasterOperation(object.mix) == R2_COPYPEN &&
           DeviceScaleOf(dc) >= kFinestPattern;
}

}  // namespace

void GdiDrawPath(HDC dc, const PathObject& object, Combining combining) {
    GdiDrawPathWithCheckpoints(dc, object, {}, combining);
}

void GdiDrawPathWithCheckpoints(HDC dc, const PathObject& object, const Checkpoint& checkpoint, Combining combining) {
    if (IsMasked(object)) return GdiFillPathMasked(dc, object, combining);
    if (!object.brush && !object.pen) return;
    if (combining == Combining::ClipsOnly && IsPaintedByPictures(dc, object)) {
        {
            const ScopedClip clip(dc, object.clip);
            const ScopedClip shape(dc, &object.path);
            FillWithPictures(dc, *object.brush->pattern, object.brushOrigin ? *object.brushOrigin : POINT{});
        }
        return GdiDrawPathWithCheckpoints(dc, {.path = object.path, .pen = object.pen, .clip = object.clip},
                                          checkpoint);
    }

    const auto paint = object.brush ? Paint::Of(dc, object, combining) : std::nullopt;
    // A bitmap's device context paints a colour with its own brush as a solid brush would, and no brush is made and
    // freed for each shape then; a metafile or a printer gets a brush of its own.
    const auto solid = paint && GetObjectType(dc) == OBJ_MEMDC ? paint->Solid() : std::nullopt;
    const UniqueBrush brush = paint && !solid ? paint->Brush() : nullptr;
    const UniquePen pen = object.pen ? CreatePen(dc, *object.pen) : nullptr;
    // Saving the whole state of the device context costs more than a small shape's fill. A colour without a clip or a
    // pen changes only what KeptState gives back, unless a rectangle turns out a rule with a transform of its own.
    const bool plain = solid && !object.pen && !object.clip && !(object.path.flags & KXP_PATH_RECT);
    std::optional<ScopedClip> clip;
    std::optional<KeptState> kept;
    if (plain) {
        kept.emplace(dc, BinaryRasterOperation(object.mix), object.path.flags & KXP_PATH_WINDING ? WINDING : ALTERNATE);
    } else {
        clip.emplace(dc, object.clip, checkpoint);
    }
    const ScopedBrushColour colour(dc, solid);
    if (brush) SelectObject(dc, brush.get());
    if (pen) SelectObject(dc, pen.get());
    if (paint) paint->Align(dc);
    if (!plain) SetROP2(dc, BinaryRasterOperation(object.mix));
    if (const auto heavy = object.brush ? HeavyPolygons(dc, object.path) : std::nullopt) {
        FillInBands(dc, *heavy, object.path.flags & KXP_PATH_WINDING, checkpoint);
        if (!object.pen) return;
        GdiBuildPath(dc, object.path);
        StrokePath(dc);
        return;
    }
    const auto rule = PixelsOfThinRule(dc, object);
    if (rule) {
        ModifyWorldTransform(dc, nullptr, MWT_IDENTITY);
        GdiBuildPath(dc, *OwnedPath::Box(*rule));
    } else {
        GdiBuildPath(dc, object.path);
    }
    // A pen gives the outline a pixel already, and a rule has whole pixels.
    const bool fillsAlone = paint && !object.pen && object.brush->kind != KXP_BRUSH_HOLLOW;
    const auto hairlines = fillsAlone && !rule && IsIdempotent(BinaryRasterOperation(object.mix))
                               ? HairlinesOfPath(dc, object.path)
                               : Hairlines{};
    const auto draw = !object.pen ? FillPath : object.brush ? StrokeAndFillPath : StrokePath;
    hairlines.replaceFill ? AbortPath(dc) : draw(dc);
    if (!hairlines.figures.empty()) DrawHairlines(dc, *paint, hairlines.figures);
}

namespace {

// GDI's time for a path grows faster than its figures: a path of some fills takes less time than a path for each, and
// one of very many more.
constexpr size_t kFillsPerPath = 8;

// Whether two boxes of points share a point, their edges included.
bool Overlap(const RECT& a, const RECT& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

}  // namespace

bool GdiPlainFills::Begin() {
    if (former_) return true;
    if (!onBitmap_) onBitmap_ = GetObjectType(dc_) == OBJ_MEMDC;
    if (!*onBitmap_ || !GetWorldTransform(dc_, &transform_)) return false;
    limit_ = CoordinateLimitOf(transform_);
    // Then a box of the page stays a box of the device, and boxes apart stay apart however GDI rounds their corners.
    upright_ = transform_.eM12 == 0 && transform_.eM21 == 0;
    former_ = {.brush = SelectObject(dc_, GetStockObject(DC_BRUSH)), .fillMode = GetPolyFillMode(dc_)};
    fillMode_ = former_->fillMode;
    return true;
}

void GdiPlainFills::Flush() {
    if (counts_.empty()) return;
    BeginPath(dc_);
    PolyPolygon(dc_, points_.data(), counts_.data(), counts_.size());
    EndPath(dc_);
    FillPath(dc_);
    points_.clear();
    counts_.clear();
    boxes_.clear();
}

void GdiPlainFills::End() {
    if (!former_) return;
    Flush();
    if (former_->colour) SetDCBrushColor(dc_, *former_->colour);
    if (former_->operation) SetROP2(dc_, *former_->operation);
    SetPolyFillMode(dc_, former_->fillMode);
    SelectObject(dc_, former_->brush);
    former_.reset();
}

bool GdiPlainFills::Fill(const PathObject& object) {
    const bool plain = object.brush && object.brush->kind == KXP_BRUSH_SOLID && !object.pen && !object.clip &&
                       !IsMasked(object) && !IsHeavy(object.path);
    // A figure that may be thin gets its lines from GdiDrawPath.
    if (!plain || !Begin() || !IsClearlyWide(object.path, transform_, limit_)) {
        End();
        return false;
    }
    const COLORREF colour = object.brush->colour;
    const int operation = BinaryRasterOperation(object.mix);
    const int fillMode = object.path.flags & KXP_PATH_WINDING ? WINDING : ALTERNATE;
    if (colour != colour_ || operation != operation_ || fillMode != fillMode_) Flush();
    if (!former_->colour || colour != colour_) {
        const COLORREF former = SetDCBrushColor(dc_, colour);
        if (!former_->colour) former_->colour = former;
        colour_ = colour;
    }
    if (!former_->operation || operation != operation_) {
        const int former = SetROP2(dc_, operation);
        if (!former_->operation) former_->operation = former;
        operation_ = operation;
    }
    if (fillMode != fillMode_) SetPolyFillMode(dc_, fillMode_ = fillMode);

    // Every figure is closed, and one of a single point fills nothing.
    std::optional<RECT> box;
    for (const KXPSubPath& figure : FiguresOf(object.path)) {
        for (const KXPPoint point : PointsOf(figure).size() < 2 ? std::span<const KXPPoint>() : PointsOf(figure)) {
            const POINT at{std::clamp<LONG>(point.x, -limit_, limit_), std::clamp<LONG>(point.y, -limit_, limit_)};
            box = box ? RECT{std::min(box->left, at.x), std::min(box->top, at.y), std::max(box->right, at.x),
                             std::max(box->bottom, at.y)}
                      : RECT{at.x, at.y, at.x, at.y};
        }
    }
    if (!box) return true;
    // The fills that wait are filled before one that may share pixels with them.
    if (!upright_ || std::ranges::any_of(boxes_, [&](const RECT& other) { return Overlap(*box, other); })) Flush();
    for (const KXPSubPath& figure : FiguresOf(object.path)) {
        const auto points = PointsOf(figure);
        if (points.size() < 2) continue;
        for (const KXPPoint point : points) {
            points_.push_back({std::clamp<LONG>(point.x, -limit_, limit_), std::clamp<LONG>(point.y, -limit_, limit_)});
        }
        counts_.push_back(points.size());
    }
    boxes_.push_back(*box);
    if (boxes_.size() >= kFillsPerPath) Flush();
    return true;
}
