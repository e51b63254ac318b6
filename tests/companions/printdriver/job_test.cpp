// OVDPrint as a program: its pages, its text, the queue's settings, and what it says when something is amiss.
#include <algorithm>
#include <span>

#include "tests/companions/printdriver/test_page.h"
#include "tests/docwriter/font_builder.h"
#include "tests/support/canvas.h"
#include "tests/support/files.h"
#include "tests/support/opened_document.h"
#include "tests/support/pdf_judge.h"
#include "tests/support/printer_data.h"
#include "tests/support/test.h"
#include "tests/support/test_font.h"

namespace {

using namespace printer_data;

void DrawGreeting(HDC dc) {
    UseFont(dc, L"Liberation Serif", 20, FW_BOLD);
    Write(dc, 10, 10, L"Hello");
}

// Liberation Sans by another name, with the first three mathematical bold capitals, beyond 16 bits, in the glyphs of A,
// B and C. OVDPrint's GDI finds it in the folder of fonts, and DocWriter in the registry.
class FaceWithPairs : Pinned {
public:
    FaceWithPairs() {
        const KXFontFile sans = TestFont::Sans().File();
        ByteBuffer file(sans.data, sans.data + sans.size);
        Rename(file, L"Liberation Sans", L"Liberation Pair");
        Rename(file, L"LiberationSans", L"LiberationPair");
        // GDI takes this map for every character, so it holds those of 16 bits too.
        std::vector<CharacterGroup> groups;
        for (char32_t character = 0; character <= 0xFFFF; ++character) {
            if (const WORD glyph = GlyphOf(static_cast<wchar_t>(character)))
                groups.push_back({character, character, glyph});
        }
        for (const wchar_t capital : {L'A', L'B', L'C'}) {
            const char32_t bold = U'\U0001D400' + (capital - L'A');
            groups.push_back({bold, bold, GlyphOf(capital)});
        }
        AddCharacterMap(file, 3, 10, GroupsSubtable(groups));
        SaveFile(kPath, file);
        RegSetValueExW(FontsKey().get(), kValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(kPath), sizeof kPath);
    }
    ~FaceWithPairs() {
        RegDeleteValueW(FontsKey().get(), kValue);
        DeleteFileW(kPath);
    }

private:
    static constexpr wchar_t kPath[] = L"C:\\windows\\Fonts\\pairs.ttf";
    static constexpr wchar_t kValue[] = L"Liberation Pair (TrueType)";

    static UniqueKey FontsKey() {
        HKEY key = nullptr;
        RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts", 0, KEY_SET_VALUE,
                      &key);
        return UniqueKey(key);
    }

    // Of Liberation Sans; 0 where it has none.
    static WORD GlyphOf(wchar_t character) {
        WORD glyph = 0;
        const bool isHalf = IS_HIGH_SURROGATE(character) || IS_LOW_SURROGATE(character);
        if (!isHalf) GetGlyphIndicesW(TestFont::Sans().dc(), &character, 1, &glyph, GGI_MARK_NONEXISTING_GLYPHS);
        return glyph == 0xFFFF ? 0 : glyph;
    }
};

// The columns of a band of the page in which a picture, whoever drew it, has ink.
std::vector<bool> InkedColumns(const auto& picture, int top, int bottom) {
    std::vector<bool> columns(kPageSide);
    for (int x = 0; x < kPageSide; ++x) {
        for (int y = top; y < bottom && !columns[x]; ++y) {
            columns[x] = ColourDistance(picture.At(x, y), RGB(255, 255, 255)) > 96;
        }
    }
    return columns;
}

// The columns with ink in one picture and none within two pixels in the other: a letter drawn by another renderer
// may be a pixel wider, and its counter a pixel narrower.
std::string StrayColumns(const std::vector<bool>& seen, const std::vector<bool>& judge) {
    constexpr int kReach = 2;
    std::string strays;
    for (int x = 0; x < kPageSide; ++x) {
        const auto nearby = std::ranges::subrange(judge.begin() + std::max(x - kReach, 0),
                                                  judge.begin() + std::min(x + kReach + 1, kPageSide));
        if (seen[x] && std::ranges::find(nearby, true) == nearby.end()) strays += " " + std::to_string(x);
    }
    return strays;
}

