// Pens, patterns and pictures as GDI draws them on the page's own device, seen four ways: through GDI's playback,
// through Poppler, and through both raster plug-ins.
#include <algorithm>
#include <cmath>
#include <functional>

#include "tests/companions/printdriver/test_page.h"
#include "tests/support/files.h"
#include "tests/support/opened_document.h"
#include "tests/support/pdf_judge.h"
#include "tests/support/printer_data.h"
#include "tests/support/test.h"
#include "tests/viewovd/print/printing.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0), kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255);

// A picture of a page at its natural size, whoever drew it.
class Picture {
public:
    Picture(SIZE size, std::vector<COLORREF> pixels) : size_(size), pixels_(std::move(pixels)) {}

    static Picture Of(const Canvas& canvas) { return From(canvas, {canvas.Bounds().right, canvas.Bounds().bottom}); }
    static Picture Of(const RenderedPage& page) { return From(page, page.Size()); }
    // Its upper left part.
    static Picture Of(const RenderedPage& page, SIZE size) { return From(page, size); }

    SIZE Size() const { return size_; }
    COLORREF At(int x, int y) const { return pixels_[y * size_.cx + x]; }
    bool IsOn(int x, int y) const { return x >= 0 && y >= 0 && x < size_.cx && y < size_.cy; }

private:
    template <class Source>
    static Picture From(const Source& source, SIZE size) {
        std::vector<COLORREF> pixels;
        for (int y = 0; y < size.cy; ++y) {
            for (int x = 0; x < size.cx; ++x) {
                pixels.push_back(source.At(x, y));
            }
        }
        return {size, std::move(pixels)};
    }

    SIZE size_;
    std::vector<COLORREF> pixels_;
};

Picture Played(const std::wstring& page, SIZE size) {
    const Canvas canvas(size.cx, size.cy);
    const RECT bounds = canvas.Bounds();
    const Unique<HENHMETAFILE, DeleteEnhMetaFile> metafile(GetEnhMetaFileW(page.c_str()));
    PlayEnhMetaFile(canvas.dc(), metafile.get(), &bounds);
    return Picture::Of(canvas);
}

Picture Played(const std::wstring& page, int side = kPageSide) {
    return Played(page, SIZE{side, side});
}

Picture Viewed(const char* document, int page, int quality, int zoom, SIZE size) {
    const Canvas canvas(size.cx * zoom / 100, size.cy * zoom / 100);
    REQUIRE(OpenedDocument(document, quality).Draw(canvas, page, zoom) == VR_OK);
    return Picture::Of(canvas);
}

Picture Viewed(const char* document, int page, int quality, int zoom = 100, int side = kPageSide) {
    return Viewed(document, page, quality, zoom, SIZE{side, side});
}

// A printed page at the zoom, through Poppler and both plug-ins; the size is the page's at 100 %.
std::vector<std::pair<const char*, std::function<Picture()>>> ViewsOf(const PdfJudge& pdf, const std::string& document,
                                                                      int zoom, SIZE size) {
    return {
        {"pdftoppm", [&pdf, zoom] { return Picture::Of(pdf.Render(96 * zoom / 100)); }},
        {"gdi", [=] { return Viewed(document.c_str(), 0, kGdiQuality, zoom, size); }},
        {"vector", [=] { return Viewed(document.c_str(), 0, kVectorQuality, zoom, size); }},
    };
}

Picture SeenByGhostscript(const PdfJudge& pdf, int dpi) {
    return Picture::Of(RenderedPage(
        pdf.Ask("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=ppmraw -r" + std::to_string(dpi) + " -sOutputFile=-")));
}

// The pictures are left in the working folder, for a look at what differs.
void SaveBmp(const Picture& picture, const std::wstring& path) {
    const Canvas canvas(picture.Size().cx, picture.Size().cy);
    for (int y = 0; y < picture.Size().cy; ++y) {
        for (int x = 0; x < picture.Size().cx; ++x) {
            SetPixelV(canvas.dc(), x, y, picture.At(x, y));
        }
    }
    canvas.SaveBmp(path);
}

// The pixels of one picture that have no pixel of nearly the same colour in the other within the reach.
int Unmatched(const Picture& seen, const Picture& judge, int reach, int tolerance) {
    int count = 0;
    for (int y = 0; y < seen.Size().cy; ++y) {
        for (int x = 0; x < seen.Size().cx; ++x) {
            bool matched = false;
            for (int dy = -reach; dy <= reach && !matched; ++dy) {
                for (int dx = -reach; dx <= reach && !matched; ++dx) {
                    matched = judge.IsOn(x + dx, y + dy) &&
                              ColourDistance(seen.At(x, y), judge.At(x + dx, y + dy)) <= tolerance;
                }
            }
            count += !matched;
        }
    }
    return count;
}

struct Scene {
    std::string name;
    void (*draw)(HDC);
    // The same page in a form that every GDI plays, where this one has JPEG or PNG files, which not every GDI does.
    void (*judge)(HDC) = nullptr;
};

HPEN CosmeticPen(DWORD style, COLORREF colour) {
    const LOGBRUSH brush{BS_SOLID, colour};
    return ExtCreatePen(PS_COSMETIC | style, 1, &brush, 0, nullptr);
}

void Line(HDC dc, int x0, int y0, int x1, int y1) {
    MoveToEx(dc, x0, y0, nullptr);
    LineTo(dc, x1, y1);
}

// Logical units become those of a page of 600 dots an inch.
void UseUnitsOf600(HDC dc) {
    SetGraphicsMode(dc, GM_ADVANCED);
    const XFORM shrink{96 / 600.0f, 0, 0, 96 / 600.0f, 0, 0};
    SetWorldTransform(dc, &shrink);
}

