#include "companions/printdriver/page_printer.h"

#include "companions/printdriver/blits.h"
#include "companions/printdriver/dc_state.h"
#include "companions/printdriver/painting.h"
#include "companions/printdriver/pen.h"
#include "companions/printdriver/playback.h"
#include "companions/printdriver/record_check.h"
#include "companions/printdriver/regions.h"
#include "companions/printdriver/text.h"

namespace {

constexpr int kFrameUnitsPerInch = 2540;
constexpr int kMarginUnitsPerInch = 254;
constexpr LONG kMaxPageSide = 1 << 20;

constexpr DWORD kDrawEscape = 105;

// GDI takes time and memory without bound for a curve or characters of this size in page pixels, and more: minutes
// for an ellipse of a few million pixels, and it may give up and crash well before that.
constexpr double kLargestCurve = 1 << 18;
constexpr double kLargestEm = 1 << 15;

// The start of the comment in which GDI+ says whether it has also drawn the page with GDI's records.
struct EmfPlusHeader {
    static constexpr DWORD kSignature = 0x2B464D45;  // EMF+
    static constexpr WORD kType = 0x4001;
    static constexpr WORD kDual = 1;

    EMR record;
    DWORD size;
    DWORD signature;
    WORD type;
    WORD flags;
};

enum class Shape { None, Line, Area };

Shape ShapeDrawnBy(DWORD type) {
    switch (type) {
        case EMR_ANGLEARC:
        case EMR_ARC:
        case EMR_ARCTO:
        case EMR_LINETO:
        case EMR_POLYBEZIER:
        case EMR_POLYBEZIER16:
        case EMR_POLYBEZIERTO:
        case EMR_POLYBEZIERTO16:
        case EMR_POLYDRAW:
        case EMR_POLYDRAW16:
        case EMR_POLYLINE:
        case EMR_POLYLINE16:
        case EMR_POLYLINETO:
        case EMR_POLYLINETO16:
        case EMR_POLYPOLYLINE:
        case EMR_POLYPOLYLINE16:
            return Shape::Line;
        case EMR_CHORD:
        case EMR_ELLIPSE:
        case EMR_PIE:
        case EMR_RECTANGLE:
        case EMR_ROUNDRECT:
        case EMR_POLYGON:
        case EMR_POLYGON16:
        case EMR_POLYPOLYGON:
        case EMR_POLYPOLYGON16:
            return Shape::Area;
        default:
            return Shape::None;
    }
}

// Whether the shape is given by the rectangle around it, which is then its record's first field.
bool HasFrame(DWORD type) {
    return type == EMR_ARC || type == EMR_CHORD || type == EMR_ELLIPSE || type == EMR_PIE || type == EMR_RECTANGLE ||
           type == EMR_ROUNDRECT;
}

bool StrokesWithPen(DWORD type) {
    return ShapeDrawnBy(type) != Shape::None || type == EMR_STROKEPATH || type == EMR_STROKEANDFILLPATH;
}

// The box of the ellipse that a record's curve follows, in logical units.
std::optional<RECT> CurveBoxOf(const Record& record) {
    switch (record.Type()) {
        case EMR_ARC:
        case EMR_ARCTO:
        case EMR_CHORD:
        case EMR_ELLIPSE:
        case EMR_PIE:
            return record.From(sizeof(EMR)).Get<RECT>();
        case EMR_ROUNDRECT: {
            const auto corner = record.As<EMRROUNDRECT>().szlCorner;
            return RECT{0, 0, corner.cx, corner.cy};
        }
        case EMR_ANGLEARC: {
            const auto arc = record.As<EMRANGLEARC>();
            const LONG radius = std::min<DWORD>(arc.nRadius, LONG_MAX);
            return RECT{-radius, -radius, radius, radius};
        }
        default:
            return std::nullopt;
    }
}

class Translator {
public:
    Translator(Surface& surface, FaceCache& faces) : surface_(surface), dc_(surface.Dc()), faces_(faces) {}

    // Prints what the record draws, and has GDI follow it. False for a damaged record, which GDI must not see.
    bool Print(const Record& record) try {
        CheckRecord(record);
        CheckSize(record);
        const bool translated = Translate(record);
        if (StrokesWithPen(record.Type()) && !inPath_ && NarrowedPen(dc_, WidestPen())) {
            surface_.Mend("a pen far wider than the page, which is drawn as wide as twice its diagonal");
        }
        const bool movesPosition = IsTextRecord(record.Type()) && GetTextAlign(dc_) & TA_UPDATECP;
        if (!translated || movesPosition || surface_.HasBackdrop()) Follow(record);
        return true;
    } catch (const Malformed& fault) {
        surface_.Omit("a record of type " + std::to_string(record.Type()) + ", because " + fault.what());
        return false;
    }

