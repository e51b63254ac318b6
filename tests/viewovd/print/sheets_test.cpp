// What comes out of a printer with twice the pages' resolution, as Ghostscript draws it.
#include <algorithm>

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

TEST_CASE_FIXTURE(Printing, "a pattern has the same cells in the same places on the screen, on paper and in PDF") {
    // At 96 dpi, a page unit is a pixel of each picture. The printer has six and a quarter of its own for it.
    constexpr KXPPageInfo kPage{.width = 400, .height = 300, .dpiX = kScreenDpi, .dpiY = kScreenDpi};
    const auto isBlack = [](int x, int y) { return x < 3 && y < 2; };
    const OwnedBitmap bilevel = BlackAndWhiteBitmap(8, 6, isBlack);
    const OwnedBitmap coloured = PaintedBitmap(8, 6, [&](int x, int y) { return isBlack(x, y) ? kBlue : kRed; });
    const struct {
        const KXPBitmap& pattern;
        RECT box;
        POINT origin;
        COLORREF black, white;
    } fills[] = {{*bilevel, {40, 40, 200, 200}, {5, 3}, RGB(0, 0, 0), RGB(255, 255, 255)},
                 {*coloured, {220, 40, 380, 200}, {-7, 11}, kBlue, kRed}};
    const auto draw = [&](PrintJob& job) {
        job.NewPage(kPage);
        for (const auto& fill : fills) {
            const KXPBrush brush{.kind = KXP_BRUSH_PATTERN, .pattern = &fill.pattern};
            job.Path(*OwnedPath::Box(fill.box), &brush, nullptr, nullptr, nullptr, &fill.origin);
        }
    };
    Write(draw);
    PrintJob pdf(L"pages.pdf");
    draw(pdf);
    pdf.Finish();

    // Where a cell of the pattern is a whole three by three pixels, its centre must show its colour.
    const auto wrongCentres = [&](const std::function<COLORREF(int x, int y)>& at) {
        int wrong = 0;
        for (const auto& [pattern, box, origin, black, white] : fills) {
            const auto blackAt = [&](int x, int y) {
                return isBlack(((x - origin.x) % 8 + 8) % 8, ((y - origin.y) % 6 + 6) % 6);
            };
            for (int y = box.top + 1; y < box.bottom - 1; ++y) {
                for (int x = box.left + 1; x < box.right - 1; ++x) {
                    bool even = true;
                    for (int i = 0; i < 9; ++i) {
                        even = even && blackAt(x + i % 3 - 1, y + i / 3 - 1) == blackAt(x, y);
                    }
                    wrong += even && ColourDistance(at(x, y), blackAt(x, y) ? black : white) > 40;
                }
            }
        }
        return wrong;
    };
    for (const int quality : {kGdiQuality, kVectorQuality}) {
        CAPTURE(quality);
        Canvas screen(kPage.width, kPage.height);
        REQUIRE(OpenedDocument("pages.ovdf", quality).Draw(screen) == VR_OK);
        screen.SaveBmp(L"screen-" + std::to_wstring(quality) + L".bmp");
        CHECK(wrongCentres([&](int x, int y) { return screen.At(x, y); }) == 0);
    }
    // Finer, so that Ghostscript's rounding stays within a page unit.
    const RenderedPage sheet = Sheets({}, 1, 4 * kScreenDpi)[0];
    CHECK(wrongCentres([&](int x, int y) { return sheet.At(4 * x + 2, 4 * y + 2); }) == 0);
    const RenderedPage pdfPage = PdfJudge(L"pages.pdf").Render(kScreenDpi);
    CHECK(wrongCentres([&](int x, int y) { return pdfPage.At(x, y); }) == 0);
}