// 4 pixels square, in quarters: red and blue above, black and white below.
constexpr COLORREF kQuarters[] = {kRed, kBlue, kBlack, kWhite};
constexpr RECT kPicturePlace{20, 20, 172, 172};

// A bitmap record that GDI does not write itself: a header, and the pixels or the file that stand for them.
void AddBitmap(HDC dc, Bytes header, Bytes bits, DWORD width, DWORD height) {
    constexpr DWORD kHeaderAt = sizeof(EMRSTRETCHDIBITS);
    const auto [left, top, right, bottom] = kPicturePlace;
    std::vector<DWORD> fields{0,
                              0,
                              0,
                              0,
                              DWORD(left),
                              DWORD(top),
                              0,
                              0,
                              width,
                              height,
                              kHeaderAt,
                              DWORD(header.size()),
                              DWORD(kHeaderAt + header.size()),
                              DWORD(bits.size()),
                              DIB_RGB_COLORS,
                              SRCCOPY,
                              DWORD(right - left),
                              DWORD(bottom - top)};
    ByteWriter data;
    data.Append(header);
    data.Append(bits);
    while (data.Size() % 4)
        data.U8(0);
    const ByteBuffer bytes = data.Finish();
    const auto words = ByteReader(bytes).GetMany<std::vector<DWORD>>(bytes.size() / 4);
    fields.insert(fields.end(), words.begin(), words.end());
    AddRecord(dc, EMR_STRETCHDIBITS, fields);
}

void DrawQuarters(HDC dc) {
    for (int i = 0; i < 4; ++i) {
        const UniqueBrush brush(CreateSolidBrush(kQuarters[i]));
        const RECT quarter{kPicturePlace.left + i % 2 * 76, kPicturePlace.top + i / 2 * 76,
                           kPicturePlace.left + i % 2 * 76 + 76, kPicturePlace.top + i / 2 * 76 + 76};
        FillRect(dc, &quarter, brush.get());
    }
}

// A file made by a program that we did not write.
ByteBuffer QuartersFile(const std::string& name) {
    RunOnHost(
        "convert \\( -size 2x2 xc:red xc:blue +append \\) \\( -size 2x2 xc:black xc:white +append \\) "
        "-append -sampling-factor 1x1 -quality 100 " +
        name);
    return LoadFile(AnsiToWide(name));
}

void DrawCoreBitmap(HDC dc) {
    ByteWriter header;
    header.Put(BITMAPCOREHEADER{sizeof(BITMAPCOREHEADER), 4, 4, 1, 4});
    for (const COLORREF colour : kQuarters) {
        header.Put(RGBTRIPLE{GetBValue(colour), GetGValue(colour), GetRValue(colour)});
    }
    header.Append(ByteBuffer(12 * 3));
    const uint32_t rows[] = {0x3322, 0x3322, 0x1100, 0x1100};  // from the bottom
    AddBitmap(dc, header.Finish(), BytesOf(rows), 4, 4);
}

template <DWORD kCompression>
void DrawFileBitmap(HDC dc) {
    const ByteBuffer file = LoadFile(kCompression == BI_JPEG ? L"quarters.jpg" : L"quarters.png");
    const BITMAPINFOHEADER header{sizeof header, 4, 4, 1, 0, kCompression, DWORD(file.size())};
    AddBitmap(dc, BytesOf(header), file, 4, 4);
}

UniqueBitmap Checks() {
    const uint16_t rows[] = {0xF0, 0xF0, 0xF0, 0xF0, 0x0F, 0x0F, 0x0F, 0x0F};
    return UniqueBitmap(CreateBitmap(8, 8, 1, 1, rows));
}

const std::vector<Scene> kScenes = {
    {"pens of a pixel",
     [](HDC dc) {
         UseObject(dc, CreatePen(PS_SOLID, 0, kBlack));
         for (int i = 0; i < 6; ++i) {
             Line(dc, 10, 10 + i * 8, 182, 10 + i * 8);
             Line(dc, 10 + i * 8, 60, 10 + i * 8, 182);
         }
         UseObject(dc, CreatePen(PS_SOLID, 1, kBlue));
         for (int i = 0; i < 8; ++i) {
             Line(dc, 70, 182, 70 + i * 14, 70);
         }
         UseObject(dc, CosmeticPen(PS_SOLID, kRed));
         Arc(dc, 60, 60, 180, 180, 180, 120, 60, 120);
         const POINT curve[] = {{70, 80}, {120, 200}, {140, 20}, {180, 170}};
         PolyBezier(dc, curve, 4);
     }},
    {"pens thinner than a pixel",
     [](HDC dc) {
         SetGraphicsMode(dc, GM_ADVANCED);
         const XFORM shrink{0.25f, 0, 0, 0.25f, 0, 0};
         SetWorldTransform(dc, &shrink);
         for (int width = 1; width <= 3; ++width) {
             UseObject(dc, CreatePen(PS_SOLID, width, kBlack));
             for (int i = 0; i < 4; ++i) {
                 const int y = 40 + (width * 4 + i) * 40;
                 Line(dc, 40, y, 728, y + i * 30);
             }
         }
         UseObject(dc, CreatePen(PS_SOLID, 2, kBlue));
         Ellipse(dc, 200, 100, 700, 600);
     }},
    {"pens of two, four and six units of a page of 600 dots an inch",
     [](HDC dc) {
         UseUnitsOf600(dc);
         for (int i = 0; i < 3; ++i) {
             UseObject(dc, CreatePen(PS_SOLID, 2 + i * 2, kBlack));
             Line(dc, 60, 100 + i * 100, 1140, 100 + i * 100);
             Line(dc, 60, 400 + i * 80, 1140, 480 + i * 100);
             Line(dc, 150 + i * 150, 720, 150 + i * 150, 1140);
         }
         UseObject(dc, CreatePen(PS_SOLID, 4, kBlue));
         Ellipse(dc, 700, 720, 1100, 1120);
         UseObject(dc, CreatePen(PS_SOLID, 6, kRed));
         Rectangle(dc, 540, 760, 660, 1100);
     }},
    {"dashes and dots",
     [](HDC dc) {
         int y = 12;
         for (const DWORD style : {PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT, PS_ALTERNATE}) {
             UseObject(dc, CosmeticPen(style, kBlack));
             Line(dc, 10, y, 182, y);
             Line(dc, 10, y + 8, 182, y + 40);
             y += 16;
         }
         const LOGBRUSH blue{BS_SOLID, kBlue};
         UseObject(dc, ExtCreatePen(PS_GEOMETRIC | PS_DOT | PS_ENDCAP_FLAT, 1, &blue, 0, nullptr));
         Line(dc, 10, 100, 182, 100);
         UseObject(dc, CreatePen(PS_DOT, 0, kBlue));
         Rectangle(dc, 20, 130, 100, 180);
         UseObject(dc, CreatePen(PS_DASH, 1, kRed));
         Ellipse(dc, 110, 130, 180, 180);
     }},
    {"pattern brushes with an origin",
     [](HDC dc) {
         SetTextColor(dc, kBlue);
         SetBkColor(dc, kWhite);
         SelectObject(dc, GetStockObject(NULL_PEN));
         UseObject(dc, CreatePatternBrush(Checks().get()));
         SetBrushOrgEx(dc, 3, 5, nullptr);
         Rectangle(dc, 10, 10, 90, 90);
         SetBrushOrgEx(dc, 0, 0, nullptr);
         Ellipse(dc, 100, 10, 182, 90);
         SetBrushOrgEx(dc, 6, 1, nullptr);
         PatBlt(dc, 10, 100, 172, 82, PATCOPY);
     }},
    {"a bitmap with a core header", DrawCoreBitmap},
    {"a JPEG bitmap", DrawFileBitmap<BI_JPEG>, DrawQuarters},
    {"a PNG bitmap", DrawFileBitmap<BI_PNG>, DrawQuarters},
};