    void Follow(const Record& record) {
        const DWORD type = record.Type();
        if (type == EMR_BEGINPATH || type == EMR_ENDPATH || type == EMR_ABORTPATH) inPath_ = type == EMR_BEGINPATH;
        const UniquePen narrowed = StrokesWithPen(type) && !inPath_ ? NarrowedPen(dc_, WidestPen()) : nullptr;
        std::optional<ScopedSelect> selected;
        if (narrowed) selected.emplace(dc_, narrowed.get());
        Play(surface_, record, inPath_);
    }

private:
    // A line twice as wide as the page's diagonal covers the whole page wherever on the page it runs, so any wider one
    // paints the same.
    double WidestPen() const {
        const SIZE page = surface_.Layout().size;
        return 2 * std::hypot(page.cx, page.cy);
    }

    // Throws Malformed for a figure or text that GDI could not draw in bounded time.
    void CheckSize(const Record& record) const {
        const Matrix toPage = TransformOf(dc_);
        if (const auto box = CurveBoxOf(record)) {
            const RECT onPage = BoundsOf(Transformed(BoxOutline(*box), toPage));
            if (std::max(Width(onPage), Height(onPage)) > kLargestCurve) {
                throw Malformed("its curve is far larger than the page");
            }
        }
        if (IsTextRecord(record.Type())) {
            LOGFONTW font{};
            GetObjectW(GetCurrentObject(dc_, OBJ_FONT), sizeof font, &font);
            if (std::abs(1.0 * font.lfHeight) * toPage.Scale() > kLargestEm) {
                throw Malformed("its characters are far larger than the page");
            }
        }
    }

    // False for a record that draws nothing, or only adds to a path.
    bool Translate(const Record& record) {
        const DWORD type = record.Type();
        if (IsTextRecord(type)) return PrintTextCalls(ReadTextCalls(dc_, record));
        if (const Shape shape = ShapeDrawnBy(type); shape != Shape::None) return PrintShape(record, shape);
        return PrintBlit(surface_, record) || PrintRegion(surface_, record) || PrintOther(record);
    }

    bool PrintOther(const Record& record) {
        switch (record.Type()) {
            case EMR_FILLPATH:
                PrintPath(Brush(), false);
                break;
            case EMR_STROKEPATH:
                PrintPath(nullptr, true);
                break;
            case EMR_STROKEANDFILLPATH:
                PrintPath(Brush(), true);
                break;
            case EMR_SETPIXELV:
                PrintPixel(record.As<EMRSETPIXELV>());
                break;
            case EMR_EXTFLOODFILL:
                surface_.Rasterize(surface_.Layout().frame);
                break;
            case EMR_GDICOMMENT:
                CheckComment(record);
                break;
            case EMR_GLSRECORD:
            case EMR_GLSBOUNDEDRECORD:
                surface_.Omit("OpenGL drawing");
                break;
            case kDrawEscape:
                surface_.Omit("drawing in a particular printer's language");
                break;
            case EMR_EXTCREATEPEN:
                if (MakesPatternedPen(record)) surface_.Omit("the pattern of a pen, which draws in grey instead");
                return false;
            default:
                return false;
        }
        return true;
    }

    HGDIOBJ Brush() const { return GetCurrentObject(dc_, OBJ_BRUSH); }

    void PrintPath(HGDIOBJ brush, bool stroke) {
        Outline path = PathOf(dc_);
        for (Figure& figure : path.figures) {
            if (brush) figure.closed = true;
        }
        Paint(surface_, path, brush, stroke);
        // On a backdrop it is still to be painted, which uses it up.
        if (!surface_.HasBackdrop()) AbortPath(dc_);
    }

    bool PrintShape(const Record& record, Shape shape) {
        if (inPath_) return false;
        // On a backdrop it is played again, and from the same position.
        std::optional<ScopedSaveDC> saved;
        if (surface_.HasBackdrop()) saved.emplace(dc_);
        Paint(surface_, Trace(record), shape == Shape::Area ? Brush() : nullptr, true);
        return true;
    }

