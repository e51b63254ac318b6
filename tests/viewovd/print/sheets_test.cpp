// What comes out of a printer with twice the pages' resolution, as Ghostscript draws it; and how large a pattern's
// cells are, and where they lie, in that and every other output.
#include <algorithm>
#include <cmath>
#include <functional>

#include "tests/support/sample_pages.h"
#include "tests/support/test.h"
#include "tests/viewovd/print/printing.h"
#include "viewovd/print/settings.h"

namespace {

// Five page units make a pixel of the sheets.
constexpr int kSheetDpi = 60;
constexpr LONG kUnits = 5;

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr RECT kImprintArea{0, 0, 120, 25};

constexpr KXPPageInfo PageOf(uint32_t width, uint32_t height) {
    return {{}, width, height, kA4Page.dpiX, kA4Page.dpiY};
}

// In page units.
RECT BoundsOf(const RenderedPage& sheet, COLORREF colour) {
    RECT bounds{};
    for (LONG y = 0; y < sheet.Size().cy; ++y) {
        for (LONG x = 0; x < sheet.Size().cx; ++x) {
            const RECT pixel{x * kUnits, y * kUnits, (x + 1) * kUnits, (y + 1) * kUnits};
            if (sheet.At(x, y) == colour) UnionRect(&bounds, &bounds, &pixel);
        }
    }
    return bounds;
}

void CheckNear(const RECT& seen, const RECT& expected, int tolerance = 2 * kUnits) {
    INFO(seen, " should be ", expected);
    CHECK(std::max({std::abs(seen.left - expected.left), std::abs(seen.top - expected.top),
                    std::abs(seen.right - expected.right), std::abs(seen.bottom - expected.bottom)}) <= tolerance);
}

struct Printing {
    Printing() { printer.MakeDefault(); }

    void Write(const std::function<void(PrintJob&)>& pages) {
        PrintJob job(L"pages.ovdf");
        pages(job);
        job.Finish();
    }

    std::vector<RenderedPage> Sheets(const PrintChoices& choices, size_t count, int dpi = kSheetDpi) {
        const PrintOutcome outcome = Print(OpenedDocument("pages.ovdf"), choices, 1);
        CHECK(outcome.message == L"");
        CHECK(outcome.result == VR_OK);
        std::vector<RenderedPage> sheets = printer.TakeSheets(dpi);
        REQUIRE(sheets.size() == count);
        return sheets;
    }

    PostScriptPrinter printer;
};

}  // namespace

TEST_CASE_FIXTURE(Printing, "every kind of object is printed as the screen shows it") {
    Write(PrintEveryKindPage);
    const RenderedPage sheet = Sheets({}, 1, kScreenDpi)[0];
    Canvas screen(sheet.Size().cx, sheet.Size().cy);
    REQUIRE(OpenedDocument("pages.ovdf", kVectorQuality).Draw(screen) == VR_OK);
    screen.SaveBmp(L"screen.bmp");

    const auto pixels = [](LONG units) { return MulDiv(units, kScreenDpi, kA4Page.dpiX); };
    for (const auto& [what, at, colour] : EveryKindProbes()) {
        INFO(std::string(what));
        CHECK(ColourDistance(sheet.At(pixels(at.x), pixels(at.y)), colour) <= 8);
    }
    const RECT text{0, kImprintArea.bottom * 2, sheet.Size().cx, pixels(1000)};
    PatBlt(screen.dc(), 0, text.bottom, text.right, sheet.Size().cy, WHITENESS);
    CheckNear(sheet.InkBounds(text), screen.InkBounds(), 3);
}

TEST_CASE_FIXTURE(Printing, "a picture goes through an intricate mask whole and in place") {
    constexpr int kSide = 80, kPixel = 20, kMargin = 400;
    const auto shows = [](int x, int y) { return (x * x + y * 7) % 3 != 0; };
    const auto colourAt = [](int, int y) { return y % 2 ? kRed : kBlue; };
    Write([&](PrintJob& job) {
        job.NewPage();
        job.Image(*PaintedBitmap(kSide, kSide, colourAt),
                  {kMargin, kMargin, kMargin + kSide * kPixel, kMargin + kSide * kPixel}, nullptr, nullptr,
                  BlackAndWhiteBitmap(kSide, kSide, shows).get());
    });
    const RenderedPage sheet = Sheets({}, 1)[0];
    const auto centre = [](int pixel) { return (kMargin + pixel * kPixel + kPixel / 2) / kUnits; };
    int wrong = 0;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            wrong +=
                ColourDistance(sheet.At(centre(x), centre(y)), shows(x, y) ? colourAt(x, y) : RGB(255, 255, 255)) > 8;
        }
    }
    CHECK(wrong == 0);
}