std::wstring PageOf(const std::wstring& set, size_t scene) {
    return set + L"-" + std::to_wstring(scene) + L".emf";
}

// Each picture is judged against GDI's: within a pixel of where GDI has a colour, it must have nearly the same colour,
// and the other way round. Poppler and VectorRaster smooth edges and pictures, so they are allowed more of a
// difference in colour. The pixels that may still differ are those of dashes on slanted lines, which GDI counts in
// steps of whole pixels and a document along the line.
constexpr int kReach = 1;
constexpr int kMaxUnmatched = kPageSide * kPageSide / 200;

struct Viewer {
    const wchar_t* name;
    int tolerance;
    std::function<Picture(size_t page)> view;
};

// Prints the scenes at the resolution, and compares the pages with GDI's playback at natural size.
void Compare(const std::vector<Scene>& scenes, int dpi) {
    ClearPrinterData();
    SetPrinterNumber(printer_data::kResolution, dpi);
    const std::wstring set = L"at" + std::to_wstring(dpi);
    std::wstring pages;
    for (size_t i = 0; i < scenes.size(); ++i) {
        SavePage(PageOf(set, i), scenes[i].draw);
        if (scenes[i].judge) SavePage(PageOf(set + L"-judge", i), scenes[i].judge);
        pages += L" " + PageOf(set, i);
    }
    PrintAs(set + L".pdf", pages);
    PrintAs(set + L".ovdf", pages);

    const PdfJudge pdf(set + L".pdf");
    const std::string document = WideToAnsi(set + L".ovdf");
    const Viewer viewers[] = {
        {L"pdf", 128, [&](size_t page) { return Picture::Of(pdf.Render(96, page + 1)); }},
        {L"gdi", 64, [&](size_t page) { return Viewed(document.c_str(), page, kGdiQuality); }},
        {L"vector", 128, [&](size_t page) { return Viewed(document.c_str(), page, kVectorQuality); }},
    };
    for (size_t i = 0; i < scenes.size(); ++i) {
        CAPTURE(scenes[i].name);
        const Picture played = Played(PageOf(scenes[i].judge ? set + L"-judge" : set, i));
        SaveBmp(played, set + L"-" + std::to_wstring(i) + L"-played.bmp");
        for (const auto& [name, tolerance, view] : viewers) {
            CAPTURE(WideToAnsi(name));
            const Picture seen = view(i);
            SaveBmp(seen, set + L"-" + std::to_wstring(i) + L"-" + name + L".bmp");
            CHECK(Unmatched(seen, played, kReach, tolerance) <= kMaxUnmatched);
            CHECK(Unmatched(played, seen, kReach, tolerance) <= kMaxUnmatched);
        }
    }
}

}  // namespace

TEST_CASE("pens, patterns and pictures look the same through GDI, in a PDF and in both plug-ins") {
    QuartersFile("quarters.jpg");
    QuartersFile("quarters.png");
    // Here a pixel of the page is one of the screen, so dashes and patterns compare too.
    Compare(kScenes, 96);
    // Here the lines are far thinner than a pixel of the screen, but still as heavy as GDI draws them at natural size.
    Compare({kScenes.begin(), kScenes.begin() + 3}, 600);
}

