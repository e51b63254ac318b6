#include <algorithm>
#include <cmath>

#include "core/text_run.h"
#include "tests/gdiraster/gdi_page.h"
#include "tests/support/files.h"

namespace {

// Bare GDI is the judge, drawing with a font as any program makes it: a call for each character, at its own pen
// position.
void DrawOneByOne(const Canvas& canvas, const KXPText& text, const LOGFONTW& description) {
    const UniqueFont font(CreateFontIndirectW(&description));
    const ScopedSelect selected(canvas.dc(), font.get());
    SetBkMode(canvas.dc(), TRANSPARENT);
    SetTextAlign(canvas.dc(), TA_BASELINE);
    SetTextColor(canvas.dc(), text.colour);
    POINT pen{text.x, text.y};
    for (int i = 0; text.text[i]; ++i) {
        pen = {pen.x + text.steps[i].dx, pen.y + text.steps[i].dy};
        TextOutW(canvas.dc(), pen.x, pen.y, &text.text[i], 1);
    }
}

}  // namespace

TEST_CASE("each character lands at its own pen position, in the font that the run describes") {
    const struct {
        const wchar_t* text;
        std::vector<KXPCharStep> steps;
        uint16_t flags = 0;
        int degrees = 0;
    } cases[] = {
        {L"Ai W.", {{5, 0}, {31, 0}, {9, 0}, {2, 0}, {40, 0}}},
        {L"x2=ab", {{0, 0}, {20, -15}, {20, 15}, {-90, 0}, {0, 30}}},
        {L"\x05D0\x05D1 1", {{0, 0}, {25, 0}, {25, 0}, {25, 0}}},
        {L"Bold", {{0, 0}, {25, 0}, {25, 0}, {25, 0}}, KXP_TEXT_BOLD | KXP_TEXT_ITALIC},
        {L"U", {{0, 0}}, KXP_TEXT_UNDERLINE | KXP_TEXT_STRIKEOUT},
        // Spaced and justified: the lines stop at each character's own width.
        {L"W i  d", {{-60, 0}, {50, 0}, {14, 0}, {14, 0}, {25, 0}, {30, 0}}, KXP_TEXT_UNDERLINE},
        {L"Tight", {{-70, 0}, {15, 0}, {5, 0}, {14, 0}, {25, 0}}, KXP_TEXT_STRIKEOUT | KXP_TEXT_UNDERLINE},
        {L"Up", {{0, 0}, {0, -40}}, KXP_TEXT_UNDERLINE, 90},
        {L"Up", {{0, 0}, {0, -35}}, 0, 90},
        {L"Back", {{0, 0}, {-25, 0}, {-25, 0}, {-25, 0}}, 0, 180},
        {L"Down", {{0, 0}, {0, 28}, {0, 22}, {3, 25}}, 0, 270},
    };
    for (const auto& test : cases) {
        CAPTURE(std::wstring(test.text));
        TestRun run(100, 100, test.text,
                    {.size = 32, .colour = kTeal, .flags = test.flags, .degrees = 1.0 * test.degrees});
        run.text = OwnedText(*run.text, test.text, test.steps);
        const GdiPage page;
        page.Draw(run);

        const Canvas expected(200, 200);
        DrawOneByOne(expected, *run.text,
                     {.lfHeight = -32,
                      .lfEscapement = test.degrees * 10,
                      .lfOrientation = test.degrees * 10,
                      .lfWeight = test.flags & KXP_TEXT_BOLD ? FW_BOLD : FW_NORMAL,
                      .lfItalic = (test.flags & KXP_TEXT_ITALIC) != 0,
                      .lfUnderline = (test.flags & KXP_TEXT_UNDERLINE) != 0,
                      .lfStrikeOut = (test.flags & KXP_TEXT_STRIKEOUT) != 0,
                      .lfCharSet = DEFAULT_CHARSET,
                      .lfFaceName = L"Liberation Sans"});
        CHECK(page.InkBounds() != RECT{});
        CHECK(Differences(page, expected) == 0);
    }
}