// Printers cut a picture at the box of its clip to whole pixels of the picture, and stretch those over the rest of the
// box. Every pixel of the sheet within the clip has the colour of the picture's pixel there, but near the edges of
// the pixels and of the clip: upright, and mirrored either way.
TEST_CASE_FIXTURE(Printing, "a picture that its clip cuts keeps its scale on paper, upright or mirrored") {
    constexpr int kSide = 10;
    constexpr LONG kPixel = 63;  // page units
    const auto colourAt = [](int x, int y) { return RGB(20 + 20 * x, 0, 20 + 20 * y); };
    const auto box = [](LONG left) { return RECT{left, 500, left + kSide * kPixel, 500 + kSide * kPixel}; };
    const RECT upright = box(200), across = box(1000), down = box(1800);
    const RECT places[] = {upright,
                           {across.right, across.top, across.left, across.bottom},
                           {down.left, down.bottom, down.right, down.top}};
    // A pixel and a half, and less, off each side.
    const auto clipOf = [](const RECT& place) {
        const LONG left = std::min(place.left, place.right), top = std::min(place.top, place.bottom);
        return RECT{left + 100, top + 40, left + kSide * kPixel - 97, top + kSide * kPixel - 20};
    };
    Write([&](PrintJob& job) {
        job.NewPage();
        const OwnedBitmap picture = PaintedBitmap(kSide, kSide, colourAt);
        for (const RECT& place : places) {
            job.Image(*picture, place, nullptr, OwnedPath::Box(clipOf(place)).get());
        }
    });
    const RenderedPage sheet = Sheets({}, 1)[0];
    for (const RECT& place : places) {
        CAPTURE(place);
        const RECT clip = clipOf(place);
        // Where the centre of a pixel of the sheet lies in the picture, in its pixels.
        const auto within = [](LONG pixel, LONG from, LONG to) {
            return double(pixel * kUnits + kUnits / 2 - from) / (to - from) * kSide;
        };
        const auto nearEdge = [](double at) { return std::abs(at - std::round(at)) * kPixel < kUnits; };
        int wrong = 0;
        for (LONG row = clip.top / kUnits + 1; row < clip.bottom / kUnits - 1; ++row) {
            for (LONG column = clip.left / kUnits + 1; column < clip.right / kUnits - 1; ++column) {
                const double x = within(column, place.left, place.right), y = within(row, place.top, place.bottom);
                if (nearEdge(x) || nearEdge(y)) continue;
                wrong += ColourDistance(sheet.At(column, row), colourAt(int(x), int(y))) > 8;
            }
        }
        CHECK(wrong == 0);
    }
}

TEST_CASE_FIXTURE(Printing, "a mask without its image is printed black where it is black") {
    Write([](PrintJob& job) {
        job.NewPage();
        const OwnedBitmap upperLeft = BlackAndWhiteBitmap(40, 40, [](int x, int y) { return x < 20 && y < 10; });
        job.Image(*Photograph(40, 40), {0, 0, 400, 400}, nullptr, nullptr, upperLeft.get());
    });
    EditWritten(L"pages.ovdf", [](CKXPDoc&, CKXPObj& group) {
        LeaveMaskAlone(*group.GetChild(0), {{1000, 1000, 1400, 1400}, {0, 0, 40, 40}});
    });
    const RenderedPage sheet = Sheets({}, 1)[0];
    const RECT beyondImprint{0, kImprintArea.bottom * 2, sheet.Size().cx, sheet.Size().cy};
    CheckNear(sheet.InkBounds(beyondImprint), {1000 / kUnits, 1000 / kUnits, 1200 / kUnits, 1100 / kUnits}, 1);
}

TEST_CASE_FIXTURE(Printing, "offsets and centring move the page, and not the imprint") {
    Write([](PrintJob& job) {
        job.NewPage(PageOf(1000, 2000));
        job.Box({0, 0, 1000, 2000}, kRed);
    });
    const RenderedPage moved = Sheets({.hOffset = L"2.54", .vOffset = L"5.08"}, 1)[0];
    const RenderedPage centred = Sheets({.align = kCentreAcross | kCentreDown}, 1)[0];
    CheckNear(BoundsOf(moved, kRed), {300, 600, 1300, 2600});
    CheckNear(BoundsOf(centred, kRed), {740, 754, 1740, 2754});

    const RECT imprint = moved.InkBounds(kImprintArea);
    CHECK(imprint == centred.InkBounds(kImprintArea));
    CHECK(imprint.left == doctest::Approx(kSheetDpi / 8).epsilon(0.3));
    CHECK(Height(imprint) == doctest::Approx(kSheetDpi / 6).epsilon(0.3));
}