TEST_CASE("a line is as wide on paper as GDI draws it on the page's own device") {
    // In units of the page; none for a cosmetic pen, which is one of them wide.
    static constexpr int kWidths[] = {0, 1, 2, 4, 5, 6, 12};
    constexpr int kPitch = 140, kAcross = 600;
    ClearPrinterData();
    SetPrinterNumber(printer_data::kResolution, 600);
    SavePage(L"weights.emf", [](HDC dc) {
        UseUnitsOf600(dc);
        for (int i = 0; i < int(std::size(kWidths)); ++i) {
            UseObject(dc, CreatePen(PS_SOLID, kWidths[i], kBlack));
            Line(dc, 100, kPitch / 2 + i * kPitch, 1100, kPitch / 2 + i * kPitch);
        }
    });
    PrintAs(L"weights.pdf", L"weights.emf");
    PrintAs(L"weights.ovdf", L"weights.emf");

    const PdfJudge pdf(L"weights.pdf");
    // Those of six and twelve are stored as lines, which keep their width at every zoom.
    CHECK(CountOf("\n0.72 w\n", pdf.Source()) == 1);
    CHECK(CountOf("\n1.44 w\n", pdf.Source()) == 1);
    const std::pair<std::string, std::function<Picture()>> views[] = {
        {"pdftoppm", [&] { return Picture::Of(pdf.Render(600)); }},
        {"ghostscript", [&] { return SeenByGhostscript(pdf, 600); }},
        {"gdi", [] { return Viewed("weights.ovdf", 0, kGdiQuality, 625); }},
        {"vector", [] { return Viewed("weights.ovdf", 0, kVectorQuality, 625); }},
    };
    for (const auto& [name, view] : views) {
        CAPTURE(name);
        const Picture seen = view();
        REQUIRE(seen.Size().cx == 1200);
        for (int i = 0; i < int(std::size(kWidths)); ++i) {
            CAPTURE(kWidths[i]);
            int pixels = 0;
            for (int y = i * kPitch; y < (i + 1) * kPitch; ++y) {
                pixels += ColourDistance(seen.At(kAcross, y), kWhite) > 127;
            }
            CHECK(std::abs(pixels - std::max(1, kWidths[i])) <= 1);
        }
    }
}

TEST_CASE("a picture file that does not decode to its header's size is named, and the rest is printed") {
    ClearPrinterData();
    QuartersFile("quarters.png");
    SavePage(L"files.emf", [](HDC dc) {
        const ByteBuffer png = LoadFile(L"quarters.png");
        const auto pngOfWidth = [&](LONG width) {
            return BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), width, 4, 1, 0, BI_PNG, DWORD(png.size())};
        };
        AddBitmap(dc, BytesOf(pngOfWidth(5)), png, 4, 4);
        const BITMAPINFOHEADER jpeg{sizeof jpeg, 4, 4, 1, 0, BI_JPEG, 16};
        AddBitmap(dc, BytesOf(jpeg), ByteBuffer(16, 0xD8), 4, 4);
        AddBitmap(dc, BytesOf(pngOfWidth(4)), png, 4, 4);
    });
    const Outcome outcome = RunPrint(L"--folder . --name files.pdf files.emf");
    CHECK(outcome.exitCode == 0);
    CHECK(CountOf("type 81, because the bitmap's picture cannot be decoded", outcome.messages) == 1);
    CHECK(CountOf("type 81, because the bitmap's picture is not of the size that its header says", outcome.messages) ==
          1);
    const RenderedPage page = PdfJudge(L"files.pdf").Render(96);
    CHECK(ColourDistance(page.At(40, 40), kRed) < 16);
    CHECK(ColourDistance(page.At(150, 150), kWhite) < 16);
}

