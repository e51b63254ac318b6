#include "companions/printdriver/page_printer.h"

#include "companions/printdriver/blits.h"
#include "companions/printdriver/dc_state.h"
#include "companions/printdriver/painting.h"
#include "companions/printdriver/text.h"

namespace {

constexpr int kFrameUnitsPerInch = 2540;
constexpr int kMarginUnitsPerInch = 254;
constexpr LONG kMaxPageSide = 1 << 20;

constexpr DWORD kDrawEscape = 105;
constexpr DWORD kLastRecordType = EMR_CREATECOLORSPACEW;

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

UniqueRegion ReadRegion(const Record& record, size_t offset) {
    ByteReader in = record.From(offset);
    const Bytes data = in.Rest();
    const size_t size = sizeof(RGNDATAHEADER) + in.Take(in.Get<RGNDATAHEADER>().nCount, sizeof(RECT)).size();
    UniqueRegion region(ExtCreateRegion(nullptr, size, reinterpret_cast<const RGNDATA*>(data.data())));
    if (!region) throw Malformed("a region is not valid");
    return region;
}

// Leaves of a region only its rim.
void Hollow(HRGN region, SIZE rim) {
    const UniqueRegion core(CreateRectRgn(0, 0, 0, 0)), moved(CreateRectRgn(0, 0, 0, 0));
    CombineRgn(core.get(), region, nullptr, RGN_COPY);
    for (const POINT shift : {POINT{rim.cx, 0}, POINT{-rim.cx, 0}, POINT{0, rim.cy}, POINT{0, -rim.cy}}) {
        CombineRgn(moved.get(), region, nullptr, RGN_COPY);
        OffsetRgn(moved.get(), shift.x, shift.y);
        CombineRgn(core.get(), core.get(), moved.get(), RGN_AND);
    }
    CombineRgn(region, region, core.get(), RGN_DIFF);
}

class Translator {
public:
    Translator(Surface& surface, FaceCache& faces) : surface_(surface), dc_(surface.Dc()), faces_(faces) {}

    // Prints what the record draws, and has GDI follow it.
    void Print(const Record& record) {
        try {
            if (Translate(record) && !surface_.HasBackdrop()) return;
        } catch (const Malformed& fault) {
            return surface_.Omit("a record of type " + std::to_string(record.Type()) + ", because " + fault.what());
        }
        Follow(record);
    }

    void Follow(const Record& record) {
        const DWORD type = record.Type();
        if (type == EMR_BEGINPATH || type == EMR_ENDPATH || type == EMR_ABORTPATH) inPath_ = type == EMR_BEGINPATH;
        if (type == EMR_SELECTCLIPPATH) surface_.RememberClipPath();
        record.Play();
    }

private:
    // Whether the record is done with: it changes nothing in the device context but its pixels.
    bool Translate(const Record& record) {
        const DWORD type = record.Type();
        if (const Shape shape = ShapeDrawnBy(type); shape != Shape::None) return !inPath_ && PrintShape(record, shape);
        if (IsTextRecord(type)) return !inPath_ && PrintTextCalls(record);
        if (PrintBlit(surface_, record) || PrintRegion(record)) return true;
        switch (type) {
            case EMR_FILLPATH:
            case EMR_STROKEPATH:
            case EMR_STROKEANDFILLPATH:
                Paint(surface_, ClosedIf(type == EMR_STROKEANDFILLPATH, PathOf(dc_)),
                      type == EMR_STROKEPATH ? nullptr : Brush(), type != EMR_FILLPATH);
                return DiscardPath();
            case EMR_SETPIXELV:
                PrintPixel(record.As<EMRSETPIXELV>());
                return true;
            case EMR_EXTFLOODFILL:
                surface_.Rasterize(surface_.Layout().frame);
                return true;
            case EMR_GDICOMMENT:
                CheckComment(record);
                return true;
            case EMR_GLSRECORD:
            case EMR_GLSBOUNDEDRECORD:
                surface_.Omit("OpenGL drawing");
                return true;
            case kDrawEscape:
                surface_.Omit("drawing in a particular printer's language");
                return true;
        }
        if (type == 0 || type > kLastRecordType) throw Malformed("that type is unknown");
        return false;
    }

