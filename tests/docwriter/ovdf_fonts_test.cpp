// Fonts: what a document stores of them, and how their data is read.
#include <algorithm>
#include <random>

#include "tests/docwriter/font_builder.h"
#include "tests/docwriter/written_document.h"
#include "tests/support/files.h"
#include "tests/support/test.h"

namespace {

constexpr wchar_t kName[] = L"Tiny";

int SendText(PrintJob& job, Bytes data, std::wstring_view text, const wchar_t* name = kName, uint16_t flags = 0,
             const BYTE* glyphBits = nullptr) {
    const OwnedText run({}, text, {});
    const KXFontInfo font{.name1 = name, .name2 = name, .emSize = 1000, .flags = flags};
    const KXFontFile file{data.data(), data.size(), glyphBits, 0, true};
    return DocWriter().Wrt_TextOut(job.doc(), run.get(), &font, &file, nullptr, nullptr, nullptr);
}

CKXFont StoredFont(const std::vector<FontTables>& faces, std::wstring_view text, uint16_t flags = 0) {
    OnePageJob job;
    CHECK(SendText(job, FontFileOf(faces), text, kName, flags) == WRT_OK);
    return job.Read().Font();
}

// "10,0 ~20,5;" has a control point that ends its contour.
std::string Spelled(const CKXFont& font, wchar_t character, bool vertical = false) {
    const CKXFont::Glyph* glyph = font.FindGlyph(character, vertical);
    if (!glyph) return "none";
    std::string text;
    for (const KXGlyphPoint point : glyph->points) {
        text.append(text.empty() ? "" : " ").append(point.IsControl() ? "~" : "");
        text += std::to_string(point.X()) + "," + std::to_string(point.Y()) + (point.EndsContour() ? ";" : "");
    }
    return text;
}

ByteBuffer Composite(const std::vector<int>& components) {
    return Words({-1, 0, 0, 0, 0}) + Words(components);
}

// A composite of so many copies of one glyph.
ByteBuffer Copies(int glyph, int count) {
    std::vector<int> components;
    while (count-- > 0) {
        components.insert(components.end(), {count > 0 ? 0x22 : 0x02, glyph, 0});
    }
    return Composite(components);
}

// Glyph n is a dot at x = n.
FontTables NumberedFace() {
    std::vector<ByteBuffer> glyphs;
    for (int glyph = 1; glyph <= 26; ++glyph) {
        glyphs.push_back(DotGlyph(glyph));
    }
    return FaceOf(kName, glyphs);
}

// "vert" is the second feature, with two lookups: glyphs 1 and 2 by a delta of 10, and the ranges 2 to 3 and 5 to 6
// by the list 21, 22, 23, 24.
ByteBuffer VerticalTable() {
    const ByteBuffer features = Words({2, 0x6C69, 0x6761, 14, 0x7665, 0x7274, 14, 0, 2, 0, 1});
    const ByteBuffer byDelta = Words({1, 0, 1, 8, 1, 6, 10, 1, 2, 1, 2});
    const ByteBuffer byList = Words({1, 0, 1, 8, 2, 14, 4, 21, 22, 23, 24, 2, 2, 2, 3, 0, 5, 6, 2});
    return Words({1, 0, 0, 10, 10 + std::ssize(features)}) + features + Words({2, 6, 6 + std::ssize(byDelta)}) +
           byDelta + byList;
}

std::vector<POINT> PointsByGdi(const TestFont& font, wchar_t character) {
    const MAT2 identity{{0, 1}, {}, {}, {0, 1}};
    GLYPHMETRICS metrics;
    const auto ask = [&](ByteBuffer& into) {
        return GetGlyphOutlineW(font.dc(), character, GGO_NATIVE | GGO_UNHINTED, &metrics, into.size(),
                                into.empty() ? nullptr : into.data(), &identity);
    };
    ByteBuffer outline;
    outline.resize(ask(outline));
    ask(outline);
    std::vector<POINT> points;
    for (ByteReader in(outline); in.Left() > 0;) {
        const auto contour = in.Get<TTPOLYGONHEADER>();
        points.push_back({contour.pfxStart.x.value, contour.pfxStart.y.value});
        for (ByteReader curves(in.Take(contour.cb - sizeof contour)); curves.Left() > 0;) {
            curves.U16();
            for (const POINTFX& point : curves.GetMany<std::vector<POINTFX>>(curves.U16())) {
                points.push_back({point.x.value, point.y.value});
            }
        }
    }
    return points;
}

// Memory that ends right before a page that cannot be read.
class FencedBuffer {
public:
    FencedBuffer() { VirtualAlloc(pages_.get(), kRoom, MEM_COMMIT, PAGE_READWRITE); }