namespace {

// A part of a page that draws one thing, and what is measured of it, in pixels of the device for which the page was
// drawn (at 96 dots an inch).
struct Region {
    const char* name;
    RECT area;
    void (*draw)(HDC dc, const RECT& area);
    enum class Measure { Rows, Columns, Cells, Bounds } measure;
    bool band = false;  // a band whose edges fall within units of the page, which GDI rounds one way or the other
};

bool IsInk(COLORREF colour) {
    return ColourDistance(colour, kWhite) > 127;
}

RECT Scaled(const RECT& area, double scale) {
    return {LONG(std::lround(area.left * scale)), LONG(std::lround(area.top * scale)),
            LONG(std::lround(area.right * scale)), LONG(std::lround(area.bottom * scale))};
}

// The rows of ink across a level line, or the columns across an upright one, that most places of the middle half of
// its area have.
int InkAcross(const Picture& picture, const RECT& area, bool level) {
    const auto [left, top, right, bottom] = area;
    const LONG from = level ? left + (right - left) / 4 : top + (bottom - top) / 4;
    const LONG to = level ? right - (right - left) / 4 : bottom - (bottom - top) / 4;
    std::vector<int> counts;
    for (LONG along = from; along < to; ++along) {
        int count = 0;
        for (LONG across = level ? top : left; across < (level ? bottom : right); ++across) {
            count += IsInk(level ? picture.At(along, across) : picture.At(across, along));
        }
        counts.push_back(count);
    }
    std::ranges::nth_element(counts, counts.begin() + counts.size() / 2);
    return counts[counts.size() / 2];
}

struct CellFigures {
    double period;  // in pixels, between the changes from paper to ink along the rows; 0 without such changes
    double plain;   // the share of pixels that are nearly black or nearly white
};

CellFigures CellsOf(const Picture& picture, const RECT& area) {
    int plain = 0, rows = 0;
    double periods = 0;
    for (LONG y = area.top; y < area.bottom; ++y) {
        std::vector<LONG> rises;  // from paper to ink
        for (LONG x = area.left; x < area.right; ++x) {
            const COLORREF colour = picture.At(x, y);
            plain += ColourDistance(colour, kBlack) < 64 || ColourDistance(colour, kWhite) < 64;
            if (x > area.left && IsInk(colour) && !IsInk(picture.At(x - 1, y))) rises.push_back(x);
        }
        if (rises.size() < 2) continue;
        periods += double(rises.back() - rises.front()) / (rises.size() - 1);
        ++rows;
    }
    const double pixels = double(area.right - area.left) * (area.bottom - area.top);
    return {rows ? periods / rows : 0, plain / pixels};
}

// The smallest box that holds the ink of the area.
RECT InkBoundsIn(const Picture& picture, const RECT& area) {
    RECT ink{};
    for (LONG y = area.top; y < area.bottom; ++y) {
        for (LONG x = area.left; x < area.right; ++x) {
            if (!IsInk(picture.At(x, y))) continue;
            const RECT pixel{x, y, x + 1, y + 1};
            UnionRect(&ink, &ink, &pixel);
        }
    }
    return ink;
}

enum class Pen { Zero, One, CosmeticOne, GeometricOne, Three };

void UsePen(HDC dc, Pen pen) {
    const LOGBRUSH black{BS_SOLID, kBlack};
    switch (pen) {
        case Pen::Zero:
            return UseObject(dc, CreatePen(PS_SOLID, 0, kBlack));
        case Pen::One:
            return UseObject(dc, CreatePen(PS_SOLID, 1, kBlack));
        case Pen::CosmeticOne:
            return UseObject(dc, ExtCreatePen(PS_COSMETIC | PS_SOLID, 1, &black, 0, nullptr));
        case Pen::GeometricOne:
            return UseObject(dc, ExtCreatePen(PS_GEOMETRIC | PS_SOLID, 1, &black, 0, nullptr));
        case Pen::Three:
            return UseObject(dc, CreatePen(PS_SOLID, 3, kBlack));
    }
}

// Along the middle of the area, a level line in the upper half of the page, an upright one to its right.
template <Pen kPen, bool kLevel>
void DrawLineOf(HDC dc, const RECT& area) {
    UsePen(dc, kPen);
    const auto [left, top, right, bottom] = area;
    kLevel ? Line(dc, left + 4, (top + bottom) / 2, right - 4, (top + bottom) / 2)
           : Line(dc, (left + right) / 2, top + 4, (left + right) / 2, bottom - 4);
}

template <Pen kPen>
constexpr RECT kLevelArea{10, 8 + 16 * int(kPen), 90, 24 + 16 * int(kPen)};
template <Pen kPen>
constexpr RECT kUprightArea{104 + 16 * int(kPen), 8, 120 + 16 * int(kPen), 88};

// A rule as a table draws it for a device of 600 dots an inch: a band 6 units thick, which is under a pixel at 100 %,
// and a line of width 0 along its top or left edge. Its edge lies a third of a pixel into a row or column at 100 %, so
// that the band's middle lies in the next.
template <bool kLevel>
void DrawRule(HDC dc, const RECT& area) {
    constexpr int kThickness = 6, kEdgeWithin = 2;
    const ScopedSaveDC saved(dc);
    UseUnitsOf600(dc);
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    UseObject(dc, CreatePen(PS_SOLID, 0, kBlack));
    const auto units = [](LONG pixels) { return LONG(std::lround(pixels * 600.0 / 96)); };
    const LONG from = units(kLevel ? area.left : area.top) + 25, to = units(kLevel ? area.right : area.bottom) - 25;
    // A multiple of 25 units is a whole number of pixels at 100 %.
    const LONG edge =
        units(kLevel ? (area.top + area.bottom) / 2 : (area.left + area.right) / 2) / 25 * 25 + kEdgeWithin;
    if (kLevel) {
        PatBlt(dc, from, edge, to - from, kThickness, PATCOPY);
        Line(dc, from, edge, to, edge);
    } else {
        PatBlt(dc, edge, from, kThickness, to - from, PATCOPY);
        Line(dc, edge, from, edge, to);
    }
}

// Squares of 4 pixels of the brush, black and white in turn; measured inside the edges of the box.
void DrawChecks(HDC dc, const RECT& area) {
    struct {
        BITMAPINFOHEADER header{sizeof header, 8, 8, 1, 1, BI_RGB};
        RGBQUAD colours[2]{{0, 0, 0, 0}, {255, 255, 255, 0}};
        uint32_t rows[8]{0xF0, 0xF0, 0xF0, 0xF0, 0x0F, 0x0F, 0x0F, 0x0F};
    } const checks;
    SelectObject(dc, GetStockObject(NULL_PEN));
    UseObject(dc, CreateDIBPatternBrushPt(&checks, DIB_RGB_COLORS));
    Rectangle(dc, area.left - 4, area.top - 4, area.right + 5, area.bottom + 5);
}

// Upright lines 8 pixels apart.
void DrawHatch(HDC dc, const RECT& area) {
    SelectObject(dc, GetStockObject(NULL_PEN));
    UseObject(dc, CreateHatchBrush(HS_VERTICAL, kBlack));
    Rectangle(dc, area.left - 4, area.top - 4, area.right + 5, area.bottom + 5);
}

// A column of a face whose glyphs stand upright in it, written downwards, with the glyphs' tops to the right: one
// hangs from its top at the right of the area, the other stands on its baseline at its left.
template <UINT kAlign>
void DrawColumn(HDC dc, const RECT& area) {
    UseFont(dc, L"@WenQuanYi Micro Hei", 20, FW_NORMAL, 270);
    SetTextAlign(dc, kAlign);
    Write(dc, kAlign == TA_BASELINE ? area.left + 4 : area.right - 2, area.top + 4, L"\u4E2D\u6587\u5B57");
}

using enum Region::Measure;
const Region kRegions[] = {
    {"pen of width 0, level", kLevelArea<Pen::Zero>, DrawLineOf<Pen::Zero, true>, Rows},
    {"pen of width 1, level", kLevelArea<Pen::One>, DrawLineOf<Pen::One, true>, Rows},
    {"cosmetic pen of width 1, level", kLevelArea<Pen::CosmeticOne>, DrawLineOf<Pen::CosmeticOne, true>, Rows},
    {"geometric pen of width 1, level", kLevelArea<Pen::GeometricOne>, DrawLineOf<Pen::GeometricOne, true>, Rows},
    {"pen of width 3, level", kLevelArea<Pen::Three>, DrawLineOf<Pen::Three, true>, Rows},
    {"pen of width 0, upright", kUprightArea<Pen::Zero>, DrawLineOf<Pen::Zero, false>, Columns},
    {"pen of width 1, upright", kUprightArea<Pen::One>, DrawLineOf<Pen::One, false>, Columns},
    {"cosmetic pen of width 1, upright", kUprightArea<Pen::CosmeticOne>, DrawLineOf<Pen::CosmeticOne, false>, Columns},
    {"geometric pen of width 1, upright", kUprightArea<Pen::GeometricOne>, DrawLineOf<Pen::GeometricOne, false>,
     Columns},
    {"pen of width 3, upright", kUprightArea<Pen::Three>, DrawLineOf<Pen::Three, false>, Columns},
    {"rule of a band with a line along its edge, level", {10, 88, 90, 100}, DrawRule<true>, Rows, true},
    {"rule of a band with a line along its edge, upright", {90, 8, 102, 88}, DrawRule<false>, Columns, true},
    {"pattern of 4-pixel checks", {14, 108, 86, 180}, DrawChecks, Cells},
    {"hatch", {108, 108, 132, 180}, DrawHatch, Cells},
    {"vertical text hanging from its top", {140, 100, 165, 190}, DrawColumn<TA_TOP>, Bounds},
    {"vertical text on its baseline", {165, 100, 190, 190}, DrawColumn<TA_BASELINE>, Bounds},
};

}  // namespace

