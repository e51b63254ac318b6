// Text under a Western code page.
#include "docwriter/truetype/directory.h"
#include "tests/docwriter/pdf/sheet.h"

namespace {

TestRun WithSteps(std::wstring_view text, std::vector<KXPCharStep> steps) {
    TestRun run(20, 200, text, {.size = 80});
    run.text = OwnedText(*run.text, text, std::move(steps));
    return run;
}

TestRun Transformed(std::array<double, 4> matrix) {
    TestRun run(200, 200, L"F", {.size = 150});
    const int32_t scale = run.mix.xform[0];
    for (size_t i = 0; i < matrix.size(); ++i) {
        run.mix.xform[i] = static_cast<int32_t>(matrix[i] * scale);
    }
    return run;
}

uint16_t GlyphOf(wchar_t character) {
    WORD glyph = 0;
    GetGlyphIndicesW(TestFont::Sans().dc(), &character, 1, &glyph, 0);
    return glyph;
}

// Writes over a glyph of Liberation Sans, whose "loca" table has the short form.
void ReplaceGlyph(ByteBuffer& file, wchar_t character, const ByteBuffer& data) {
    const KXTtfFace face = TtfParseDirectory(file).faces[0];
    const uint32_t offset = 2 * TtfWordAt(face.Table(TtfTag("loca")), GlyphOf(character));
    std::ranges::copy(data, file.begin() + (face.Table(TtfTag("glyf")).data() - file.data()) + offset);
}

// Gives every character map the encoding 0, which for Windows means symbols.
void MakeSymbolFont(ByteBuffer& file) {
    const Bytes maps = TtfParseDirectory(file).faces[0].Table(TtfTag("cmap"));
    for (int i = 0; i < TtfWordAt(maps, 1); ++i) {
        file[maps.data() - file.data() + 4 + 8 * i + 3] = 0;
    }
}

ByteBuffer CompositeOf(wchar_t component) {
    const uint16_t glyph = GlyphOf(component);
    return {0xFF, 0xFF, 0, 168, 0, 0, 5, 0, 7, 0, 0, 2, HIBYTE(glyph), LOBYTE(glyph), 0, 0};
}

}  // namespace

TEST_CASE("words come back and look right, embedded or not") {
    for (const bool embed : {true, false}) {
        CAPTURE(embed);
        const TestRun run(10, 100, L"(A\\V) 'fj`~", {.size = 80, .embed = embed});
        Sheet sheet;
        sheet.Text(run);
        sheet.NewPage();
        sheet.Text(300, 300, L"two words", {.embed = embed});
        const PdfJudge pdf = sheet.Judge();
        CHECK(pdf.Text() == L"(A\\V) 'fj`~ two words");
        CheckLooksAsWithGdi(pdf.Render(72), run);
        const std::string source = pdf.Source();
        CHECK(CountOf("/WinAnsiEncoding", source) == 1);
        CHECK(CountOf("/FontFile2", source) == embed);
        CHECK(CountOf("\nBT\n", source) == 4);
    }
}

TEST_CASE("every character lands on its pen, at any size and in any direction") {
    const std::pair<const char*, TestRun> cases[] = {
        {"spaced out", WithSteps(L"HHHH", {{0, 0}, {90, 0}, {90, 0}, {90, 0}})},
        {"spaced beyond the library's limit", WithSteps(L"HE", {{-10, 0}, {360, 0}})},
        {"running backwards", WithSteps(L"HEL", {{300, 0}, {-100, 0}, {-100, 0}})},
        {"uneven", WithSteps(L"1234", {{0, 0}, {45, 0}, {200, 0}, {45, 0}})},
        {"off the baseline", WithSteps(L"HEH", {{0, 0}, {58, -50}, {53, 50}})},
        {"a tab", WithSteps(L"H\tH", {{0, 0}, {58, 0}, {200, 0}})},
        {"larger than the library's limit", TestRun(-20, 390, L"x", {.size = 700})},
        {"slanting", TestRun(50, 350, L"Slant", {.size = 120, .degrees = 40})},
        {"downwards", TestRun(150, 20, L"Down", {.size = 120, .degrees = -90})},
        {"mirrored", Transformed({-1, 0, 0, 1})},
        {"wide", Transformed({2, 0, 0, 1})},
        {"sheared", Transformed({1, 0.5, 0, 1})},
    };
    for (const auto& [name, run] : cases) {
        INFO(std::string(name));
        Sheet sheet;
        sheet.Text(run);
        CheckLooksAsWithGdi(sheet.Render(), run);
    }
}

TEST_CASE("an em of 2048 units gives small text on a page of 96 dpi") {
    Sheet sheet({.width = 400, .height = 400, .dpiX = 96, .dpiY = 96});
    const TestRun run(10, 100, L"Hi there", {.size = 80});
    sheet.Text(run);
    const PdfJudge pdf = sheet.Judge();
    CHECK(pdf.Text() == L"Hi there");
    CheckLooksAsWithGdi(pdf.Render(96), run);
}

