// Metafiles that the system's GDI cannot play safely, made by hand and by seeded damage, through the real OVDPrint.
// A crash or a hang fails the test, and so does a page that GDI is given unmended.
#include <algorithm>
#include <climits>
#include <random>

#include "platform/win/library.h"
#include "tests/companions/printdriver/test_page.h"
#include "tests/support/damage.h"
#include "tests/support/files.h"
#include "tests/support/pdf_judge.h"
#include "tests/support/printer_data.h"
#include "tests/support/process.h"
#include "tests/support/test.h"

namespace {

// Far more than a page of these takes to print, emulated and side by side; only a hang waits this long.
constexpr DWORD kPageLimitMs = 15'000;
// A page that GDI plays in well under a second.
constexpr DWORD kGdiLimitMs = 5'000;

constexpr uint32_t kFirstSeed = 1;
constexpr int kVariants = 1500;
constexpr int kPagesPerJob = 30;

void DrawShapes(HDC dc) {
    UseObject(dc, CreatePen(PS_DASH, 1, RGB(0, 0, 255)));
    UseObject(dc, CreateHatchBrush(HS_CROSS, RGB(255, 0, 0)));
    Rectangle(dc, 10, 10, 90, 90);
    const POINT points[] = {{100, 10}, {180, 10}, {140, 80}, {100, 90}, {180, 90}, {140, 20}};
    const INT counts[] = {3, 3};
    PolyPolygon(dc, points, counts, 2);
    const UniqueRegion region(CreateEllipticRgn(20, 100, 100, 180));
    {
        const UniqueBrush green(CreateSolidBrush(RGB(0, 160, 0)));
        FillRgn(dc, region.get(), green.get());
    }
    SelectClipRgn(dc, region.get());
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    Ellipse(dc, 60, 120, 180, 180);
    SelectClipRgn(dc, nullptr);
    UseFont(dc, L"Liberation Sans", 16);
    Write(dc, 110, 110, L"Shapes");
}

void DrawPictures(HDC dc) {
    struct {
        BITMAPINFOHEADER header{sizeof header, 16, 16, 1, 8, BI_RGB, 0, 0, 0, 4};
        RGBQUAD colours[4]{{0, 0, 255}, {255, 0, 0}, {0, 0, 0}, {255, 255, 255}};
    } picture;
    uint8_t pixels[16 * 16];
    for (int i = 0; i < 16 * 16; ++i)
        pixels[i] = (i % 16 / 8) + (i / 128) * 2;
    StretchDIBits(dc, 10, 10, 80, 80, 0, 0, 16, 16, pixels, reinterpret_cast<const BITMAPINFO*>(&picture),
                  DIB_RGB_COLORS, SRCCOPY);
    const WORD stripes[] = {0xF0, 0xF0, 0xF0, 0xF0, 0x0F, 0x0F, 0x0F, 0x0F};
    const UniqueBitmap pattern(CreateBitmap(8, 8, 1, 1, stripes));
    UseObject(dc, CreatePatternBrush(pattern.get()));
    PatBlt(dc, 100, 10, 80, 80, PATCOPY);
    UseObject(dc, CreatePen(PS_SOLID, 3, RGB(0, 128, 0)));
    const POINT curve[] = {{10, 180}, {60, 100}, {120, 190}, {180, 110}};
    PolyBezier(dc, curve, 4);
    UseFont(dc, L"Liberation Serif", 18, FW_BOLD);
    const INT advances[] = {12, 10, 10, 10, 10};
    ExtTextOutW(dc, 20, 120, 0, nullptr, L"Shown", 5, advances);
}

struct Placed {
    size_t offset;
    DWORD type;
    DWORD size;
};

// Up to the end record.
std::vector<Placed> RecordsOf(Bytes file) {
    std::vector<Placed> records;
    for (size_t offset = 0; records.empty() || records.back().type != EMR_EOF; offset += records.back().size) {
        const EMR record = ByteReader(file.subspan(offset)).Get<EMR>();
        records.push_back({offset, record.iType, record.nSize});
    }
    return records;
}

template <class T>
void Put(ByteBuffer& bytes, size_t offset, T value) {
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

// The records go in after the given one, and the header counts them.
ByteBuffer WithRecordsAfter(Bytes file, size_t record, const std::vector<DWORD>& words, DWORD records) {
    const Placed before = RecordsOf(file).at(record);
    ByteWriter out;
    out.Append(file.first(before.offset + before.size));
    out.PutMany(words.data(), words.size());
    out.Append(file.subspan(before.offset + before.size));
    ByteBuffer bytes = out.Finish();
    const auto header = ByteReader(bytes).Get<ENHMETAHEADER>();
    Put<DWORD>(bytes, offsetof(ENHMETAHEADER, nBytes), bytes.size());
    Put<DWORD>(bytes, offsetof(ENHMETAHEADER, nRecords), header.nRecords + records);
    return bytes;
}

// GDI would play on past an end record, into one of this size, and for ever when it has none.
ByteBuffer WithEarlyEnd(Bytes file, size_t record, DWORD sizeAfter) {
    return WithRecordsAfter(
        file, record,
        {EMR_EOF, sizeof(EMREOF), 0, offsetof(EMREOF, nSizeLast), sizeof(EMREOF), EMR_LINETO, sizeAfter, 0, 0}, 2);
}

// Everything that the page draws is scaled by that.
ByteBuffer WithScale(Bytes file, float scale) {
    DWORD factor;
    std::memcpy(&factor, &scale, sizeof factor);
    return WithRecordsAfter(
        file, 0,
        {EMR_MODIFYWORLDTRANSFORM, sizeof(EMRMODIFYWORLDTRANSFORM), factor, 0, 0, factor, 0, 0, MWT_LEFTMULTIPLY}, 1);
}

template <class T>
ByteBuffer WithField(Bytes file, size_t offset, T value) {
    ByteBuffer bytes = Copy(file);
    Put(bytes, offset, value);
    return bytes;
}

// The system's GDI, in a process of its own: its exit code, none when it plays on.
std::optional<DWORD> PlayedByGdi(const std::wstring& page, DWORD limitMs = kPageLimitMs) {
    const Process play(BesideModule(L"PlayPage.exe"), page);
    return play.ExitCodeWithin(limitMs);
}

enum class Damage { Bytes, Cut, RecordSize, NoPlaces, PlacePastTable, EarlyEnd, WidePen, HugeScale, Kinds };

struct Variant {
    Damage damage;
    ByteBuffer bytes;
};

// The records that name a place in the table of objects as their first field.
bool NamesPlace(DWORD type) {
    return (type >= EMR_SELECTOBJECT && type <= EMR_DELETEOBJECT) || type == EMR_SELECTPALETTE ||
           type == EMR_CREATEPALETTE || type == EMR_EXTCREATEFONTINDIRECTW || type == EMR_EXTCREATEPEN ||
           type == EMR_CREATEMONOBRUSH || type == EMR_CREATEDIBPATTERNBRUSHPT;
}

Variant MakeVariant(const std::vector<ByteBuffer>& pages, uint32_t seed) {
    std::mt19937 random(seed);
    const auto damage = static_cast<Damage>(seed % static_cast<uint32_t>(Damage::Kinds));
    ByteBuffer bytes = pages[random() % pages.size()];
    const auto records = RecordsOf(bytes);
    const Placed& record = records[1 + random() % (records.size() - 1)];
    const auto header = ByteReader(bytes).Get<ENHMETAHEADER>();
    switch (damage) {
        case Damage::Bytes:
            DamageBytes(random() % 2 ? std::span(bytes) : std::span(bytes).subspan(record.offset, record.size), random);
            break;
        case Damage::Cut:
            bytes.resize(sizeof(EMR) + random() % (bytes.size() - sizeof(EMR)));
            if (random() % 2 && bytes.size() >= sizeof header)
                Put<DWORD>(bytes, offsetof(ENHMETAHEADER, nBytes), bytes.size());
            break;
        case Damage::RecordSize: {
            const DWORD sizes[] = {0, 4, record.size + 1, record.size + 2, 0x7FFFFFF0, 0xFFFFFFFC};
            Put(bytes, record.offset + offsetof(EMR, nSize), sizes[random() % std::size(sizes)]);
            break;
        }
        case Damage::NoPlaces:
            // GDI makes the table of objects as large as the header says, and writes into it where records say.
            Put<WORD>(bytes, offsetof(ENHMETAHEADER, nHandles), 0);
            break;
        case Damage::PlacePastTable: {
            std::vector<Placed> naming;
            std::ranges::copy_if(records, std::back_inserter(naming),
                                 [](const Placed& r) { return NamesPlace(r.type); });
            const DWORD places[] = {header.nHandles, header.nHandles + 1u, 0xFFFF, 0x7FFFFFFF};
            Put(bytes, naming.at(random() % naming.size()).offset + sizeof(EMR), places[random() % std::size(places)]);
            break;
        }
        case Damage::EarlyEnd:
            bytes = WithEarlyEnd(bytes, random() % (records.size() - 1), random() % 2 ? 0 : 4);
            break;
        case Damage::WidePen: {
            // The system's GDI takes practically for ever to draw a line some millions of pixels wide.
            const DWORD widths[] = {3'000'000, 50'000'000, 0x7FFFFFFF, 0x80000000};
            const auto pen = std::ranges::find(records, DWORD{EMR_CREATEPEN}, &Placed::type);
            Put(bytes, pen->offset + offsetof(EMRCREATEPEN, lopn.lopnWidth.x), widths[random() % std::size(widths)]);
            break;
        }
        case Damage::HugeScale: {
            // It hangs on an ellipse or a pen, and crashes on text, that the scale makes millions of pixels large.
            const float scales[] = {1e4f, 1e5f, 1e6f};
            bytes = WithScale(bytes, scales[random() % std::size(scales)]);
            break;
        }
        case Damage::Kinds:
            break;
    }
    return {damage, std::move(bytes)};
}

std::wstring VariantName(uint32_t seed) {
    return L"v" + std::to_wstring(seed) + L".emf";
}

// What OVDPrint said of one page.
struct Verdict {
    bool named = false;
    bool refused = false;
};

Verdict VerdictOn(const std::string& messages, uint32_t seed) {
    const std::string prefix = "OVDPrint: " + WideToAnsi(VariantName(seed)) + ": ";
    return {CountOf(prefix, messages) > 0, CountOf(prefix + "not printed, because ", messages) > 0};
}

// All of them when the sizes differ.
int DifferingPixels(const RenderedPage& printed, const RenderedPage& meant) {
    if (printed.Size().cx != meant.Size().cx || printed.Size().cy != meant.Size().cy) return INT_MAX;
    int differing = 0;
    for (int y = 0; y < meant.Size().cy; ++y) {
        for (int x = 0; x < meant.Size().cx; ++x)
            differing += printed.At(x, y) != meant.At(x, y);
    }
    return differing;
}

size_t PagesOf(const std::wstring& document) {
    const std::string info = PdfJudge(document).Ask("pdfinfo");
    const size_t at = info.find("Pages:");
    return at == std::string::npos ? 0 : std::stoul(info.substr(at + 6));
}

}  // namespace

TEST_CASE("a metafile whose header does not fit its records is mended, and prints as it was meant to") {
    ClearPrinterData();
    SavePage(L"good.emf", DrawShapes);
    const ByteBuffer good = LoadFile(L"good.emf");
    REQUIRE(PlayedByGdi(L"good.emf") == 0);
    PrintAs(L"good.pdf", L"good.emf");
    const RenderedPage meant = PdfJudge(L"good.pdf").Render(96);

    const auto records = RecordsOf(good);
    const size_t end = records.back().offset;
    enum class Gdi { Crashes, Hangs, Unjudged };
    const struct {
        std::wstring page;
        ByteBuffer bytes;
        std::string mended;
        Gdi gdi;
    } forms[] = {
        {L"no-places.emf", WithField<WORD>(good, offsetof(ENHMETAHEADER, nHandles), 0),
         "mended its count of objects (0, where its records use ", Gdi::Crashes},
        {L"endless.emf", WithEarlyEnd(good, records.size() - 2, 0), "mended its end: ", Gdi::Hangs},
        {L"short-end.emf", WithEarlyEnd(good, records.size() - 2, 4), "mended its end: ", Gdi::Hangs},
        {L"short-length.emf", WithField<DWORD>(good, offsetof(ENHMETAHEADER, nBytes), end - 4),
         "mended its length, which ends before its end record", Gdi::Unjudged},
        {L"few-records.emf", WithField<DWORD>(good, offsetof(ENHMETAHEADER, nRecords), 3),
         "mended its count of records", Gdi::Unjudged},
        {L"far-description.emf", WithField<DWORD>(good, offsetof(ENHMETAHEADER, nDescription), 1 << 30),
         "mended its description, which lies outside the header", Gdi::Unjudged},
        {L"far-palette.emf", WithField<DWORD>(good, end + offsetof(EMREOF, nPalEntries), 1 << 30),
         "mended its end record, which is made anew without a palette", Gdi::Unjudged},
    };
    for (const auto& [page, bytes, mended, gdi] : forms) {
        CAPTURE(page);
        SaveFile(page, bytes);
        if (gdi != Gdi::Unjudged) {
            const auto played = PlayedByGdi(page);
            CHECK(played != 0);
            CHECK(played.has_value() == (gdi == Gdi::Crashes));
        }
        const Outcome outcome = RunPrint(L"--folder . --name mended.pdf " + page);
        CHECK(outcome.exitCode == 0);
        CHECK(outcome.messages.starts_with("OVDPrint: " + WideToAnsi(page) + ": " + mended));
        CHECK(CountOf("\n", outcome.messages) == 1);
        CHECK(DifferingPixels(PdfJudge(L"mended.pdf").Render(96), meant) == 0);
    }
}

TEST_CASE("a pen far wider than the page prints as one that just covers it, also where GDI paints the page") {
    ClearPrinterData();
    // The second line inverts what lies below, so GDI paints the page too, with the same pen.
    const auto drawWith = [](LONG width) {
        return [width](HDC dc) {
            UseObject(dc, CreatePen(PS_SOLID, width, RGB(255, 0, 0)));
            MoveToEx(dc, 50, 50, nullptr);
            LineTo(dc, 150, 150);
            SetROP2(dc, R2_NOT);
            UseObject(dc, GetStockObject(NULL_BRUSH));
            Rectangle(dc, 60, 60, 120, 100);
        };
    };
    // Wide enough to cover the page from its line, and far narrower than twice the page's diagonal.
    SavePage(L"covering.emf", drawWith(300));
    PrintAs(L"covering.pdf", L"covering.emf");
    const RenderedPage meant = PdfJudge(L"covering.pdf").Render(48);

    SavePage(L"wide.emf", drawWith(20'000'000));
    const Outcome outcome = RunPrint(L"--folder . --name wide.pdf wide.emf");
    CHECK(outcome.exitCode == 0);
    CHECK(
        outcome.messages.starts_with("OVDPrint: wide.emf: mended a pen far wider than the page, which is drawn as "
                                     "wide as twice its diagonal (2 times)"));
    CHECK(CountOf("\n", outcome.messages) == 1);
    CHECK(DifferingPixels(PdfJudge(L"wide.pdf").Render(48), meant) == 0);
}

TEST_CASE("damaged metafiles are refused or mended, the other pages still print, and nothing crashes or hangs") {
    ClearPrinterData();
    SavePage(L"shapes.emf", DrawShapes);
    SavePage(L"pictures.emf", DrawPictures);
    const std::vector<ByteBuffer> pages{LoadFile(L"shapes.emf"), LoadFile(L"pictures.emf")};
    MESSAGE("damage from seed ", kFirstSeed, " to ", kFirstSeed + kVariants - 1);

    int refused = 0, mended = 0, silent = 0;
    for (uint32_t first = kFirstSeed; first < kFirstSeed + kVariants; first += kPagesPerJob) {
        std::wstring names;
        std::vector<Damage> damages;
        for (uint32_t seed = first; seed < first + kPagesPerJob; ++seed) {
            Variant variant = MakeVariant(pages, seed);
            SaveFile(VariantName(seed), variant.bytes);
            damages.push_back(variant.damage);
            names += L" " + VariantName(seed);
        }
        INFO("seeds ", first, " to ", first + kPagesPerJob - 1);
        DeleteFileW(L"damaged.pdf");
        const Process print(BinPath(L"OVDPrint.exe"), L"--folder . --name damaged.pdf" + names);
        const auto exitCode = print.ExitCodeWithin(kPageLimitMs * kPagesPerJob);
        REQUIRE_MESSAGE(exitCode, "OVDPrint hangs");
        const std::string messages = print.Output();
        INFO(messages);
        REQUIRE_MESSAGE((*exitCode == 0 || *exitCode == 1), "OVDPrint ends with ", *exitCode);

        std::vector<uint32_t> unnamedSeeds;
        size_t printed = 0;
        for (uint32_t seed = first; seed < first + kPagesPerJob; ++seed) {
            const Verdict verdict = VerdictOn(messages, seed);
            CHECK_MESSAGE((verdict.named || damages[seed - first] == Damage::Bytes), "seed ", seed, " passes unnamed");
            printed += !verdict.refused;
            refused += verdict.refused;
            mended += verdict.named && !verdict.refused;
            if (!verdict.named) unnamedSeeds.push_back(seed);
        }
        silent += unnamedSeeds.size();
        CHECK(*exitCode == (printed == kPagesPerJob ? 0u : 1u));
        if (printed) {
            CHECK(PagesOf(L"damaged.pdf") == printed);
        } else {
            CHECK_FALSE(FileExists(L"damaged.pdf"));
        }
        // What OVDPrint took as it was, the system's GDI must play as it is, in good time.
        for (const uint32_t seed : unnamedSeeds) {
            CHECK_MESSAGE(PlayedByGdi(VariantName(seed), kGdiLimitMs) == 0, "the system's GDI fails on seed ", seed);
        }
    }
    MESSAGE(refused, " refused, ", mended, " printed with a word, ", silent, " printed without one");
    CHECK(refused > 0);
    CHECK(silent > 0);
}