// Each region is measured in GDI's playback of the page at the same size, and in the PDF and both plug-ins: a line has
// as many rows or columns of ink as GDI gives it. GDI keeps a brush's pixels at the device's size at every scale, so
// its cells judge only at natural size; at the page's own size they must have grown with the page. The page is drawn
// for screens of 96, 90 and 72 dots an inch, where a pixel is 6.25, 6.67 and 8.33 units of the page. On the last, a
// pen of a pixel is 1.33 pixels wide at 100 %, which GDI draws one row wide and smoothing outputs may spread over two.
// A column of vertical text stands within 3 pixels of where GDI plays it, at every size. On paper, which has the
// page's resolution, cells have the period that they have in the PDF, both as Ghostscript draws them at twice a
// screen's resolution, to half a percent: a driver that cuts a picture at the box of its clip stretches the whole
// pixels that it keeps over the rest, and so makes cells 1 to 3 % smaller. The three pages go to the printer in one
// job, since each job takes seconds.
TEST_CASE("a page printed at 600 dots an inch shows its lines, patterns and vertical text as GDI plays them") {
    constexpr int kDpis[] = {96, 90, 72};
    constexpr int kSheetDpi = 192;
    const auto setOf = [](int dpi) { return L"regions" + std::to_wstring(dpi); };
    ClearPrinterData();
    SetPrinterNumber(printer_data::kResolution, 600);
    std::wstring pages;
    for (const int dpi : kDpis) {
        CAPTURE(dpi);
        const std::wstring set = setOf(dpi);
        pages += L" " + set + L".emf";
        SavePage(set + L".emf",
                 [](HDC dc) {
                     for (const Region& region : kRegions) {
                         region.draw(dc, region.area);
                     }
                 },
                 kPageSide, {dpi, dpi});
        PrintAs(set + L".pdf", set + L".emf");
        PrintAs(set + L".ovdf", set + L".emf");
        const PdfJudge pdf(set + L".pdf");
        const std::string document = WideToAnsi(set + L".ovdf");
        const int side = std::lround(kPageSide * 96.0 / dpi);
        const Picture natural = Played(set + L".emf");

        // At 100 %, and at the page's own size.
        for (const int zoom : {100, 625}) {
            CAPTURE(zoom);
            const double scale = zoom / 100.0 * 96 / dpi;
            const std::wstring size = std::to_wstring(zoom);
            for (const auto& [name, view] : ViewsOf(pdf, document, zoom, {side, side})) {
                CAPTURE(std::string(name));
                const Picture seen = view();
                const Picture played = Played(set + L".emf", seen.Size().cx);
                SaveBmp(seen, set + L"-" + size + L"-" + AnsiToWide(name) + L".bmp");
                SaveBmp(played, set + L"-" + size + L"-played-" + AnsiToWide(name) + L".bmp");
                for (const Region& region : kRegions) {
                    CAPTURE(std::string(region.name));
                    const RECT area = Scaled(region.area, scale);
                    if (region.measure == Cells) {
                        const CellFigures cells = CellsOf(seen, area), judged = CellsOf(natural, region.area);
                        CAPTURE(cells.period);
                        CAPTURE(cells.plain);
                        CHECK(std::abs(cells.period / (judged.period * scale) - 1) < 0.1);
                        // Poppler smooths the edges of pictures even where their pixels are those of the page.
                        if (zoom == 100) CHECK(cells.plain > 0.7);
                    } else if (region.measure == Bounds) {
                        const RECT seenInk = InkBoundsIn(seen, area), playedInk = InkBoundsIn(played, area);
                        CAPTURE(seenInk);
                        CAPTURE(playedInk);
                        CHECK(Height(playedInk) > Height(area) / 2);
                        CHECK(std::max({std::abs(seenInk.left - playedInk.left), std::abs(seenInk.top - playedInk.top),
                                        std::abs(seenInk.right - playedInk.right),
                                        std::abs(seenInk.bottom - playedInk.bottom)}) <= 3);
                    } else {
                        const bool level = region.measure == Rows;
                        const int across = InkAcross(seen, area, level), wanted = InkAcross(played, area, level);
                        const bool smoothed = name != std::string("gdi");
                        if (region.band) {
                            // Where GDI draws the rule a pixel wide, so does GdiRaster; where its edges round to two,
                            // one or two. Smoothing spreads the line along its edge half over the row outside it.
                            CHECK(across >= std::max(1, wanted - 1));
                            CHECK(across <= wanted + (smoothed || zoom != 100));
                        } else {
                            CHECK(across >= wanted);
                            CHECK(across <= wanted + (dpi == 72 && smoothed));
                        }
                    }
                }
            }
        }
    }

    const PostScriptPrinter printer;
    printer.MakeDefault();
    PrintAs(L"regions.ovdf", pages);
    REQUIRE(Print(OpenedDocument("regions.ovdf")).result == VR_OK);
    const std::vector<RenderedPage> sheets = printer.TakeSheets(kSheetDpi);
    REQUIRE(sheets.size() == std::size(kDpis));
    for (size_t page = 0; page < sheets.size(); ++page) {
        const int dpi = kDpis[page];
        CAPTURE(dpi);
        const std::wstring set = setOf(dpi);
        const Picture printed = SeenByGhostscript(PdfJudge(set + L".pdf"), kSheetDpi);
        const Picture paper = Picture::Of(sheets[page], printed.Size());  // the page lies in the sheet's corner
        SaveBmp(paper, set + L"-paper.bmp");
        for (const Region& region : kRegions) {
            if (region.measure != Cells) continue;
            CAPTURE(std::string(region.name));
            const RECT area = Scaled(region.area, double(kSheetDpi) / dpi);
            const CellFigures cells = CellsOf(paper, area);
            CAPTURE(cells.period);
            CHECK(std::abs(cells.period / CellsOf(printed, area).period - 1) < 0.005);
            CHECK(cells.plain > 0.9);
        }
    }
}