    Bytes Hold(Bytes data) {
        uint8_t* start = static_cast<uint8_t*>(pages_.get()) + kRoom - data.size();
        std::ranges::copy(data, start);
        return {start, data.size()};
    }

private:
    static constexpr size_t kRoom = 0x10000;
    static void Release(void* pages) { VirtualFree(pages, 0, MEM_RELEASE); }

    Unique<void*, Release> pages_{VirtualAlloc(nullptr, 2 * kRoom, MEM_RESERVE, PAGE_NOACCESS)};
};

}  // namespace

TEST_CASE("runs share their font, whose first run gives the descriptor and a metric") {
    OnePageJob job;
    TestRun first(0, 0, L"a b\t\u4E2D");
    first.font.metricLow = 7;
    first.font.italicAngle = 120;
    job.Text(first);
    TestRun upright(0, 0, L"c", {.flags = KXP_TEXT_VERTICAL, .embed = false, .font = &TestFont::Cjk()});
    upright.font.flags |= 0x0100;
    job.Text(upright);
    job.NewPage();
    job.Text(0, 0, L"ac", {.flags = KXP_TEXT_VERTICAL});
    WrittenDocument written = job.Read();

    CHECK(written.Fonts().size() == 2);
    CHECK(DecodePlain<uint32_t>(*written.Objects(0).at(1), "FONTREF") == 2u);
    CHECK(DecodePlain<uint32_t>(*written.Objects(1).at(0), "FONTREF") == 1u);

    const CKXFont sans = written.Font(1);
    CHECK(sans.GetDescriptor()->name1 == std::wstring(L"Liberation Sans"));
    CHECK(sans.GetDescriptor()->name2 == std::wstring(first.font.name2));
    CHECK(sans.GetDescriptor()->emSize == 2048);
    CHECK(sans.GetDescriptor()->italicAngle == 120);
    CHECK(sans.GetMetric(false).low == 7);
    CHECK(sans.GetMetric(true).low == 0);
    CHECK(sans.GetGlyphCount() == 3);

    const CKXFont cjk = written.Font(2);
    CHECK(cjk.GetDescriptor()->flags == 0x0100);
    CHECK(cjk.GetMetric(true).ascent == upright.font.ascent);
    CHECK(cjk.GetMetric(false).ascent == 0);
    CHECK(cjk.GetGlyphCount() == 0);
}

TEST_CASE("the outlines of real fonts are those that GDI finds") {
    std::wstring ideographs;
    for (wchar_t character = 0x4E00; character < 0x9FA0; character += 29) {
        ideographs += character;
    }
    const std::pair<const TestFont&, std::wstring> cases[] = {{TestFont::Sans(), L"Ag@8%i\u00E9\u00C5\u00BD\u0416"},
                                                              {TestFont::Cjk(), ideographs}};
    for (const auto& [font, text] : cases) {
        OnePageJob job;
        job.Text(0, 0, text, {.font = &font});
        const CKXFont stored = job.Read().Font();
        for (const int character : text) {
            CAPTURE(character);
            const CKXFont::Glyph* glyph = stored.FindGlyph(character, false);
            REQUIRE(glyph);
            // GDI adds points between control points, and rounds scaled components its own way.
            const auto expected = PointsByGdi(font, character);
            const auto isExpected = [&](KXGlyphPoint point) {
                return std::ranges::any_of(
                    expected, [&](POINT at) { return std::abs(at.x - point.X()) + std::abs(at.y - point.Y()) <= 4; });
            };
            CHECK(std::ranges::all_of(glyph->points, isExpected));
            CHECK(2 * glyph->points.size() >= expected.size());
        }
    }
}

