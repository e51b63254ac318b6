// Text under the ANSI code pages that have a character collection. This runs once under each.
#include "tests/docwriter/font_builder.h"
#include "tests/docwriter/pdf/sheet.h"

namespace {

struct Language {
    std::wstring words;
    const char* ordering;
    const wchar_t* foreign;  // in the font, but not in the collection
};

Language SystemLanguage() {
    const std::map<UINT, Language> languages = {
        {936, {L"\u6253\u5370\u4E2D\u6587", "(GB1)", L"\uD55C"}},
        {950, {L"\u7E41\u9AD4\u4E2D\u6587", "(CNS1)", L"\uD55C"}},
        {932, {L"\u65E5\u672C\u306E\u30AB", "(Japan1)", L"\uD55C"}},
        {949, {L"\uD55C\uAD6D\uC5B4\u4E2D", "(Korea1)", L"\u4E66"}},
    };
    return languages.at(GetACP());
}

}  // namespace

TEST_CASE("mixed text comes back and looks right, embedded or not") {
    const Language language = SystemLanguage();
    const std::wstring words = L"Hi" + language.words + L"ok \u4E00";
    for (const bool embed : {true, false}) {
        for (const double degrees : {0, 10}) {
            CAPTURE(embed);
            CAPTURE(degrees);
            const TestRun run(10, 300, words,
                              {.size = 120, .degrees = degrees, .embed = embed, .font = &TestFont::Cjk()});
            Sheet sheet({.width = 1000, .height = 400, .dpiX = 72, .dpiY = 72});
            sheet.Text(run);
            const PdfJudge pdf = sheet.Judge();
            CheckLooksAsWithGdi(pdf.Render(72), run);
            if (degrees != 0) continue;
            CHECK(pdf.Text() == words);
            CHECK(CountOf(language.ordering, pdf.Source()) == 1);
            CHECK(CountOf("/FontFile2", pdf.Source()) == embed);
        }
    }
}

// The library does not take such a name for one of its own base fonts, and readers find the face in the document.
TEST_CASE("a face whose name begins with Arial shows its Greek from its own program") {
    const InstalledVariant arial([](ByteBuffer& file) { Rename(file, L"LiberationSans", L"ArialLookAlike"); });
    const TestRun greek(10, 200, L"\u03B1\u03A9", {.size = 150});
    const TestRun arialGreek = arial.Run(10, 200, L"\u03B1\u03A9", {.size = 150});
    Sheet sheet;
    sheet.Text(greek);
    sheet.NewPage(Sheet::kPage);
    sheet.Text(arialGreek);
    sheet.Text(arial.Run(100, 300, L"plain"));
    const PdfJudge pdf = sheet.Judge();
    CHECK(pdf.Text() == L"\u03B1\u03A9 \u03B1\u03A9 plain");
    CheckLooksAsWithGdi(pdf.Render(72), greek);
    CHECK(CountOf("/FontFile2", pdf.Source()) == 2);
    CHECK(CountOf("ArialLookAlike", pdf.Ask("pdffonts")) == 2);
}

TEST_CASE("characters that the collection lacks take the face's own glyphs") {
    const Language language = SystemLanguage();
    const TestRun run(10, 200, language.words + language.foreign, {.size = 120, .font = &TestFont::Cjk()});
    Sheet sheet({.width = 1000, .height = 400, .dpiX = 72, .dpiY = 72});
    sheet.Text(run);
    const PdfJudge pdf = sheet.Judge();
    CHECK(pdf.Text() == language.words + language.foreign);
    CHECK(pdf.GhostscriptText() == language.words + language.foreign);
    CheckLooksAsWithGdi(pdf.Render(72), run);
    CHECK(CountOf("(Identity)", pdf.Source()) == 1);
}

TEST_CASE("characters that the face lacks are refused") {
    const TextStyle cjk{.font = &TestFont::Cjk()};
    Sheet sheet;
    CHECK(sheet.TryText({10, 100, L"a\tb", cjk}) == WRT_UNSUPPORTED);
    CHECK(sheet.TryText({10, 100, L"\U00020000", cjk}) == WRT_UNSUPPORTED);
    CHECK(sheet.TryText({10, 100, SystemLanguage().words}) == WRT_UNSUPPORTED);
    CHECK(sheet.Render().InkBounds() == RECT{});
}