// A pen of a pixel of any cap and join, or a cosmetic one, draws an outline, a bent line and straight lines one pixel
// wide, as GDI plays them: the area that such a pen covers is no wider on screen than the thinnest line along it, or
// one more where the drawing is smoothed.
TEST_CASE("a pen of a pixel draws its outlines and corners one pixel wide at natural size, whatever its ends") {
    ClearPrinterData();
    SetPrinterNumber(printer_data::kResolution, 600);
    static constexpr DWORD kPens[] = {
        PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT | PS_JOIN_MITER,
        PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_SQUARE | PS_JOIN_BEVEL,
        PS_COSMETIC | PS_SOLID,
    };
    // Each pen draws in a column of its own, from x0: a frame, an upright line beside it, a line with two corners and
    // a level line below. Drawn smaller, the lines fall between the units of the page.
    static constexpr int kColumn = 62;
    const auto drawAt = [](double scale) {
        return [scale](HDC dc) {
            const LOGBRUSH black{BS_SOLID, kBlack};
            SetGraphicsMode(dc, GM_ADVANCED);
            const XFORM scaling{float(scale), 0, 0, float(scale), 0, 0};
            SetWorldTransform(dc, &scaling);
            SelectObject(dc, GetStockObject(NULL_BRUSH));
            for (int i = 0; i < 3; ++i) {
                const int x0 = 4 + kColumn * i;
                UseObject(dc, ExtCreatePen(kPens[i], 1, &black, 0, nullptr));
                Rectangle(dc, x0 + 4, 8, x0 + 40, 56);
                Line(dc, x0 + 50, 8, x0 + 50, 56);
                const POINT bent[] = {{x0 + 4, 70}, {x0 + 24, 70}, {x0 + 24, 110}, {x0 + 48, 110}};
                Polyline(dc, bent, 4);
                Line(dc, x0 + 4, 130, x0 + 48, 130);
            }
        };
    };
    const struct {
        const char* what;
        RECT area;  // in pixels of the device, from x0
        bool level;
    } lines[] = {
        {"the frame's top", {10, 4, 34, 12}, true},
        {"the frame's left side", {0, 14, 8, 50}, false},
        {"the upright line", {46, 14, 54, 50}, false},
        {"the bent line's first piece", {4, 66, 24, 74}, true},
        {"the bent line's upright piece", {20, 74, 28, 106}, false},
        {"the level line", {8, 126, 44, 134}, true},
    };
    for (const auto& [dpi, drawnAt] : {std::pair{96, 1.0}, {90, 1.0}, {96, 0.93}}) {
        CAPTURE(dpi);
        CAPTURE(drawnAt);
        const std::wstring set = L"pens" + std::to_wstring(dpi) + L"-" + std::to_wstring(std::lround(drawnAt * 100));
        SavePage(set + L".emf", drawAt(drawnAt), kPageSide, {dpi, dpi});
        PrintAs(set + L".pdf", set + L".emf");
        PrintAs(set + L".ovdf", set + L".emf");
        const PdfJudge pdf(set + L".pdf");
        const std::string document = WideToAnsi(set + L".ovdf");
        const int side = std::lround(kPageSide * 96.0 / dpi);
        const double scale = 96.0 / dpi * drawnAt;
        for (const auto& [viewer, view] : ViewsOf(pdf, document, 100, {side, side})) {
            CAPTURE(std::string(viewer));
            const Picture seen = view();
            const Picture played = Played(set + L".emf", seen.Size().cx);
            SaveBmp(seen, set + L"-" + AnsiToWide(viewer) + L".bmp");
            SaveBmp(played, set + L"-played-" + AnsiToWide(viewer) + L".bmp");
            for (int i = 0; i < 3; ++i) {
                CAPTURE(i);
                for (const auto& [what, area, level] : lines) {
                    CAPTURE(std::string(what));
                    const int x0 = 4 + kColumn * i;
                    const RECT pixels = Scaled({area.left + x0, area.top, area.right + x0, area.bottom}, scale);
                    const int across = InkAcross(seen, pixels, level), wanted = InkAcross(played, pixels, level);
                    // Smoothing spreads a line that falls between two rows of pixels over both.
                    CHECK(across >= wanted);
                    CHECK(across <= wanted + (viewer == std::string("gdi") ? 0 : 1));
                }
            }
        }
    }
}