TEST_CASE_FIXTURE(Printing, "a wide page comes out turned and whole, and the next one upright again") {
    Write([](PrintJob& job) {
        for (const KXPPageInfo& page : {PageOf(3508, 2480), kA4Page}) {
            job.NewPage(page);
            job.Box({200, 200, 1200, 400}, kRed);
            const LONG right = page.width, bottom = page.height;
            job.Image(*PaintedBitmap(8, 8, [](int, int) { return kBlue; }), {right - 300, bottom - 100, right, bottom});
        }
    });
    const auto sheets = Sheets({}, 2);
    CheckNear(BoundsOf(sheets[0], kRed), {200, 2308, 400, 3308});
    CheckNear(BoundsOf(sheets[0], kBlue), {2380, 0, 2480, 300});
    CheckNear(BoundsOf(sheets[1], kRed), {200, 200, 1200, 400});
}

TEST_CASE_FIXTURE(Printing, "a tall page goes on from sheet to sheet, but a blank rest gets none") {
    constexpr LONG kSheet = 3509;
    Write([](PrintJob& job) {
        job.NewPage(PageOf(1000, 9 * kSheet + 200));
        job.Box({0, kSheet - 500, 1000, kSheet + 700}, kRed);
        job.Box({0, 9 * kSheet + 120, 1000, 9 * kSheet + 200}, kBlue);
        job.NewPage(PageOf(1000, kSheet + 100));
        job.Text(100, 500, L"Only at the top");
    });
    const auto sheets = Sheets({.align = kCentreAcross}, 11);
    CheckNear(BoundsOf(sheets[0], kRed), {740, kSheet - 500, 1740, kSheet});
    CheckNear(BoundsOf(sheets[1], kRed), {740, 0, 1740, 700});
    CheckNear(BoundsOf(sheets[9], kBlue), {740, 120, 1740, 200});
    CHECK(sheets[9].InkBounds({0, 0, 120, 22}) == sheets[0].InkBounds({0, 0, 120, 22}));
}

TEST_CASE_FIXTURE(Printing, "the chosen pages are printed, one copy after the other") {
    Write([](PrintJob& job) {
        for (int page = 1; page <= 3; ++page) {
            job.NewPage();
            job.Box({500, 500, 1000, 1000}, RGB(page * 51, 0, 0));
        }
    });
    const std::pair<PrintChoices, std::string> cases[] = {
        {{.currentPage = true}, "2"},
        {{.from = L"2", .to = L"9", .copies = L"2"}, "2323"},
        {{.from = L"0", .to = L"1"}, "123"},
    };
    for (const auto& [choices, expected] : cases) {
        std::string pages;
        for (const RenderedPage& sheet : Sheets(choices, expected.size())) {
            pages += '0' + (GetRValue(sheet.At(150, 150)) + 25) / 51;
        }
        CHECK(pages == expected);
    }
}