    Outline Trace(const Record& record) const {
        const auto play = [&] { record.Play(); };
        const double inset = HasFrame(record.Type()) ? InsideFrameWidth(dc_) : 0;
        if (inset == 0) return OutlineDrawnBy(dc_, play);

        // Systems differ on whether a path makes room for such a pen. So it is traced with another, and shrunk here.
        const ScopedSelect thin(dc_, GetStockObject(BLACK_PEN));
        const auto [left, top, right, bottom] = record.From(sizeof(EMR)).Get<RECT>();
        const Point size = PointAt(right, bottom) - PointAt(left, top), centre = PointAt(left, top) + size * 0.5;
        const auto factor = [&](double side) { return 1 - inset / std::max(std::abs(side), inset); };
        const Matrix toPage = Matrix::Shift(centre).Then(TransformOf(dc_));
        return Transformed(OutlineDrawnBy(dc_, play),
                           toPage.Inverse().Then(Matrix::Scaling(factor(size.x), factor(size.y))).Then(toPage));
    }

    bool PrintTextCalls(const std::vector<TextCall>& calls) {
        if (inPath_) return false;
        for (const TextCall& call : calls) {
            PrintText(surface_, faces_, call);
        }
        return true;
    }

    void PrintPixel(const EMRSETPIXELV& pixel) {
        const Point corner = TransformOf(dc_)(PointAt(pixel.ptlPixel.x, pixel.ptlPixel.y));
        const Point size = surface_.Layout().sourcePixel;
        surface_.Fill(BoxOutline(corner, corner + Point{std::max(size.x, 1.0), std::max(size.y, 1.0)}),
                      PlainColour(dc_, pixel.crColor));
    }

    void CheckComment(const Record& record) {
        if (record.From(0).Left() < sizeof(EmfPlusHeader)) return;
        const auto header = record.As<EmfPlusHeader>();
        if (header.signature == header.kSignature && header.type == header.kType && !(header.flags & header.kDual)) {
            surface_.Omit("EMF+ drawing that has no GDI equivalent in the file");
        }
    }

    Surface& surface_;
    HDC dc_;
    FaceCache& faces_;
    bool inPath_ = false;
};

PageLayout LayOut(const Metafile& metafile, const LibSettings& settings) {
    const int dpi = settings.resX;
    const auto margin = [&](int32_t size) { return Round(1.0 * size * dpi / kMarginUnitsPerInch); };
    const auto side = [&](LONG size) { return std::max(1L, Round(1.0 * size * dpi / kFrameUnitsPerInch)); };
    RECT frame{0, 0, side(metafile.FrameSize().cx), side(metafile.FrameSize().cy)};
    OffsetRect(&frame, margin(settings.marginLeft), margin(settings.marginTop));
    const SIZE size{frame.right + margin(settings.marginRight), frame.bottom + margin(settings.marginBottom)};
    if (size.cx > kMaxPageSide || size.cy > kMaxPageSide) throw PageRefused("the page is too large");
    return {size, frame, dpi, {dpi / metafile.SourceDpiX(), dpi / metafile.SourceDpiY()}};
}

// For each record that has been dealt with, whether it is sound.
using Progress = std::vector<bool>;

// Goes on where an earlier attempt ended; GDI only follows the records before that.
void PrintRecords(Surface&& surface, FaceCache& faces, const Metafile& metafile, Progress& progress) {
    Translator translator(surface, faces);
    size_t index = 0;
    metafile.ForEachRecord(surface.Dc(), surface.Layout().frame, [&](const Record& record) {
        if (index == progress.size()) {
            progress.push_back(translator.Print(record));
        } else if (progress[index]) {
            translator.Follow(record);
        }
        ++index;
    });
    surface.Flush();
}

}  // namespace

Omissions PrintPage(Job& job, FaceCache& faces, const Metafile& metafile) {
    const PageLayout layout = LayOut(metafile, job.writer.Settings());
    Omissions omissions;
    Progress progress;
    job.StartPage(layout.size);
    try {
        PrintRecords(Surface(job, layout, nullptr, omissions), faces, metafile, progress);
    } catch (const BackdropNeeded&) {
        // Few pages need one, and painting it costs more than all the rest. So it is only begun now.
        Backdrop backdrop(layout.size);
        PrintRecords(Surface(job, layout, &backdrop, omissions), faces, metafile, progress);
    }
    job.EndPage();
    return omissions;
}
