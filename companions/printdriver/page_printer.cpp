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

// GDI takes time without bound for a picture this far from the page, in page units, which is four times as far as the
// largest page is wide.
constexpr double kFarthestPicture = 1 << 22;

// Beyond these a mapping from logical units to the page's puts coordinates past what GDI's 32-bit space and the
// arithmetic here hold: a logical unit larger than the largest page, the whole logical space smaller than a pixel, or
// its origin outside 32 bits.
constexpr double kLargestUnit = 1 << 20;
constexpr double kSmallestUnit = 1.0 / (1u << 31);
constexpr double kFarthestOrigin = 2147483647.0;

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

// Whether a record draws or clips with coordinates that the mapping takes to the page.
bool TakesCoordinates(DWORD type) {
    switch (type) {
        case EMR_SETPIXELV:
        case EMR_OFFSETCLIPRGN:
        case EMR_EXCLUDECLIPRECT:
        case EMR_INTERSECTCLIPRECT:
        case EMR_EXTFLOODFILL:
        case EMR_FILLPATH:
        case EMR_STROKEANDFILLPATH:
        case EMR_STROKEPATH:
        case EMR_FLATTENPATH:
        case EMR_WIDENPATH:
        case EMR_SELECTCLIPPATH:
        case EMR_FILLRGN:
        case EMR_FRAMERGN:
        case EMR_INVERTRGN:
        case EMR_PAINTRGN:
        case EMR_EXTSELECTCLIPRGN:
        case EMR_BITBLT:
        case EMR_STRETCHBLT:
        case EMR_MASKBLT:
        case EMR_PLGBLT:
        case EMR_SETDIBITSTODEVICE:
        case EMR_STRETCHDIBITS:
        case EMR_ALPHABLEND:
        case EMR_TRANSPARENTBLT:
        case EMR_GRADIENTFILL:
            return true;
        default:
            return ShapeDrawnBy(type) != Shape::None || IsTextRecord(type);
    }
}