TEST_CASE("styles change the ink") {
    const auto inkOf = [](uint16_t flags, double degrees = 0) {
        Sheet sheet;
        sheet.Text(250, 300, L"I", {.size = 300, .flags = flags, .degrees = degrees});
        return sheet.Render().InkBounds();
    };
    const RECT plain = inkOf(0);
    const double lean = 0.364 * (plain.bottom - plain.top);  // 20 degrees
    CHECK(std::abs(inkOf(KXP_TEXT_BOLD).right - plain.right - 4.5) <= 1);
    CHECK(std::abs(inkOf(KXP_TEXT_ITALIC).right - plain.right - lean) <= 2);
    CHECK(std::abs(inkOf(0, 90).top - inkOf(KXP_TEXT_ITALIC, 90).top - lean) <= 2);
    CHECK(inkOf(KXP_TEXT_UNDERLINE).bottom > plain.bottom + 20);
    CHECK(std::abs(inkOf(KXP_TEXT_STRIKEOUT).right - (250 + 83)) <= 1);
}

TEST_CASE("text that cannot be written is refused whole, and the document goes on") {
    const InstalledVariant symbols(MakeSymbolFont);
    TestRun notInstalled(10, 100, L"absent");
    notInstalled.font.name2 = L"No such face";
    TestRun flat(10, 100, L"flat");
    flat.mix.xform[3] = 0;

    Sheet sheet;
    for (int round = 0; round < 2; ++round) {
        CHECK(sheet.TryText(notInstalled) == WRT_UNSUPPORTED);
        CHECK(sheet.TryText(flat) == WRT_UNSUPPORTED);
        CHECK(sheet.TryText({10, 100, L"caf\u00E9 \u4E2D"}) == WRT_UNSUPPORTED);
        CHECK(sheet.TryText({10, 100, L"upright", {.flags = KXP_TEXT_VERTICAL}}) == WRT_UNSUPPORTED);
        CHECK(sheet.TryText(symbols.Run(10, 100, L"abc")) == WRT_UNSUPPORTED);
    }
    sheet.Text(10, 300, L"kept");
    CHECK(sheet.Judge().Text() == L"kept");
}

// An em of emSize page units, else: giant letters.
TEST_CASE("a run without a transform is refused, as GdiRaster refuses it") {
    TestRun run(10, 100, L"giant");
    run.mix = RopMix(0xCCCC);
    Sheet sheet;
    CHECK(sheet.TryText(run) == WRT_UNSUPPORTED);
    CHECK(DocWriter().Wrt_TextOut(sheet.doc(), run.text.get(), &run.font, &run.file, nullptr, nullptr, nullptr) ==
          WRT_UNSUPPORTED);
    CHECK(sheet.Render().InkBounds() == RECT{});
}

TEST_CASE("an embedded glyph keeps the components of its components") {
    const InstalledVariant variant([](ByteBuffer& file) {
        ReplaceGlyph(file, L'M', CompositeOf(L'\u00C9'));
        ReplaceGlyph(file, L'W', CompositeOf(L'W'));
    });
    Sheet sheet;
    sheet.Text(variant.Run(50, 300, L"M", {.size = 200}));
    CHECK(sheet.TryText(variant.Run(50, 300, L"W")) == WRT_UNSUPPORTED);
    CheckLooksAsWithGdi(sheet.Render(), {50, 300, L"\u00C9", {.size = 200}});
}

TEST_CASE("a damaged font file costs only its own text") {
    const auto setWord = [](uint32_t tag, size_t index, uint16_t value) {
        return [=](ByteBuffer& file) {
            const Bytes table = TtfParseDirectory(file).faces[0].Table(tag);
            const size_t at = table.data() - file.data() + 2 * index;
            file[at] = HIBYTE(value);
            file[at + 1] = LOBYTE(value);
        };
    };
    const std::pair<const char*, std::function<void(ByteBuffer&)>> cases[] = {
        {"cut short", [](ByteBuffer& file) { file.resize(file.size() - 8); }},
        {"an em of no units", setWord(TtfTag("head"), 9, 0)},
        {"more metrics than glyphs", setWord(TtfTag("hhea"), 17, 5000)},
        {"a glyph that ends before it begins", setWord(TtfTag("loca"), GlyphOf('l') + 1, 0)},
        {"a name beyond the file", setWord(TtfTag("name"), 7, 0xFFFF)},
    };
    for (const auto& [name, damage] : cases) {
        INFO(std::string(name));
        const InstalledVariant variant(damage);
        Sheet sheet;
        CHECK(sheet.TryText(variant.Run(10, 100, L"lost")) == WRT_NOTHING);
        sheet.Text(10, 300, L"kept");
        CHECK(sheet.Judge().Text() == L"kept");
    }
}

TEST_CASE("a font file needs no ANSI path") {
    const InstalledVariant variant([](ByteBuffer&) {}, L"C:\\\u0E01\u05D0.ttf");
    Sheet sheet;
    sheet.Text(variant.Run(10, 100, L"found"));
    CHECK(sheet.Judge().Text() == L"found");
}