namespace {

// One pixel of a pattern is one unit of the page, and its cells start at its origin on the page, in every output and
// at every resolution. Each row of the table names an output, a fill of one page, the output's pixels to a page unit,
// and what that output must show of the fill, in its own pixels: the first whole cell of ink in the fill's box and the
// step to the next one, or, where the pattern shrinks, the one colour that every pixel of the box has.
// A PDF is seen through Poppler and through Ghostscript; paper is what Ghostscript draws of the printer's PostScript.
enum class Output { GdiRaster, VectorRaster, Poppler, Ghostscript, Paper };

const char* NameOf(Output output) {
    constexpr const char* kNames[] = {"GdiRaster", "VectorRaster", "Poppler", "Ghostscript", "paper"};
    return kNames[int(output)];
}

constexpr KXPPageInfo kPatternPage{.width = 400, .height = 320, .dpiX = kScreenDpi, .dpiY = kScreenDpi};
constexpr COLORREF kBlack = RGB(0, 0, 0), kWhite = RGB(255, 255, 255), kOrange = RGB(248, 128, 16);

struct PatternFill {
    const char* name;
    const KXPBitmap& pattern;
    bool isMask;  // of a fill in the ink's colour, drawn as XOR, AND, XOR
    RECT box;
    POINT origin;
    COLORREF ink, ground;  // of the pattern's black and white
};

struct Expected {
    RECT cell{};
    SIZE step{};
    COLORREF mean = kWhite;
};

struct PatternRow {
    Output output;
    int fill;
    double resolution;  // pixels to a page unit
    Expected expected;
};

// Three units by two of ink in the upper left corner of eight by six.
bool InBlock(int x, int y) {
    return x < 3 && y < 2;
}

void DrawFill(PrintJob& job, const PatternFill& fill) {
    const KXPBrush brush{.kind = KXP_BRUSH_PATTERN, .pattern = &fill.pattern};
    const OwnedPath box = OwnedPath::Box(fill.box);
    if (!fill.isMask) return job.Path(*box, &brush, nullptr, nullptr, nullptr, &fill.origin);
    const KXPBrush ink{.kind = KXP_BRUSH_SOLID, .colour = fill.ink};
    const KXPMix invert = RopMix(KXP_ROP_PATINVERT), mask = RopMix(KXP_ROP_MASKPAT);
    job.Path(*box, &ink, nullptr, nullptr, &invert);
    job.Path(*box, &brush, nullptr, nullptr, &mask, &fill.origin);
    job.Path(*box, &ink, nullptr, nullptr, &invert);
}

// The pixels of the fill's box, and of a ring of page around it, that are not as the row expects. Those within `fuzz`
// pixels of the edge of a cell or of the box are passed over.
int WrongPixels(const std::function<COLORREF(int x, int y)>& at, const PatternFill& fill, const PatternRow& row,
                int fuzz) {
    const auto [cell, step, mean] = row.expected;
    const auto pixel = [&](LONG units) { return LONG(std::lround(units * row.resolution)); };
    const RECT box{pixel(fill.box.left), pixel(fill.box.top), pixel(fill.box.right), pixel(fill.box.bottom)};
    // Where along a span of repeating cells a pixel is: 1 in a cell, 0 between, -1 near an edge.
    const auto place = [fuzz](LONG at, LONG start, LONG size, LONG period) {
        const LONG within = ((at - start) % period + period) % period;
        if (within < fuzz || std::abs(within - size) < fuzz || within >= period - fuzz) return -1;
        return within < size ? 1 : 0;
    };
    int wrong = 0;
    for (LONG y = box.top - 3; y < box.bottom + 3; ++y) {
        for (LONG x = box.left - 3; x < box.right + 3; ++x) {
            const bool inside = x >= box.left && x < box.right && y >= box.top && y < box.bottom;
            if (std::min({std::abs(x - box.left), std::abs(x - box.right), std::abs(y - box.top),
                          std::abs(y - box.bottom)}) < fuzz) {
                continue;
            }
            COLORREF expected = kWhite;
            int tolerance = 40;
            if (inside && Width(cell) == 0) {
                expected = mean;
                tolerance = 4;
            } else if (inside) {
                const int across = place(x, cell.left, Width(cell), step.cx);
                const int down = place(y, cell.top, Height(cell), step.cy);
                if (across < 0 || down < 0) continue;
                expected = across && down ? fill.ink : fill.ground;
            }
            wrong += ColourDistance(at(x, y), expected) > tolerance;
        }
    }
    return wrong;
}

}  // namespace