namespace {

// How many columns have ink in the rows from top to before bottom.
int InkedColumns(const Picture& picture, LONG top, LONG bottom) {
    int columns = 0;
    for (LONG x = 0; x < picture.Size().cx; ++x) {
        bool inked = false;
        for (LONG y = top; y < bottom && !inked; ++y) {
            inked = IsInk(picture.At(x, y));
        }
        columns += inked;
    }
    return columns;
}

}  // namespace

// A device whose pixels are not square, such as a plotting program's page is often made on, fits its fonts to their
// shape, so that letters keep their proportions on paper; its pens of a pixel are a pixel wide wherever they run. The
// page is printed at the resolution that the printer has unless told otherwise, and judged against GDI's playback of
// the same metafile at the same size: a label has about as many columns of ink, and a frame, a bar's outline and a
// line have as many rows or columns of ink as GDI gives them, or one more where the drawing is smoothed.
TEST_CASE("a page made for a device with pixels that are not square keeps its letters' shape and its thin lines") {
    ClearPrinterData();
    static constexpr COLORREF kBarGrey = RGB(220, 220, 220);
    // In pixels of the device: a frame, a bar inside it, a level line, and a label below.
    static constexpr RECT kFrame{20, 20, 172, 120}, kBar{40, 50, 80, 121};
    static constexpr POINT kLineFrom{100, 80}, kLineTo{160, 80}, kLabel{30, 150};
    static constexpr int kEm = 16;
    const struct {
        const char* name;
        SIZE dpi;
    } devices[] = {
        {"wider than high", {102, 85}},
        {"higher than wide", {80, 96}},
        {"square", {96, 96}},
    };
    for (const auto& [name, dpi] : devices) {
        CAPTURE(std::string(name));
        const std::wstring set = L"pixels" + std::to_wstring(dpi.cx) + L"x" + std::to_wstring(dpi.cy);
        SavePage(
            set + L".emf",
            [](HDC dc) {
                const LOGBRUSH black{BS_SOLID, kBlack};
                UseObject(dc, ExtCreatePen(PS_GEOMETRIC | PS_SOLID, 1, &black, 0, nullptr));
                SelectObject(dc, GetStockObject(NULL_BRUSH));
                Rectangle(dc, kFrame.left, kFrame.top, kFrame.right, kFrame.bottom);
                UseObject(dc, CreateSolidBrush(kBarGrey));
                Rectangle(dc, kBar.left, kBar.top, kBar.right, kBar.bottom);
                Line(dc, kLineFrom.x, kLineFrom.y, kLineTo.x, kLineTo.y);
                UseFont(dc, L"Liberation Sans", kEm);
                SetTextAlign(dc, TA_BASELINE);
                Write(dc, kLabel.x, kLabel.y, L"Mireault$PVTotal");
            },
            kPageSide, dpi);
        PrintAs(set + L".pdf", set + L".emf");
        PrintAs(set + L".ovdf", set + L".emf");
        const PdfJudge pdf(set + L".pdf");
        const std::string document = WideToAnsi(set + L".ovdf");
        const SIZE natural{std::lround(kPageSide * 96.0 / dpi.cx), std::lround(kPageSide * 96.0 / dpi.cy)};

        for (const int zoom : {100, 200}) {
            CAPTURE(zoom);
            // From pixels of the device to those of the picture.
            const auto x = [&](LONG along) { return LONG(std::lround(along * 96.0 * zoom / 100 / dpi.cx)); };
            const auto y = [&](LONG down) { return LONG(std::lround(down * 96.0 * zoom / 100 / dpi.cy)); };
            for (const auto& [viewer, view] : ViewsOf(pdf, document, zoom, natural)) {
                CAPTURE(std::string(viewer));
                const Picture seen = view();
                const Picture played = Played(set + L".emf", seen.Size());
                const std::wstring prefix = set + L"-" + std::to_wstring(zoom) + L"-";
                SaveBmp(seen, prefix + AnsiToWide(viewer) + L".bmp");
                SaveBmp(played, prefix + L"played-" + AnsiToWide(viewer) + L".bmp");

                const LONG labelTop = y(kLabel.y - kEm), labelBottom = y(kLabel.y + kEm / 3);
                const int columns = InkedColumns(seen, labelTop, labelBottom);
                const int wanted = InkedColumns(played, labelTop, labelBottom);
                INFO("inked columns of the label ", columns, ", GDI's ", wanted);
                CHECK(std::abs(columns - wanted) <= wanted / 10);
                if (zoom != 100) continue;

                const struct {
                    const char* what;
                    RECT area;  // in pixels of the device
                    bool level;
                } lines[] = {
                    {"the frame's top", {kFrame.left + 8, kFrame.top - 4, kFrame.right - 8, kFrame.top + 4}, true},
                    {"the frame's left side",
                     {kFrame.left - 4, kFrame.top + 8, kFrame.left + 4, kFrame.bottom - 8},
                     false},
                    {"the bar's top", {kBar.left + 4, kBar.top - 4, kBar.right - 4, kBar.top + 4}, true},
                    {"the bar's right side", {kBar.right - 5, kBar.top + 4, kBar.right + 3, kBar.bottom - 8}, false},
                    {"the line", {kLineFrom.x + 4, kLineFrom.y - 4, kLineTo.x - 4, kLineTo.y + 4}, true},
                };
                for (const auto& [what, area, level] : lines) {
                    CAPTURE(std::string(what));
                    const RECT pixels{x(area.left), y(area.top), x(area.right), y(area.bottom)};
                    const int across = InkAcross(seen, pixels, level), wanted = InkAcross(played, pixels, level);
                    // Smoothing spreads a line that falls between two rows of pixels over both.
                    CHECK(across >= wanted);
                    CHECK(across <= wanted + (viewer == std::string("gdi") ? 0 : 1));
                }
            }
        }
    }
}