namespace {

constexpr int kEm = 32;  // page units, and pixels at 100 %
constexpr POINT kPen{10, 2 * kEm};
constexpr int kInked = 32;  // a pixel's distance from the paper that shows

// A page of the screen's resolution, with Liberation Sans registered, that either plug-in draws.
class PlugInPage : public Canvas {
public:
    PlugInPage(const RasterLibrary& rip, int zoom, SIZE units)
        : Canvas(units.cx * zoom / 100, units.cy * zoom / 100),
          rip_(rip),
          context_(rip.RipCreate()),
          zoom_(zoom),
          info_{.width = uint32_t(units.cx), .height = uint32_t(units.cy), .dpiX = kScreenDpi, .dpiY = kScreenDpi} {
        const ByteBuffer data = SansFontData();
        const RipFontEntry font{kSansId, data.data(), std::ssize(data)};
        REQUIRE(rip_.RipRegFonts(context_, &font, 1) == RIP_OK);
    }
    ~PlugInPage() { rip_.RipDestroy(context_); }

    // A whole page: a plug-in may keep what it draws until the page ends.
    void Draw(const KXPText& text, const KXPMix& mix) const {
        REQUIRE(rip_.RipSurfaceEnable(context_, &info_, 0, dc(), zoom_) == RIP_OK);
        CHECK(rip_.RipDrawText(context_, &text, kSansId, nullptr, &mix) == RIP_OK);
        rip_.RipSurfaceDisable(context_);
    }

private:
    const RasterLibrary& rip_;
    RipContext* const context_;
    int zoom_;
    KXPPageInfo info_;
};

// Where a driver puts the characters, and where the last one ends: at the face's own advances, stretched with the
// cell.
std::vector<LONG> PensOf(std::wstring_view text, double stretch) {
    std::vector<LONG> pens{kPen.x};
    for (int advance = 0; const wchar_t character : text) {
        advance += TestFont::Sans().Advance(character);
        pens.push_back(kPen.x + std::lround(advance * stretch * kEm / TestFont::Sans().Info().emSize));
    }
    return pens;
}

// Bare GDI is the judge, in one call at the same places, with a font as any program makes it: of width 0, or of the
// face's own average width stretched.
void DrawWithOrdinaryFont(const Canvas& canvas, std::wstring_view text, const std::vector<LONG>& pens, uint16_t flags,
                          double stretch, int zoom) {
    const auto pixels = [&](LONG units) { return units * zoom / 100; };
    LOGFONTW description{.lfHeight = -pixels(kEm),
                         .lfWeight = flags & KXP_TEXT_BOLD ? FW_BOLD : FW_NORMAL,
                         .lfItalic = (flags & KXP_TEXT_ITALIC) != 0,
                         .lfUnderline = (flags & KXP_TEXT_UNDERLINE) != 0,
                         .lfStrikeOut = (flags & KXP_TEXT_STRIKEOUT) != 0,
                         .lfCharSet = DEFAULT_CHARSET,
                         .lfFaceName = L"Liberation Sans"};
    if (stretch != 1) {
        const UniqueFont plain(CreateFontIndirectW(&description));
        const ScopedSelect selected(canvas.dc(), plain.get());
        TEXTMETRICW metrics{};
        GetTextMetricsW(canvas.dc(), &metrics);
        description.lfWidth = std::lround(metrics.tmAveCharWidth * stretch);
    }
    const UniqueFont font(CreateFontIndirectW(&description));
    const ScopedSelect selected(canvas.dc(), font.get());
    SetBkMode(canvas.dc(), TRANSPARENT);
    SetTextAlign(canvas.dc(), TA_BASELINE);
    std::vector<INT> advances;
    for (size_t i = 0; i + 1 < pens.size(); ++i) {
        advances.push_back(pixels(pens[i + 1]) - pixels(pens[i]));
    }
    ExtTextOutW(canvas.dc(), pixels(kPen.x), pixels(kPen.y), 0, nullptr, text.data(), text.size(), advances.data());
}

bool IsInked(const Canvas& canvas, int x, int y) {
    return ColourDistance(canvas.At(x, y), kPaper) > kInked;
}

// How many columns have ink in any of the bands of rows, each from its top to before its bottom: of all, or of one.
int InkedColumns(const Canvas& canvas, std::initializer_list<std::pair<int, int>> bands, int only = -1) {
    int columns = 0;
    for (int x = std::max(only, 0); x < (only < 0 ? canvas.Bounds().right : only + 1); ++x) {
        bool inked = false;
        for (const auto& [top, bottom] : bands) {
            for (int y = top; y < bottom && !inked; ++y) {
                inked = IsInked(canvas, x, y);
            }
        }
        columns += inked;
    }
    return columns;
}

// The widest gap in the row of a line from left to before right: in the row between top and bottom that has the
// most ink there.
int WidestGapInLine(const Canvas& canvas, int top, int bottom, int left, int right) {
    int widestGap = right - left, mostInk = 0;
    for (int y = top; y < bottom; ++y) {
        int ink = 0, gap = 0, widest = 0;
        for (int x = left; x < right; ++x) {
            const bool inked = IsInked(canvas, x, y);
            ink += inked;
            gap = inked ? 0 : gap + 1;
            widest = std::max(widest, gap);
        }
        if (ink > mostInk) std::tie(mostInk, widestGap) = std::pair(ink, widest);
    }
    return widestGap;
}

}  // namespace