TEST_CASE("simple and composite glyphs are decoded, and a damaged one is left out") {
    const ByteBuffer manyPoints = Words({1, 0, 0, 0, 0, 40'959, 0}) + Words(std::vector(160, 0x39FF));
    const std::pair<ByteBuffer, std::string> cases[] = {
        {DotGlyph(100), "100,0;"},
        // Instructions, a repeated flag, and each kind of delta.
        {Words({2, 0, 0, 0, 0, 2, 3, 2}) + Hex("B0B0 31 3E01 05 0A14 FED4 0102 09"), "0,0 ~10,1 ~30,3; -270,-6;"},
        {{}, ""},
        {Composite({0x22, 1, 0xFD05, 0x03, 1, 300, -400}), "97,5; 400,-400;"},
        {Composite({0x02, 4, 0x0101}), "98,6; 401,-399;"},
        {Composite({0x00, 1, 0x0505}), "100,0;"},                   // point numbers, not offsets
        {Composite({0x0A, 1, 0, 0xC000}), "-99,0;"},                // mirrored
        {Composite({0x842, 1, 0x0A14, 0x2000, 0x1000}), "55,5;"},   // moved, then scaled
        {Composite({0x42, 1, 0x0A14, 0x2000, 0x1000}), "60,20;"},   // scaled, then moved
        {Composite({0x82, 1, 0, 0, 0x4000, 0xC000, 0}), "0,100;"},  // turned
        {Composite({0x42, 1, 0, 0x2000, 0}), "100,0;"},             // a scale of zero
        {Composite({0x02, 12, 0}), "none"},                         // itself
        {Composite({0x02, 999, 0}), "none"},                        // no such glyph
        {Words({2, 0, 0, 0, 0, 5, 0, 0, 0x3131}), "none"},          // a contour beyond the points
        {Copies(3, 1000), ""},
        {Copies(15, 1000), "none"},  // a million components
        {Copies(18, 2), "none"},     // too many points
    };
    std::vector<ByteBuffer> glyphs;
    for (const auto& [glyph, points] : cases) {
        glyphs.push_back(glyph);
    }
    glyphs.push_back(manyPoints);

    const CKXFont font = StoredFont({FaceOf(kName, glyphs)}, L"ABCDEFGHIJKLMNOPQR");
    for (wchar_t character = L'A'; const auto& [glyph, points] : cases) {
        CHECK(Spelled(font, character++) == points);
    }
    REQUIRE(font.FindGlyph(L'R', false));
    CHECK(font.FindGlyph(L'R', false)->points.size() == 40'960);
}

TEST_CASE("characters are mapped by the first subtable that knows them") {
    ByteBuffer macintosh = Words({0, 262, 0}) + ByteBuffer(256, 9);
    ByteBuffer bytes = Words({0, 262, 0}) + ByteBuffer(256);
    bytes[6 + 'A'] = 5;
    // "A" to "C" through an array (1, 0, 4) and a delta of 2; U+0141 by a delta alone.
    const ByteBuffer segments = Words({4, 38, 0, 4, 0, 0, 0, 'C', 0x141, 0, 'A', 0x141, 2, 7 - 0x141, 4, 0, 1, 0, 4});
    FontTables face = NumberedFace();
    face["cmap"] = CmapTable({{1, macintosh}, {0, Words({6, 10, 0, 0, 0})}, {0, bytes}, {3, segments}});

    const CKXFont font = StoredFont({face}, L"ABCD\u0141");
    CHECK(Spelled(font, L'A') == "5,0;");
    CHECK(Spelled(font, L'C') == "6,0;");
    CHECK(Spelled(font, L'\u0141') == "7,0;");
    CHECK(font.GetGlyphCount() == 3);
}

TEST_CASE("a vertical run takes vertical forms, and each glyph notes whether the driver marked it") {
    FontTables face = NumberedFace();
    face["GSUB"] = VerticalTable();
    const ByteBuffer data = FontFileOf({face});
    const BYTE marked[] = {0x00, 0x10, 0x00, 0x00};  // glyph 11
    OnePageJob job;
    CHECK(SendText(job, data, L"A") == WRT_OK);
    CHECK(SendText(job, data, L"ABDF", kName, KXFONT_VERTICAL, marked) == WRT_OK);
    const CKXFont font = job.Read().Font();

    CHECK(Spelled(font, L'A') == "1,0;");
    CHECK(Spelled(font, L'A', true) == "11,0;");
    CHECK(Spelled(font, L'B', true) == "12,0;");
    CHECK(Spelled(font, L'D') == "4,0;");
    CHECK(Spelled(font, L'F', true) == "24,0;");
    REQUIRE(font.GetGlyphCount() == 5);
    CHECK(font.FindGlyph(L'A', false)->flag == 1);
    CHECK(font.FindGlyph(L'A', true)->flag == 1);
    CHECK(font.FindGlyph(L'B', true)->flag == 0);
}

TEST_CASE("the first face of a collection with the name is used") {
    FontTables nameless = FaceOf(kName, {DotGlyph(1)});
    nameless["name"].resize(10);
    const CKXFont font = StoredFont(
        {nameless, FaceOf(L"tiny", {DotGlyph(2)}), FaceOf(kName, {DotGlyph(3)}), FaceOf(kName, {DotGlyph(4)})}, L"A");
    CHECK(Spelled(font, L'A') == "3,0;");
}

TEST_CASE("font data that is of no use is refused with its reason, and nothing is stored") {
    FontTables unmapped = NumberedFace();
    unmapped.erase("cmap");
    OnePageJob job;
    CHECK(SendText(job, ByteBuffer(9), L"A") == WRT_NOTHING);
    CHECK(SendText(job, Words({1, 0, 500, 0, 0, 0}), L"A") == WRT_FAILED);
    CHECK(SendText(job, Hex("74746366 00010000 FFFFFFFF"), L"A") == WRT_FAILED);
    CHECK(SendText(job, FontFileOf({NumberedFace()}), L"A", L"Other") == WRT_UNSUPPORTED);
    CHECK(SendText(job, FontFileOf({unmapped}), L"A") == WRT_NO_CMAP);
    WrittenDocument written = job.Read();
    CHECK(written.Objects().empty());
    CHECK(written.Fonts().empty());
}

TEST_CASE("damaged font data is never read beyond its end") {
    constexpr uint32_t kSeed = 20240;
    constexpr int kRounds = 3000;
    CAPTURE(kSeed);
    std::mt19937 random(kSeed);
    FencedBuffer fenced;
    OnePageJob job;
    std::map<int, size_t> answers;
    for (int round = 0; round < kRounds; ++round) {
        // A name of its own, so that the outlines are extracted each time.
        const std::wstring name = std::to_wstring(round);
        FontTables face =
            FaceOf(name, {DotGlyph(1), Copies(1, 2), Composite({0x83, 2, 1, 1, 9, 9, 9, 0}), DotGlyph(4)});
        face["GSUB"] = VerticalTable();
        ByteBuffer data = round % 2 ? FontFileOf({face}) : FontFileOf({FaceOf(L"-", {}), face});
        for (int left = 1 + random() % 6; left > 0; --left) {
            data[random() % data.size()] = random() % 2 ? 0xFF : random();
        }
        if (round % 5 == 0) data.resize(random() % data.size());
        ++answers[SendText(job, fenced.Hold(data), L"ABCDEZ", name.c_str(), round % 3 ? 0 : KXFONT_VERTICAL)];
    }
    CHECK(answers.size() == 5);
    CHECK(job.Read().Objects().size() == answers[WRT_OK]);
}