    HGDIOBJ Brush() const { return GetCurrentObject(dc_, OBJ_BRUSH); }

    static Outline ClosedIf(bool close, Outline path) {
        for (Figure& figure : path.figures) {
            figure.closed |= close;
        }
        return path;
    }

    // On a backdrop the path is still to be painted.
    bool DiscardPath() {
        if (!surface_.HasBackdrop()) AbortPath(dc_);
        return true;
    }

    // GDI works out the geometry: the record is played into a path.
    bool PrintShape(const Record& record, Shape shape) {
        std::optional<ScopedSaveDC> toBePlayedAgain;
        if (surface_.HasBackdrop()) toBePlayedAgain.emplace(dc_);
        BeginPath(dc_);
        record.Play();
        EndPath(dc_);
        const Outline outline = PathOf(dc_);
        AbortPath(dc_);
        Paint(surface_, outline, shape == Shape::Area ? Brush() : nullptr, true);
        return true;
    }

    bool PrintTextCalls(const Record& record) {
        for (const TextCall& call : ReadTextCalls(dc_, record)) {
            PrintText(surface_, faces_, call);
        }
        return !(GetTextAlign(dc_) & TA_UPDATECP);
    }

    bool PrintRegion(const Record& record) {
        const auto onPage = [&](const UniqueRegion& region) {
            return Transformed(OutlineOf(region.get()), TransformOf(dc_));
        };
        switch (record.Type()) {
            case EMR_PAINTRGN:
                Paint(surface_, onPage(ReadRegion(record, offsetof(EMRPAINTRGN, RgnData))), Brush(), false);
                return true;
            case EMR_FILLRGN:
                Paint(surface_, onPage(ReadRegion(record, offsetof(EMRFILLRGN, RgnData))),
                      record.Object(record.As<EMRFILLRGN>().ihBrush), false);
                return true;
            case EMR_FRAMERGN: {
                const auto frame = record.As<EMRFRAMERGN>();
                const UniqueRegion region = ReadRegion(record, offsetof(EMRFRAMERGN, RgnData));
                Hollow(region.get(), frame.szlStroke);
                Paint(surface_, onPage(region), record.Object(frame.ihBrush), false);
                return true;
            }
            case EMR_INVERTRGN:
                surface_.Rasterize(BoundsOf(onPage(ReadRegion(record, offsetof(EMRINVERTRGN, RgnData)))));
                return true;
            default:
                return false;
        }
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
    if (size.cx > kMaxPageSide || size.cy > kMaxPageSide) throw std::runtime_error("the page is too large");
    return {size, frame, dpi, {dpi / metafile.SourceDpiX(), dpi / metafile.SourceDpiY()}};
}

// Prints the records from the one numbered `next` on, and counts it up; GDI only follows those before it.
void PrintRecords(Surface&& surface, FaceCache& faces, const Metafile& metafile, size_t& next) {
    Translator translator(surface, faces);
    size_t index = 0;
    metafile.ForEachRecord(surface.Dc(), surface.Layout().frame, [&](const Record& record) {
        if (index++ < next) return translator.Follow(record);
        translator.Print(record);
        ++next;
    });
    surface.Flush();
}

}  // namespace

Omissions PrintPage(Job& job, FaceCache& faces, const Metafile& metafile) {
    const PageLayout layout = LayOut(metafile, job.writer.Settings());
    Omissions omissions;
    size_t next = 0;
    job.StartPage(layout.size);
    try {
        PrintRecords(Surface(job, layout, nullptr, omissions), faces, metafile, next);
    } catch (const BackdropNeeded&) {
        // Few pages need one, and painting it costs more than all the rest. So it is only now made up for.
        Backdrop backdrop(layout.size);
        PrintRecords(Surface(job, layout, &backdrop, omissions), faces, metafile, next);
    }
    job.EndPage();
    return omissions;
}
