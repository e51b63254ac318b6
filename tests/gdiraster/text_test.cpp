#include "core/text_run.h"
#include "tests/gdiraster/gdi_page.h"

namespace {

// Bare GDI is the judge: a call for each character, at its own pen position.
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
        {L"W i  d", {{-60, 0}, {50, 0}, {14, 0}, {9, 0}, {25, 0}, {30, 0}}, KXP_TEXT_UNDERLINE},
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
                      .lfWidth = test.flags ? 16 : 0,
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
