// Text in the scripts of a Latin face, under whichever ANSI code page the program runs: 1252 for pdf_writer, and each
// of the four CJK code pages for pdf_cjk.
#include <sstream>

#include "tests/docwriter/font_builder.h"
#include "tests/docwriter/pdf/sheet.h"

namespace {

constexpr KXPPageInfo kWidePage{.width = 1200, .height = 300, .dpiX = 72, .dpiY = 72};

// Accented Latin within code page 1252 and beyond it, Greek, Cyrillic, and a mixture with a sign that shares its glyph
// with another (U+2044 and U+2215).
const wchar_t* const kRuns[] = {
    L"Agr\u00E9gation Coordonn\u00E9es Stra\u00DFe \u00C6r\u00F8 fa\u00E7ade",
    L"Za\u017C\u00F3\u0142\u0107 g\u0119\u015Bl\u0105 ja\u017A\u0144 \u0150r\u00FCl\u0151",
    L"\u0395\u03BB\u03BB\u03B7\u03BD\u03B9\u03BA\u03AC \u03B3\u03C1\u03AC\u03BC\u03BC\u03B1\u03C4\u03B1",
    L"\u0420\u0443\u0441\u0441\u043A\u0438\u0439 \u0442\u0435\u043A\u0441\u0442",
    L"\u20ACuro na\u00EFve \u201Cquoted\u201D 1\u20442 3\u22154 \u03A9mega \u0416uk",
};

std::wstring WordsOf(std::initializer_list<std::wstring> texts) {
    std::wstring all;
    for (const std::wstring& text : texts) {
        all += text + L" ";
    }
    return ::WordsOf(all);
}

// pdffonts lists a font on each line after its two lines of headings.
void CheckEveryFontIsEmbeddedWithUnicode(const PdfJudge& pdf) {
    std::istringstream lines(pdf.Ask("pdffonts"));
    int fonts = 0;
    for (std::string line; std::getline(lines, line);) {
        if (++fonts <= 2) continue;
        INFO(line);
        CHECK(CountOf(" yes yes yes ", line) == 1);
    }
    CHECK(fonts > 2);
}

// Mathematical bold capitals, beyond 16 bits: the face gets A, B and C, with the glyphs of the Latin capitals.
constexpr char32_t kBoldCapitalA = 0x1D400;

ByteBuffer BoldCapitals() {
    WORD glyphs[3];
    GetGlyphIndicesW(TestFont::Sans().dc(), L"ABC", 3, glyphs, 0);
    std::vector<CharacterGroup> groups;
    for (char32_t i = 0; i < 3; ++i) {
        groups.push_back({kBoldCapitalA + i, kBoldCapitalA + i, glyphs[i]});
    }
    return GroupsSubtable(groups);
}

// A text whose glyphs go where those of the Latin run go. Each pair has the steps that GDI can give it: the step to
// the pair's pen on its first unit, and the pair's advance on its second, so that what follows has none.
TestRun WithBoldCapitals(const InstalledVariant& face, const TestRun& latin, const std::wstring& text) {
    TestRun run = face.Run(latin.text->x, latin.text->y, text, {.size = 40});
    std::vector<KXPCharStep> steps;
    for (size_t unit = 0, i = 0; unit < text.size(); ++unit) {
        const bool followsPair = unit > 0 && IS_LOW_SURROGATE(text[unit - 1]) && !IS_LOW_SURROGATE(text[unit]);
        steps.push_back(followsPair || i == latin.text.Length() ? KXPCharStep{} : latin.text->steps[i++]);
    }
    run.text = OwnedText(*run.text, text, std::move(steps));
    return run;
}

}  // namespace

TEST_CASE("a character beyond 16 bits that the face has is one glyph, and comes back as itself") {
    for (const auto& [platform, encoding] : {std::pair{3, 10}, {0, 4}}) {
        CAPTURE(platform);
        const InstalledVariant face(
            [&](ByteBuffer& file) { AddCharacterMap(file, platform, encoding, BoldCapitals()); });
        const TestRun latin(10, 150, L"xAB yC", {.size = 40});
        Sheet sheet;
        sheet.Text(WithBoldCapitals(face, latin, L"x\U0001D400\U0001D401 y\U0001D402"));
        // The first has no glyph for it; the others are halves of pairs.
        CHECK(sheet.TryText({10, 300, L"\U0001D400"}) == WRT_UNSUPPORTED);
        for (const wchar_t* refused : {L"\U0001D403", L"\xD835", L"x\xDC00", L"\xDC00\xD835"}) {
            CHECK(sheet.TryText(face.Run(10, 300, refused)) == WRT_UNSUPPORTED);
        }
        const PdfJudge pdf = sheet.Judge();
        CHECK(pdf.Text() == L"x\U0001D400\U0001D401 y\U0001D402");
        CheckLooksAsWithGdi(pdf.Render(72), latin);
        CHECK(CountOf("<D835DC00>", pdf.Source()) == 1);
        CheckEveryFontIsEmbeddedWithUnicode(pdf);
    }
}