TEST_CASE("a run is as wide as GDI draws it with an ordinary font, and its lines hold under every word") {
    constexpr std::wstring_view kText = L"Fine lines hold";
    const struct {
        const char* what;
        uint16_t flags;
        double stretch = 1;  // the cell's width to its height
    } cases[] = {
        {"plain", 0},
        {"underlined", KXP_TEXT_UNDERLINE},
        {"struck out", KXP_TEXT_STRIKEOUT},
        {"bold", KXP_TEXT_BOLD},
        {"italic", KXP_TEXT_ITALIC},
        {"stretched", 0, 2},
        {"narrowed, underlined and struck out", KXP_TEXT_UNDERLINE | KXP_TEXT_STRIKEOUT, 0.75},
    };
    for (const auto& test : cases) {
        const std::string what = test.what;
        CAPTURE(what);
        const std::vector<LONG> pens = PensOf(kText, test.stretch);
        std::vector<KXPCharStep> steps{{}};
        for (size_t i = 1; i < kText.size(); ++i) {
            steps.push_back({static_cast<int16_t>(pens[i] - pens[i - 1]), 0});
        }
        TestRun run(kPen.x, kPen.y, kText, {.size = kEm, .colour = kInk, .flags = test.flags});
        run.text = OwnedText(*run.text, kText, steps);
        run.mix.xform[0] = std::lround(run.mix.xform[0] * test.stretch);
        const SIZE units{pens.back() + kPen.x, 3 * kEm};

        for (const int zoom : {100, 400}) {
            CAPTURE(zoom);
            const auto pixels = [&](double units) { return static_cast<int>(std::lround(units * zoom / 100)); };
            const Canvas expected(pixels(units.cx), pixels(units.cy));
            DrawWithOrdinaryFont(expected, kText, pens, test.flags, test.stretch, zoom);
            // The rows of the letters, those of a line under them and those of a line through them: in ems below the
            // baseline.
            constexpr std::pair<double, double> kLetters{-0.8, -0.06}, kUnder{-0.06, 0.25}, kThrough{-0.42, -0.12};
            const auto rows = [&](std::pair<double, double> band) {
                return std::pair(pixels(kPen.y + band.first * kEm), pixels(kPen.y + band.second * kEm) + 1);
            };
            // Where no line is: of all, or of one.
            const auto inkedColumns = [&](const Canvas& canvas, int only = -1) {
                return InkedColumns(
                    canvas,
                    {{rows(kLetters).first, rows(kThrough).first}, {rows(kThrough).second, rows(kLetters).second - 1}},
                    only);
            };
            const int wanted = inkedColumns(expected);

            for (const wchar_t* plugIn : {L"GdiRaster.dll", L"VectorRaster.dll"}) {
                CAPTURE(WideToAnsi(plugIn));
                const PlugInPage page(BuiltPlugIn(plugIn), zoom, units);
                page.Draw(*run.text, run.mix);
                const int columns = inkedColumns(page);
                INFO("inked columns ", columns, ", GDI's ", wanted);
                CHECK(std::abs(columns - wanted) <= wanted / 10);

                for (const auto& [flag, band] :
                     {std::pair(KXP_TEXT_UNDERLINE, kUnder), std::pair(KXP_TEXT_STRIKEOUT, kThrough)}) {
                    if (!(test.flags & flag)) continue;
                    for (size_t first = 0, end; first < kText.size(); first = end + 1) {
                        end = std::min(kText.find(L' ', first), kText.size());
                        // From the pen to the end of the letters' ink as GDI draws them.
                        const int left = pixels(pens[first]) + 1;
                        int right = left;
                        for (int x = left; x < pixels(pens[end]); ++x) {
                            if (inkedColumns(expected, x)) right = x;
                        }
                        CAPTURE(flag);
                        CAPTURE(first);
                        CHECK(WidestGapInLine(page, rows(band).first, rows(band).second, left, right) <= 1);
                    }
                }
            }
        }
    }
}