TEST_CASE_FIXTURE(Printing, "a pattern has a page unit to a pixel and starts at its origin, in every output") {
    const OwnedBitmap block = BlackAndWhiteBitmap(8, 6, InBlock);
    const OwnedBitmap blueBlock = PaintedBitmap(8, 6, [](int x, int y) { return InBlock(x, y) ? kBlue : kRed; });
    const OwnedBitmap checks = BlackAndWhiteBitmap(2, 2, [](int x, int y) { return x == y; });
    const PatternFill fills[] = {
        {"a bilevel brush", *block, false, {40, 40, 200, 200}, {5, 3}, kBlack, kWhite},
        {"a brush of colours", *blueBlock, false, {220, 40, 380, 200}, {-7, 11}, kBlue, kRed},
        {"a mask", *block, true, {40, 212, 128, 292}, {6, 10}, kOrange, kWhite},
        {"checks", *checks, false, {140, 212, 260, 292}, {1, 0}, kBlack, kWhite},
        {"checks as a mask", *checks, true, {272, 212, 388, 292}, {0, 1}, kRed, kWhite},
    };
    enum { kBilevel, kColours, kMask, kChecks, kCheckedMask };
    constexpr COLORREF kGrey = RGB(128, 128, 128), kPink = RGB(255, 128, 128);
    using enum Output;
    const PatternRow rows[] = {
        {GdiRaster, kBilevel, 2, {{90, 90, 96, 94}, {16, 12}}},
        {GdiRaster, kBilevel, 1, {{45, 45, 48, 47}, {8, 6}}},
        {GdiRaster, kColours, 1, {{225, 41, 228, 43}, {8, 6}}},
        {GdiRaster, kMask, 2, {{92, 428, 98, 432}, {16, 12}}},
        {GdiRaster, kChecks, 0.5, {.mean = kGrey}},
        {VectorRaster, kBilevel, 2, {{90, 90, 96, 94}, {16, 12}}},
        {VectorRaster, kBilevel, 1, {{45, 45, 48, 47}, {8, 6}}},
        {VectorRaster, kColours, 1, {{225, 41, 228, 43}, {8, 6}}},
        {VectorRaster, kMask, 2, {{92, 428, 98, 432}, {16, 12}}},
        {VectorRaster, kChecks, 0.25, {.mean = kGrey}},
        {VectorRaster, kCheckedMask, 0.25, {.mean = kPink}},
        {Poppler, kBilevel, 1, {{45, 45, 48, 47}, {8, 6}}},
        {Poppler, kColours, 1, {{225, 41, 228, 43}, {8, 6}}},
        {Poppler, kMask, 1, {{46, 214, 49, 216}, {8, 6}}},
        {Ghostscript, kBilevel, 1, {{45, 45, 48, 47}, {8, 6}}},
        {Ghostscript, kColours, 1, {{225, 41, 228, 43}, {8, 6}}},
        {Ghostscript, kBilevel, 2, {{90, 90, 96, 94}, {16, 12}}},
        {Ghostscript, kMask, 2, {{92, 428, 98, 432}, {16, 12}}},
        // The printer has six and a quarter of its pixels for a page unit; Ghostscript draws four.
        {Paper, kBilevel, 4, {{180, 180, 192, 188}, {32, 24}}},
        {Paper, kColours, 4, {{900, 164, 912, 172}, {32, 24}}},
        {Paper, kMask, 4, {{184, 856, 196, 864}, {32, 24}}},
    };

    const auto draw = [&](PrintJob& job) {
        job.NewPage(kPatternPage);
        for (const PatternFill& fill : fills) {
            DrawFill(job, fill);
        }
    };
    Write(draw);
    PrintJob pdfJob(L"pages.pdf");
    draw(pdfJob);
    pdfJob.Finish();
    const PdfJudge pdf(L"pages.pdf");
    const RenderedPage sheet = Sheets({}, 1, 4 * kScreenDpi)[0];

    for (const PatternRow& row : rows) {
        const PatternFill& fill = fills[row.fill];
        CAPTURE(std::string(NameOf(row.output)));
        CAPTURE(std::string(fill.name));
        CAPTURE(row.resolution);
        const int percent = std::lround(row.resolution * 100);
        const std::wstring name = AnsiToWide(NameOf(row.output)) + L"-" + std::to_wstring(percent) + L".bmp";
        if (row.output == GdiRaster || row.output == VectorRaster) {
            Canvas screen(kPatternPage.width * percent / 100, kPatternPage.height * percent / 100);
            REQUIRE(OpenedDocument("pages.ovdf", row.output == GdiRaster ? kGdiQuality : kVectorQuality)
                        .Draw(screen, 0, percent) == VR_OK);
            screen.SaveBmp(name);
            CHECK(WrongPixels([&](int x, int y) { return screen.At(x, y); }, fill, row, 0) == 0);
        } else {
            const int dpi = percent * kScreenDpi / 100;
            const RenderedPage page = row.output == Poppler ? pdf.Render(dpi)
                                      : row.output == Ghostscript
                                          ? RenderedPage(pdf.Ask("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=ppmraw -r" +
                                                                 std::to_string(dpi) + " -sOutputFile=-"))
                                          : sheet;
            // Poppler smooths the edges of pictures, even where their pixels are those of the page; and the printer's
            // pixels are not the picture's. Ghostscript widens a clip to a pixel beyond the printer's pixels at either
            // edge, and a mask on paper is a clip.
            const int fuzz = row.output == Paper && fill.isMask ? 2 : row.output == Poppler || row.output == Paper;
            CHECK(WrongPixels([&](int x, int y) { return page.At(x, y); }, fill, row, fuzz) == 0);
        }
    }
}