bool IsWithinReach(const Matrix& toPage) {
    const double longer = std::max(Length(toPage.xAxis), Length(toPage.yAxis));
    const double farther = std::max(std::abs(toPage.origin.x), std::abs(toPage.origin.y));
    // Written so that a value that is not a number fails.
    return longer <= kLargestUnit && toPage.Scale() >= kSmallestUnit && farther <= kFarthestOrigin;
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

// Where a transfer of pixels puts them, in logical units.
std::optional<RECT> DestinationOf(const Record& record) {
    constexpr size_t kAfterBounds = sizeof(EMR) + sizeof(RECTL);
    switch (record.Type()) {
        case EMR_BITBLT:
        case EMR_STRETCHBLT:
        case EMR_MASKBLT:
        case EMR_ALPHABLEND:
        case EMR_TRANSPARENTBLT: {
            ByteReader in = record.From(kAfterBounds);
            const LONG x = in.I32(), y = in.I32();
            return RECT{x, y, LONG(x + int64_t{in.I32()}), LONG(y + int64_t{in.I32()})};
        }
        case EMR_STRETCHDIBITS: {
            const auto blit = record.As<EMRSTRETCHDIBITS>();
            return RECT{blit.xDest, blit.yDest, LONG(blit.xDest + int64_t{blit.cxDest}),
                        LONG(blit.yDest + int64_t{blit.cyDest})};
        }
        case EMR_SETDIBITSTODEVICE: {
            const auto blit = record.As<EMRSETDIBITSTODEVICE>();
            return RECT{blit.xDest, blit.yDest, LONG(blit.xDest + int64_t{blit.cxSrc}),
                        LONG(blit.yDest + int64_t{blit.cySrc})};
        }
        default:
            return std::nullopt;
    }
}

class Translator {
public:
    Translator(Surface& surface, FaceCache& faces) : surface_(surface), dc_(surface.Dc()), faces_(faces) {}

    // Prints what the record draws, and has GDI follow it. False for a damaged record, which GDI must not see.
    bool Print(const Record& record) {
        return Named(record, [&] {
            CheckRecord(record);
            CheckState(record);
            CheckSize(record);
            const bool translated = Translate(record);
            const UniquePen narrowed = NarrowedPenFor(record.Type());
            if (narrowed) surface_.Mend("a pen far wider than the page, which is drawn as wide as twice its diagonal");
            const bool movesPosition = IsTextRecord(record.Type()) && GetTextAlign(dc_) & TA_UPDATECP;
            if (!translated || movesPosition || surface_.HasBackdrop()) Follow(record, narrowed.get());
        });
    }

    // A record that GDI has been given before.
    void FollowAgain(const Record& record) {
        Named(record, [&] { Follow(record, NarrowedPenFor(record.Type()).get()); });
    }

private:
    // False when the step fails, which names the record and why.
    template <class Step>
    bool Named(const Record& record, Step step) {
        try {
            step();
            return true;
        } catch (const std::exception& fault) {
            surface_.Omit("a record of type " + std::to_string(record.Type()) + ", because " + ReasonOf(fault));
        }
        return false;
    }

    // GDI's time grows without bound with a line's width: a pen in its place for a record that strokes with a far
    // wider one, else null.
    UniquePen NarrowedPenFor(DWORD type) const {
        return StrokesWithPen(type) && !inPath_ ? NarrowedPen(dc_, WidestPen()) : nullptr;
    }

    // Has GDI play the record, with the narrowed pen in place of the selected one where there is one.
    void Follow(const Record& record, HPEN narrowed) {
        const DWORD type = record.Type();
        if (type == EMR_BEGINPATH || type == EMR_ENDPATH || type == EMR_ABORTPATH) inPath_ = type == EMR_BEGINPATH;
        std::optional<ScopedSelect> selected;
        if (narrowed) selected.emplace(dc_, narrowed);
        Play(surface_, record, inPath_);
        CountSavedStates(record);
    }

    // Throws Malformed for a record that the state of the device context would take beyond what can be drawn.
    void CheckState(const Record& record) const {
        if (TakesCoordinates(record.Type()) && !IsWithinReach(TransformOf(dc_))) {
            throw Malformed("its mapping takes it far beyond the page");
        }
        if (record.Type() == EMR_SAVEDC && savedStates_ >= kMostSavedStates) {
            throw Malformed("it saves more states than can be kept");
        }
    }

    // As GDI counts them: a level that is not there restores nothing.
    void CountSavedStates(const Record& record) {
        if (record.Type() == EMR_SAVEDC) ++savedStates_;
        if (record.Type() != EMR_RESTOREDC) return;
        const LONG relative = record.As<EMRRESTOREDC>().iRelative;
        if (relative < 0 && -relative <= savedStates_) savedStates_ += relative;
    }

    // A line twice as wide as the page's diagonal covers the whole page wherever on the page it runs, so any wider one
    // paints the same.
    double WidestPen() const {
        const SIZE page = surface_.Layout().size;
        return 2 * std::hypot(page.cx, page.cy);
    }

    // Throws Malformed for a figure or text that GDI could not draw in bounded time.
    void CheckSize(const Record& record) const {
        const auto curve = CurveBoxOf(record);
        const auto destination = DestinationOf(record);
        if (!curve && !destination && !IsTextRecord(record.Type())) return;
        const Matrix toPage = TransformOf(dc_);
        if (curve) {
            const RECT onPage = BoundsOf(Transformed(BoxOutline(*curve), toPage));
            if (std::max(Width(onPage), Height(onPage)) > kLargestCurve) {
                throw Malformed("its curve is far larger than the page");
            }
        }
        if (destination) {
            const Outline onPage = Transformed(BoxOutline(*destination), toPage);
            for (const Vertex& corner : onPage.figures[0].vertices) {
                if (!(std::max(std::abs(corner.at.x), std::abs(corner.at.y)) <= kFarthestPicture)) {
                    throw Malformed("its picture lies far beyond the page");
                }
            }
        }
        if (IsTextRecord(record.Type())) {
            LOGFONTW font{};
            GetObjectW(GetCurrentObject(dc_, OBJ_FONT), sizeof font, &font);
            if (std::max(std::abs(1.0 * font.lfHeight), std::abs(1.0 * font.lfWidth)) * toPage.Scale() > kLargestEm) {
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
    LONG savedStates_ = 0;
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

constexpr char kNoRoomToMix[] =
    "what mixes with the page below it, because the page is too large for that; lower the resolution";

// For each record that has been dealt with, whether it is sound.
using Progress = std::vector<bool>;

// Goes on where an earlier attempt ended; GDI only follows the records before that.
void PrintRecords(Surface& surface, FaceCache& faces, const Metafile& metafile, Progress& progress) {
    Translator translator(surface, faces);
    size_t index = 0;
    metafile.ForEachRecord(surface.Dc(), surface.Layout().frame, [&](const Record& record) {
        if (index == progress.size()) {
            progress.push_back(translator.Print(record));
        } else if (progress[index]) {
            translator.FollowAgain(record);
        }
        ++index;
    });
    surface.Flush();
}

void PrintBegunPage(Job& job, FaceCache& faces, const Metafile& metafile, const PageLayout& layout,
                    std::optional<Surface>& plain, Omissions& omissions) {
    Progress progress;
    try {
        return PrintRecords(*plain, faces, metafile, progress);
    } catch (const BackdropNeeded&) {
    }
    // Few pages need one, and painting it costs more than all the rest. So it is only begun now, and a page that is
    // too large for one keeps the rest of its drawing.
    std::optional<Backdrop> backdrop;
    try {
        plain.reset();
        backdrop.emplace(layout.size);
    } catch (const std::exception&) {
        plain.emplace(job, layout, nullptr, omissions);
        plain->LeaveOutMixing(kNoRoomToMix);
        return PrintRecords(*plain, faces, metafile, progress);
    }
    Surface surface(job, layout, &*backdrop, omissions);
    PrintRecords(surface, faces, metafile, progress);
}

}  // namespace

PrintedPage PrintPage(Job& job, FaceCache& faces, const Metafile& metafile) {
    const PageLayout layout = LayOut(metafile, job.writer.Settings());
    PrintedPage page;
    std::optional<Surface> plain(std::in_place, job, layout, nullptr, page.omissions);
    try {
        job.StartPage(layout.size);
    } catch (const std::runtime_error& refusal) {
        throw PageRefused(refusal.what());
    }
    // A document cannot take back a page that it has begun.
    try {
        PrintBegunPage(job, faces, metafile, layout, plain, page.omissions);
    } catch (const std::exception& failure) {
        page.unfinished = ReasonOf(failure);
    }
    if (!job.EndPage() && !page.unfinished) page.unfinished = "the document cannot hold some of its drawing";
    return page;
}

std::string ReasonOf(const std::exception& failure) {
    return dynamic_cast<const std::bad_alloc*>(&failure) ? "there is not enough memory" : failure.what();
}