TEST_CASE("a run longer than one call can take, and a character larger than the page, are drawn") {
    TestRun longRun(-2990, 100, std::wstring(300, L'I'), {.size = 20});
    longRun.text = OwnedText(*longRun.text, longRun.text->text, std::vector<KXPCharStep>(300, {10, 0}));
    const GdiPage page;
    page.Draw(longRun);
    CHECK(std::abs(page.InkBounds().right - 14) <= 1);

    page.Draw({-3300, 2000, L"I", {.size = 30000, .colour = kTeal}});
    CHECK(CountOf(page, page.Bounds(), kTeal) == 200 * 200);
}

TEST_CASE("a character's record is its em cell") {
    const struct {
        uint16_t ascent;
        uint16_t flags;
        int top;
    } cases[] = {{1843, 0, 2000 - 44}, {1843, KXP_TEXT_VERTICAL, 2000 - 25}, {0, 0, 2000 - 40}};
    for (const auto& test : cases) {
        const GdiPage page;
        const ByteBuffer data = SansFontData(2048, test.ascent);
        const RipFontEntry font{1, data.data(), std::ssize(data)};
        GdiRaster().RipRegFonts(page.context, &font, 1);
        const OwnedText text({.x = 1000, .y = 2000, .flags = test.flags}, L"A\xFF21Z", {{0, 0}, {500, 0}});
        const KXPMix mix{.flags = KXP_MIX_XFORM, .xform = {3200, 0, 0, 1600}};
        ViewObjInfo records[3]{};
        CHECK(GdiRaster().RipDrawTextGetInfo(page.context, text.get(), 1, &mix, records, 2) == 2);
        const auto [kind, ch, x, y, width, height] = records[1];
        CHECK(std::vector<int>{kind, ch, x, y, width, height} == std::vector{0, 0xFF21, 1500, test.top, 100, 50});
        CHECK(records[2].ch == 0);
    }
}

TEST_CASE("a run's angle and size follow from its transform") {
    const ByteBuffer data = SansFontData();
    const RipFontEntry entry{1, data.data(), std::ssize(data)};
    const FontTable fonts({&entry, 1});
    for (const int degrees : {0, 3, 30, 90, 135, 180, 200, 270, 357}) {
        CAPTURE(degrees);
        const TestRun given(0, 0, L"A", {.size = 50, .degrees = 1.0 * degrees});
        const auto run = TextRun::Resolve({*given.text, 1, nullptr, given.mix}, fonts);
        CHECK(std::abs(run->Escapement() - degrees * 10) <= 1);
        CHECK(std::abs(run->cell.cy - 50) <= 2);
    }
    CHECK(std::vector{IntHypot(3, 4), IntHypot(0, 7), IntHypot(1, 1), IntHypot(5, 5)} == std::vector{5u, 7u, 2u, 8u});
}