// For each band of the page from one of the tops to the height below it, the columns where the printed page has ink
// and Wine's playback of the page has none nearby, or the other way round.
std::string Judged(const wchar_t* page, const PdfJudge& pdf, std::span<const int> tops, int height) {
    const Canvas played(kPageSide, kPageSide);
    const RECT bounds = played.Bounds();
    const Unique<HENHMETAFILE, DeleteEnhMetaFile> metafile(GetEnhMetaFileW(page));
    PlayEnhMetaFile(played.dc(), metafile.get(), &bounds);
    const RenderedPage printed = pdf.Render(96);
    std::string strays;
    for (const int top : tops) {
        const auto judge = InkedColumns(played, top, top + height), seen = InkedColumns(printed, top, top + height);
        REQUIRE(std::ranges::count(judge, true) > 10);
        const std::string extra = StrayColumns(seen, judge), missing = StrayColumns(judge, seen);
        if (!extra.empty()) strays += "at " + std::to_string(top) + " more:" + extra + "; ";
        if (!missing.empty()) strays += "at " + std::to_string(top) + " less:" + missing + "; ";
    }
    return strays;
}

// As the spooler writes text: without advances, which GDI then makes up, shaping what needs it.
void WriteWithoutAdvances(HDC dc, int x, int y, std::wstring_view text) {
    // Bounds, graphics mode and scales; then reference, count, offset of the text, options, box, no advances.
    std::vector<DWORD> fields = {0, 0, kPageSide, kPageSide, GM_COMPATIBLE, 0, 0, DWORD(x), DWORD(y)};
    fields.insert(fields.end(), {DWORD(text.size()), sizeof(EMREXTTEXTOUTW), 0, 0, 0, 0, 0, 0});
    for (size_t i = 0; i < text.size(); i += 2) {
        fields.push_back(text[i] | (i + 1 < text.size() ? text[i + 1] : 0) << 16);
    }
    AddRecord(dc, EMR_EXTTEXTOUTW, fields);
}

}  // namespace

TEST_CASE("a job follows the queue's resolution, margins, folder and embedding") {
    ClearPrinterData();
    SetPrinterNumber(kResolution, 120);
    SetPrinterNumber(kMarginLeft, 2540);
    SetPrinterNumber(kMarginBottom, 1270);
    SetPrinterNumber(kOptions, kAutomaticName | kOverwrite);
    SetPrinterText(kAutomaticFolder, L".");
    SavePage(L"all.emf", [](HDC dc) { PatBlt(dc, -500, -500, 1000, 1000, BLACKNESS); });
    SavePage(L"hello.emf", DrawGreeting);

    REQUIRE(RunPrint(L"--name queue.pdf all.emf hello.emf").exitCode == 0);
    const PdfJudge pdf(L"queue.pdf");
    const RenderedPage first = pdf.Render(120);
    CHECK(RECT{0, 0, first.Size().cx, first.Size().cy} == RECT{0, 0, 360, 300});
    CHECK(first.InkBounds() == RECT{120, 0, 360, 240});
    CHECK(pdf.Text() == L"Hello");
    CHECK(CountOf("/FontFile2", pdf.Source()) == 0);

    PrintAs(L"folder.pdf", L"hello.emf");
    CHECK(CountOf("/FontFile2", PdfJudge(L"folder.pdf").Source()) == 1);
    CHECK(PrinterNumber(kOptions) == (kAutomaticName | kOverwrite));
    CHECK(!PrinterNumber(kEmbedMode));
}