TEST_CASE("a character map of all characters that is cut short costs only the characters beyond 16 bits") {
    ByteBuffer groups = BoldCapitals();
    groups[15] += 1;  // one group more than the map has room for
    const InstalledVariant face([&](ByteBuffer& file) { AddCharacterMap(file, 3, 10, groups); });
    Sheet sheet;
    CHECK(sheet.TryText(face.Run(10, 100, L"\U0001D400")) == WRT_UNSUPPORTED);
    sheet.Text(face.Run(10, 300, L"kept"));
    CHECK(sheet.Judge().Text() == L"kept");
}

TEST_CASE("every script of the face comes back as text, and looks as before") {
    INFO("code page ", GetACP());
    std::vector<TestRun> runs;
    Sheet sheet(kWidePage);
    for (const wchar_t* text : kRuns) {
        if (!runs.empty()) sheet.NewPage(kWidePage);
        sheet.Text(runs.emplace_back(10, 150, text, TextStyle{.size = 40}));
    }
    sheet.NewPage(kWidePage);
    sheet.Text(runs.emplace_back(10, 250, kRuns[4], TextStyle{.size = 40, .degrees = 10}));
    const PdfJudge pdf = sheet.Judge();

    const std::wstring upright = WordsOf({kRuns[0], kRuns[1], kRuns[2], kRuns[3], kRuns[4]});
    CHECK(pdf.Text() == upright + L" " + WordsOf({kRuns[4]}));
    // Ghostscript puts the letters of a slanting line in the order of their height.
    CHECK(pdf.GhostscriptText().starts_with(upright + L" "));
    for (size_t i = 0; i < runs.size(); ++i) {
        CAPTURE(i);
        CheckLooksAsWithGdi(pdf.Render(72, i + 1), runs[i]);
    }
    // One program serves every font of the face.
    CHECK(CountOf("/FontFile2", pdf.Source()) == 1);
    CheckEveryFontIsEmbeddedWithUnicode(pdf);
}

// Readers that lack the face find its glyphs by the characters, as Poppler does, or draw others, as Ghostscript does.
TEST_CASE("a face that is not embedded gives the same words") {
    Sheet sheet(kWidePage);
    for (int i = 0; i < 4; ++i) {
        sheet.Text(10, 50 + 60 * i, kRuns[i], {.size = 40, .embed = false});
    }
    const PdfJudge pdf = sheet.Judge();
    CHECK(CountOf("/FontFile2", pdf.Source()) == 0);
    CHECK(pdf.Text() == WordsOf({kRuns[0], kRuns[1], kRuns[2], kRuns[3]}));
}

TEST_CASE("a word of several fonts is one text object, bold and slanted alike") {
    Sheet sheet(kWidePage);
    const TestRun run(10, 150, L"na\u00EFve Za\u017C\u00F3\u0142\u0107", {.size = 40, .flags = KXP_TEXT_BOLD});
    sheet.Text(run);
    sheet.Text(10, 250, L"\u0416\u00E9", {.size = 40, .flags = KXP_TEXT_ITALIC});
    const PdfJudge pdf = sheet.Judge();
    CHECK(pdf.Text() == L"na\u00EFve Za\u017C\u00F3\u0142\u0107 \u0416\u00E9");
    const std::string source = pdf.Source();
    CHECK(CountOf("\nBT\n", source) == 3);
    CHECK(CountOf("\n2 Tr\n", source) == 1);
    // The slant shows in the text matrix: its third number is the tangent of 20 degrees.
    CHECK(CountOf(" 0.36397 1 10 50 Tm\n", source) == 1);
}

TEST_CASE("only what the face lacks is refused") {
    Sheet sheet;
    CHECK(sheet.TryText({10, 100, L"fa\u00E7ade \u4E2D"}) == WRT_UNSUPPORTED);
    CHECK(sheet.TryText({10, 100, L"\u0F00"}) == WRT_UNSUPPORTED);
    CHECK(sheet.Render().InkBounds() == RECT{});
}