TEST_CASE("text stays text in every script, also where it came as glyph indices, and copies alike from both kinds") {
    ClearPrinterData();
    SavePage(L"text.emf", [](HDC dc) {
        DrawGreeting(dc);
        const WindowDC screen;
        const ScopedSelect selected(screen, GetCurrentObject(dc, OBJ_FONT));
        WORD glyphs[6];
        const INT advances[] = {10, 6, 10, 11, 11, 8};
        GetGlyphIndicesW(screen, L"glyphs", 6, glyphs, 0);
        ExtTextOutW(dc, 10, 40, ETO_GLYPH_INDEX, nullptr, reinterpret_cast<wchar_t*>(glyphs), 6, advances);
        Write(dc, 10, 70, L"pi \u03C0 tau");
        // Arial's own average width and advances at this size, for a face that may only have a stand-in.
        UseObject(dc, CreateFontW(-25, 11, 0, 0, 0, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial"));
        const INT arial[] = {14, 14, 14, 14, 8};
        ExtTextOutW(dc, 10, 100, 0, nullptr, L"under", 5, arial);
        UseFont(dc, L"Liberation Serif", 20, FW_BOLD);
        SetTextAlign(dc, TA_UPDATECP);
        MoveToEx(dc, 10, 140, nullptr);
        constexpr DWORD kSmallTextOut = 108, kBytesWithoutBox = 0x300;
        AddRecord(dc, kSmallTextOut, {0, 0, 3, kBytesWithoutBox, GM_COMPATIBLE, 0, 0, 'i' | 'n' << 8 | ' ' << 16});
        Write(dc, 0, 0, L"three ");
        Write(dc, 0, 0, L"calls");
    });
    // A character that the face lacks is drawn by another, as an outline, in both kinds of document.
    SavePage(L"scripts.emf", [](HDC dc) {
        UseFont(dc, L"Liberation Sans", 16);
        Write(dc, 10, 10, L"Agr\u00E9gation Coordonn\u00E9es");
        Write(dc, 10, 40, L"\u20ACuro \u201Cna\u00EFve\u201D");
        Write(dc, 10, 70,
              L"\u0395\u03BB\u03BB\u03B7\u03BD\u03B9\u03BA\u03AC \u0420\u0443\u0441\u0441\u043A\u0438\u0439");
        Write(dc, 10, 100, L"Za\u017C\u00F3\u0142\u0107 \u4E2D half");
        UseFont(dc, L"Liberation Serif", 16, FW_BOLD, 30);
        Write(dc, 10, 160, L"\u00C6r\u00F8 \u0416uk");
    });
    PrintAs(L"text.pdf", L"text.emf scripts.emf");
    PrintAs(L"text.ovdf", L"text.emf scripts.emf");

    const PdfJudge pdf(L"text.pdf");
    CHECK(pdf.Text() ==
          L"Hello glyphs pi \u03C0 tau under in three calls Agr\u00E9gation Coordonn\u00E9es "
          L"\u20ACuro \u201Cna\u00EFve\u201D \u0395\u03BB\u03BB\u03B7\u03BD\u03B9\u03BA\u03AC "
          L"\u0420\u0443\u0441\u0441\u043A\u0438\u0439 Za\u017C\u00F3\u0142\u0107 half "
          L"\u00C6r\u00F8 \u0416uk");
    CHECK(CountOf("LiberationSerif-Bold", pdf.Ask("pdffonts")) == 2);
    CHECK(CountOf("2 Tr", pdf.Source()) == 0);  // a face that is bold already is not thickened
    const OpenedDocument ovdf("text.ovdf");
    CHECK(CharactersOf(ovdf.Records()) == L"Hello\r\nglyphs\r\npi \u03C0 tau\r\nunder\r\nin three calls");
    CHECK(WordsOf(CharactersOf(ovdf.Records(0)) + L" " + CharactersOf(ovdf.Records(1))) == pdf.Text());
}

TEST_CASE("only the words that GDI shapes are drawn, and every word stands where GDI puts it") {
    ClearPrinterData();
    constexpr int kLines[] = {10, 50, 90, 130};
    SavePage(L"shaped.emf", [&](HDC dc) {
        UseFont(dc, L"Liberation Sans", 10);
        Write(dc, 4, kLines[0], L"Agr\u00E9gation lacks \u0E9E here, \u20ACuro stays");
        // GDI orders the number among the words that run from the right. Wine's GDI spaces a ligature by the advance
        // of one character, and all after it by the advance of the next, so there is none where it applies advances.
        UseFont(dc, L"Tahoma", 12);
        Write(dc, 4, kLines[1], L"Salut \u0645\u0631\u062D\u0628\u0627 \u0628\u0643\u0645 42 et merci");
        WriteWithoutAdvances(dc, 4, kLines[2], L"ab \u0633\u0644\u0627\u0645 cd");
        // Read from the right, even the other words take other places.
        const std::wstring_view fromTheRight = L"Salut \u0645\u0631\u062D\u0628\u0627 et";
        ExtTextOutW(dc, 4, kLines[3], ETO_RTLREADING, nullptr, fromTheRight.data(), fromTheRight.size(), nullptr);
    });
    PrintAs(L"shaped.pdf", L"shaped.emf");
    PrintAs(L"shaped.ovdf", L"shaped.emf");

    const PdfJudge pdf(L"shaped.pdf");
    const std::wstring words = L"Agr\u00E9gation lacks here, \u20ACuro stays Salut et merci ab cd";
    CHECK(pdf.Text() == words);
    CHECK(WordsOf(CharactersOf(OpenedDocument("shaped.ovdf").Records())) == words);

    CHECK(Judged(L"shaped.emf", pdf, kLines, 20) == "");
}

TEST_CASE("a character beyond 16 bits is text where the face has it, and drawn where it lacks it") {
    ClearPrinterData();
    const FaceWithPairs face;
    // Alike on the page, with the advances of the Latin capitals: the face's U+1D403 and Liberation Sans' U+1D400 are
    // the same missing glyph. Each pair shares its advance between its two units, as Wine's GDI does.
    SavePage(L"pairs.emf", [](HDC dc) {
        UseFont(dc, L"Liberation Pair", 20);
        const std::wstring_view pairs = L"x\U0001D400\U0001D401 y\U0001D402\U0001D403";
        const INT pairSteps[] = {10, 6, 7, 6, 7, 6, 10, 7, 7, 7, 7};
        ExtTextOutW(dc, 10, 10, 0, nullptr, pairs.data(), pairs.size(), pairSteps);
        UseFont(dc, L"Liberation Sans", 20);
        const std::wstring_view latin = L"xAB yC\U0001D400";
        const INT latinSteps[] = {10, 13, 13, 6, 10, 14, 7, 7};
        ExtTextOutW(dc, 10, 70, 0, nullptr, latin.data(), latin.size(), latinSteps);
    });
    PrintAs(L"pairs.pdf", L"pairs.emf");

    const PdfJudge pdf(L"pairs.pdf");
    CHECK(pdf.Text() == L"x\U0001D400\U0001D401 y\U0001D402 xAB yC");
    const RenderedPage page = pdf.Render(96);
    const RECT pairs = page.InkBounds({0, 0, kPageSide, 60}), latin = page.InkBounds({0, 60, kPageSide, 120});
    CHECK(pairs.right > 80);  // the missing glyph too
    CHECK(pairs == RECT{latin.left, latin.top - 60, latin.right, latin.bottom - 60});
}

// The prefix installs Wine's own faces as Windows installs fonts. The PDF library takes a face only by its Unicode map:
// Wine's Symbol has one beside its map of symbols, and its text keeps the codes that the page names; Wingdings has
// none and is drawn as outlines.
TEST_CASE("the faces that the system lists print as text, but for a symbol face without a Unicode map") {
    ClearPrinterData();
    constexpr int kLines[] = {10, 40, 80, 130};
    SavePage(L"listed.emf", [&](HDC dc) {
        UseFont(dc, L"Tahoma", 16);
        Write(dc, 10, kLines[0], L"Tahoma speaks");
        UseFont(dc, L"Tahoma", 16, FW_BOLD);
        Write(dc, 10, kLines[1], L"in bold");
        UseObject(dc, CreateFontW(-30, 0, 0, 0, 0, 0, 0, 0, SYMBOL_CHARSET, 0, 0, 0, 0, L"Symbol"));
        Write(dc, 10, kLines[2], L"abg");
        UseObject(dc, CreateFontW(-30, 0, 0, 0, 0, 0, 0, 0, SYMBOL_CHARSET, 0, 0, 0, 0, L"Wingdings"));
        Write(dc, 10, kLines[3], L"l\u00FC");
    });
    PrintAs(L"listed.pdf", L"listed.emf");

    const PdfJudge pdf(L"listed.pdf");
    CHECK(pdf.Text() == L"Tahoma speaks in bold abg");
    const std::string fonts = pdf.Ask("pdffonts");
    INFO(fonts);
    CHECK(CountOf("+WineTahoma ", fonts) == 1);
    CHECK(CountOf("+WineTahomaBold ", fonts) == 1);
    CHECK(CountOf("+WineSymbol ", fonts) == 1);
    CHECK(CountOf("yes yes yes", fonts) == 3);
    CHECK(CountOf("Wingdings", fonts) == 0);
    CHECK(Judged(L"listed.emf", pdf, kLines, 20) == "");
}

TEST_CASE("a symbol prints alike by its byte and by its place in the private area") {
    ClearPrinterData();
    const auto inkOf = [](const wchar_t* symbols) {
        SavePage(L"symbols.emf", [=](HDC dc) {
            UseObject(dc, CreateFontW(-60, 0, 0, 0, 0, 0, 0, 0, SYMBOL_CHARSET, 0, 0, 0, 0, L"Symbol"));
            const INT advances[] = {50, 50};
            ExtTextOutW(dc, 10, 40, 0, nullptr, symbols, 2, advances);
        });
        PrintAs(L"symbols.pdf", L"symbols.emf");
        return PdfJudge(L"symbols.pdf").Render(96).InkBounds();
    };
    const RECT ink = inkOf(L"ag");
    CHECK_FALSE(IsRectEmpty(&ink));
    CHECK(inkOf(L"\uF061\uF067") == ink);
    CHECK(Height(inkOf(L"\uF0B7 ")) < 25);  // the bullet of every list, not some tall stranger
    CHECK(inkOf(L"\u00B7 ") == inkOf(L"\uF0B7 "));
}

TEST_CASE("what cannot be printed is named, and the rest is printed") {
    ClearPrinterData();
    SavePage(L"odd.emf", [](HDC dc) {
        UseObject(dc, CreatePen(PS_SOLID, 1, 0));
        const DWORD emfPlusOnly[] = {0x2B464D45, 0x4001, 28, 16};
        GdiComment(dc, sizeof emfPlusOnly, reinterpret_cast<const BYTE*>(emfPlusOnly));
        AddRecord(dc, EMR_GLSRECORD, {0});
        AddRecord(dc, EMR_GLSRECORD, {0});
        AddRecord(dc, 999, {});
        AddRecord(dc, EMR_POLYGON16, {0, 0, 9, 9, 1'000'000});
        // A region that says it is larger than its record.
        AddRecord(dc, EMR_FILLRGN,
                  {0, 0, 9, 9, 0x1000, 1, sizeof(RGNDATAHEADER), RDH_RECTANGLES, 1, 16, 0, 0, 9, 9, 0, 0, 9, 9});
        AddRecord(dc, EMR_CREATEPEN, {0x10000000, PS_SOLID, 1, 0, 0});
        AddRecord(dc, EMR_EXTCREATEPEN, {1, 0, 0, 0, 0, PS_GEOMETRIC, 9, BS_DIBPATTERN, 0, 0x12345678, 0, 0});
        AddRecord(dc, EMR_STRETCHDIBITS,
                  {0, 0, 9, 9, 0, 0, 0, 0, 9, 9, 0x50000000, 40, 0x60000000, 400, 0, SRCCOPY, 9, 9});
        PatBlt(dc, 150, 150, 20, 20, DSTINVERT);  // has the page played again
        DrawGreeting(dc);
    });
    const Outcome outcome = RunPrint(L"--folder . --name odd.pdf odd.emf");
    CHECK(outcome.exitCode == 0);
    for (const std::string named : {"EMF+", "OpenGL drawing (2 times)", "type 999", "type 86", "type 71", "type 38",
                                    "type 81", "pattern of a pen"}) {
        CHECK_MESSAGE(CountOf(named, outcome.messages) == 1, named, " in ", outcome.messages);
    }
    CHECK(PdfJudge(L"odd.pdf").Text() == L"Hello");
}

TEST_CASE("a page that is no whole metafile is named and left out, and the other pages are printed") {
    ClearPrinterData();
    SavePage(L"good.emf", DrawGreeting);
    const ByteBuffer good = LoadFile(L"good.emf");
    SaveFile(L"empty.emf", {});
    SaveFile(L"words.emf", ByteBuffer(500, 'a'));
    SaveFile(L"cut.emf", Bytes(good).first(good.size() - 30));

    for (const std::string bad : {"missing.emf", "empty.emf", "words.emf", "cut.emf"}) {
        CAPTURE(bad);
        const Outcome outcome = RunPrint(L"--folder . --name some.pdf good.emf " + AnsiToWide(bad) + L" good.emf");
        CHECK(outcome.exitCode == 3);
        CHECK(outcome.messages.starts_with("OVDPrint: " + bad + ": not printed, because "));
        CHECK(CountOf("\n", outcome.messages) == 1);
        CHECK(PdfJudge(L"some.pdf").Text() == L"Hello Hello");
    }
    const Outcome none = RunPrint(L"--folder . --name none.pdf empty.emf words.emf");
    CHECK(none.exitCode == 1);
    CHECK(CountOf("OVDPrint: there is no page to print", none.messages) == 1);
    CHECK(!FileExists(L"none.pdf"));
    CHECK(RunPrint(L"good.emf --name").exitCode == 2);
}
