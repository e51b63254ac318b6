// Metafiles that the system's GDI cannot play safely, made by hand and by seeded damage, through the real OVDPrint.
// A crash or a hang fails the test, and so does a page that GDI is given unmended.
#include <algorithm>
#include <bit>
#include <climits>
#include <limits>
#include <random>

#include "platform/win/library.h"
#include "tests/companions/printdriver/test_page.h"
#include "tests/support/damage.h"
#include "tests/support/files.h"
#include "tests/support/opened_document.h"
#include "tests/support/pdf_judge.h"
#include "tests/support/printer_data.h"
#include "tests/support/process.h"
#include "tests/support/test.h"

namespace {

// Far more than a page of these takes to print, emulated and side by side; only a hang waits this long.
constexpr DWORD kPageLimitMs = 15'000;
// A page that GDI plays in well under a second.
constexpr DWORD kGdiLimitMs = 5'000;

constexpr uint32_t kFirstSeed = 20'001;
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

DWORD WordOf(float value) {
    return std::bit_cast<DWORD>(value);
}

// The fields of a transform, after those of the record.
std::vector<DWORD> Transform(float scale, float offset = 0) {
    return {WordOf(scale), 0, 0, WordOf(scale), WordOf(offset), WordOf(offset)};
}

// The fields after those of the record. An 8 by 8 picture, half transparent, with this header.
std::vector<DWORD> BlendFields(WORD bitCount, DWORD compression, DWORD usage, DWORD bitsSize = 8 * 8 * 4) {
    constexpr DWORD kHeaderAt = sizeof(EMRALPHABLEND), kBitsAt = kHeaderAt + sizeof(BITMAPINFOHEADER);
    std::vector<DWORD> fields{0, 0, 192, 192, 40, 40, 80, 80, 0x00800000, 0, 0};
    fields.insert(fields.end(), {WordOf(1), 0, 0, WordOf(1), 0, 0});
    fields.insert(fields.end(), {0, usage, kHeaderAt, sizeof(BITMAPINFOHEADER), kBitsAt, bitsSize, 8, 8});
    const BITMAPINFOHEADER header{sizeof header, 8, 8, 1, bitCount, compression};
    const auto words = ByteReader(BytesOf(header)).GetMany<std::vector<DWORD>>(sizeof header / sizeof(DWORD));
    fields.insert(fields.end(), words.begin(), words.end());
    fields.resize(fields.size() + (bitsSize + 3) / sizeof(DWORD), 0x80402010);
    return fields;
}

// A clip of that many separate squares.
std::vector<DWORD> ClipFields(int squares) {
    constexpr int kColumns = 200;
    std::vector<DWORD> fields{0, RGN_COPY, sizeof(RGNDATAHEADER), RDH_RECTANGLES, DWORD(squares), 0, 0, 0, 400, 400};
    for (int i = 0; i < squares; ++i) {
        const DWORD x = i % kColumns * 2, y = i / kColumns * 2;
        fields.insert(fields.end(), {x, y, x + 1, y + 1});
    }
    fields[0] = (fields.size() - 2) * sizeof(DWORD);
    return fields;
}

// A record of that type with those fields.
std::vector<DWORD> RecordOf(DWORD type, const std::vector<DWORD>& fields) {
    std::vector<DWORD> words{type, DWORD(sizeof(EMR) + fields.size() * sizeof(DWORD))};
    words.insert(words.end(), fields.begin(), fields.end());
    return words;
}

enum class Damage {
    Bytes,
    Cut,
    RecordSize,
    NoPlaces,
    PlacePastTable,
    EarlyEnd,
    WidePen,
    HugeScale,
    HugeTransform,
    VastExtent,
    PaletteSize,
    BlendSource,
    FontSize,
    ManyClips,
    DeepSaves,
    Kinds
};

// Those that may leave a page that GDI plays as it is.
bool MayBeSound(Damage damage) {
    return damage == Damage::Bytes || damage == Damage::ManyClips;
}

template <class T, size_t size>
T AnyOf(const T (&values)[size], std::mt19937& random) {
    return values[random() % size];
}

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
        case Damage::HugeTransform: {
            // GDI's coordinates and the page's lose all meaning; a stroke or an arc after it may crash or hang.
            const float infinity = std::numeric_limits<float>::infinity();
            const float scales[] = {1e20f, -1e20f, 3.4e38f, 1e38f, 1e-20f, 2e6f};
            const float offsets[] = {3.4e38f, -1e20f, 3e9f};
            const float unreal[] = {infinity, -infinity, std::numeric_limits<float>::quiet_NaN()};
            std::vector<DWORD> fields = Transform(1);
            if (const int form = random() % 3; form == 0) {
                fields = Transform(AnyOf(scales, random));
            } else if (form == 1) {
                fields = Transform(1, AnyOf(offsets, random));
            } else {
                fields[random() % fields.size()] = WordOf(AnyOf(unreal, random));
            }
            const bool modify = random() % 2;
            if (modify) fields.push_back(MWT_LEFTMULTIPLY + random() % 2);
            bytes = WithRecordsAfter(bytes, 0,
                                     RecordOf(modify ? EMR_MODIFYWORLDTRANSFORM : EMR_SETWORLDTRANSFORM, fields), 1);
            break;
        }
        case Damage::VastExtent: {
            const SIZE extents[] = {{0x40000000, -1}, {0x40000000, 0x40000000}, {-0x40000000, 1 << 25}, {INT_MIN, 1}};
            const SIZE extent = AnyOf(extents, random);
            std::vector<DWORD> words = RecordOf(EMR_SETMAPMODE, {MM_ANISOTROPIC});
            const auto more = RecordOf(EMR_SETVIEWPORTEXTEX, {DWORD(extent.cx), DWORD(extent.cy)});
            words.insert(words.end(), more.begin(), more.end());
            bytes = WithRecordsAfter(bytes, 0, words, 2);
            break;
        }
        case Damage::PaletteSize: {
            const DWORD counts[] = {0x40000000, 0x80000001, 0xFFFFFFFF, 1025};
            const DWORD place = header.nHandles;
            std::vector<DWORD> words = RecordOf(EMR_CREATEPALETTE, {place, 0x300 | 1 << 16, 0xFF});
            const auto more = RecordOf(EMR_RESIZEPALETTE, {place, AnyOf(counts, random)});
            words.insert(words.end(), more.begin(), more.end());
            bytes = WithRecordsAfter(bytes, random() % (records.size() - 1), words, 2);
            break;
        }
        case Damage::BlendSource: {
            // At least one of them is one that GDI cannot take.
            const WORD depths[] = {0, 3, 5, 8, 32};
            const DWORD compressions[] = {BI_RGB, BI_RLE8, BI_RLE4, BI_BITFIELDS};
            const DWORD usages[] = {DIB_RGB_COLORS, DIB_PAL_COLORS, 2, 7};
            WORD depth = 32;
            DWORD compression = BI_RGB, usage = DIB_RGB_COLORS, bitsSize = 8 * 8 * 4;
            for (int faults = 1 + random() % 3; faults > 0; --faults) {
                switch (random() % 4) {
                    case 0:
                        depth = AnyOf(depths, random);
                        break;
                    case 1:
                        compression = AnyOf(compressions, random);
                        break;
                    case 2:
                        usage = AnyOf(usages, random);
                        break;
                    default:
                        bitsSize = 8 * 8 * 4 + 4 * (1 + random() % 64);
                }
            }
            const bool plain = compression == BI_RGB || (compression == BI_BITFIELDS && usage == DIB_RGB_COLORS);
            if (depth == 32 && plain && usage <= DIB_PAL_COLORS && bitsSize == 8 * 8 * 4) depth = 5;
            bytes = WithRecordsAfter(bytes, random() % (records.size() - 1),
                                     RecordOf(EMR_ALPHABLEND, BlendFields(depth, compression, usage, bitsSize)), 1);
            break;
        }
        case Damage::FontSize: {
            const LONG sizes[] = {INT_MIN, INT_MAX, 1 << 20, -(1 << 20)};
            const auto font = std::ranges::find(records, DWORD{EMR_EXTCREATEFONTINDIRECTW}, &Placed::type);
            const size_t field = random() % 2 ? offsetof(LOGFONTW, lfWidth) : offsetof(LOGFONTW, lfHeight);
            Put(bytes, font->offset + offsetof(EMREXTCREATEFONTINDIRECTW, elfw) + field, AnyOf(sizes, random));
            break;
        }
        case Damage::ManyClips:
            bytes = WithRecordsAfter(bytes, random() % (records.size() - 1),
                                     RecordOf(EMR_EXTSELECTCLIPRGN, ClipFields(1000 + random() % 9000)), 1);
            break;
        case Damage::DeepSaves: {
            std::vector<DWORD> words;
            for (int saves = 17'000 + random() % 1000; saves > 0; --saves) {
                words.insert(words.end(), {EMR_SAVEDC, sizeof(EMRSAVEDC)});
            }
            bytes = WithRecordsAfter(bytes, random() % (records.size() - 1), words, words.size() / 2);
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
    bool partial = false;
};

Verdict VerdictOn(const std::string& messages, uint32_t seed) {
    const std::string prefix = "OVDPrint: " + WideToAnsi(VariantName(seed)) + ": ";
    return {CountOf(prefix, messages) > 0, CountOf(prefix + "not printed, because ", messages) > 0,
            CountOf(prefix + "printed in part, because ", messages) > 0};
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

void DrawFigures(HDC dc) {
    UseObject(dc, CreatePen(PS_DASH, 3, RGB(0, 0, 255)));
    MoveToEx(dc, 10, 10, nullptr);
    LineTo(dc, 90, 20);
    Rectangle(dc, 20, 30, 80, 70);
    const POINT points[] = {{100, 10}, {180, 10}, {140, 80}, {100, 90}};
    Polyline(dc, points, 4);
    Polygon(dc, points, 3);
    PolyBezier(dc, points, 4);
    Pie(dc, 20, 100, 90, 170, 90, 100, 20, 170);
    UseFont(dc, L"Liberation Sans", 16);
    Write(dc, 110, 110, L"Figures");
}

void AddBlend(HDC dc, WORD bitCount, DWORD compression, DWORD usage) {
    AddRecord(dc, EMR_ALPHABLEND, BlendFields(bitCount, compression, usage));
}

// A clip of that many separate squares, over a page of some hundred objects.
void DrawManyClips(HDC dc, int squares) {
    AddRecord(dc, EMR_EXTSELECTCLIPRGN, ClipFields(squares));
    UseObject(dc, CreatePen(PS_SOLID, 2, RGB(255, 0, 0)));
    for (int i = 0; i < 100; ++i) {
        Rectangle(dc, i, i, i + 90, i + 40);
    }
    Write(dc, 20, 150, L"Clipped");
}

}  // namespace

TEST_CASE("a page that OVDPrint cannot print safely as it is is named, and the sound page after it prints") {
    ClearPrinterData();
    SavePage(L"sound.emf", [](HDC dc) {
        UseFont(dc, L"Liberation Sans", 24);
        Write(dc, 20, 80, L"Sound");
    });
    constexpr float kHuge = 1e20f, kFar = 3.4e38f, kTiny = 1e-20f, kBeyondFloats = 1e38f;
    const float infinity = std::numeric_limits<float>::infinity();
    const struct {
        std::wstring page;
        std::function<void(HDC)> draw;
        LONG side = kPageSide;  // in pixels at 96 dots per inch
        bool sound = false;     // only slow to print before
    } cases[] = {
        {L"huge-transform.emf",
         [&](HDC dc) {
             AddRecord(dc, EMR_SETWORLDTRANSFORM, Transform(kHuge));
             DrawFigures(dc);
         }},
        {L"far-pie.emf",
         [&](HDC dc) {
             AddRecord(dc, EMR_SETWORLDTRANSFORM, Transform(1, kFar));
             Pie(dc, 20, 20, 90, 90, 90, 20, 20, 90);
             AddRecord(dc, EMR_SETWORLDTRANSFORM, Transform(kTiny));
             Pie(dc, 20, 20, 90, 90, 90, 20, 20, 90);
         }},
        {L"resized-palette.emf",
         [](HDC dc) {
             AddRecord(dc, EMR_CREATEPALETTE, {20, 0x300 | 1 << 16, 0xFF});
             AddRecord(dc, EMR_RESIZEPALETTE, {20, 0x40000000});
             AddRecord(dc, EMR_RESIZEPALETTE, {20, 0x80000001});
             DrawFigures(dc);
         }},
        {L"odd-blend.emf",
         [](HDC dc) {
             AddBlend(dc, 3, BI_RGB, DIB_RGB_COLORS);
             AddBlend(dc, 8, BI_RLE8, DIB_RGB_COLORS);
             AddBlend(dc, 32, BI_RGB, 7);
             AddBlend(dc, 32, BI_BITFIELDS, DIB_PAL_COLORS);
             DrawFigures(dc);
         }},
        {L"wide-font.emf",
         [](HDC dc) {
             UseObject(dc, CreateFontW(-16, INT_MIN, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, L"Liberation Sans"));
             Write(dc, 10, 40, L"Narrow");
             UseObject(dc, CreateFontW(-16, INT_MAX, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, L"Liberation Sans"));
             Write(dc, 10, 80, L"Wide");
         }},
        {L"many-clips.emf", [](HDC dc) { DrawManyClips(dc, 20'000); }, kPageSide, true},
        {L"vast-viewport.emf",
         [](HDC dc) {
             AddRecord(dc, EMR_SETMAPMODE, {MM_ANISOTROPIC});
             AddRecord(dc, EMR_SETVIEWPORTEXTEX, {0x40000000, DWORD(-1)});
             MoveToEx(dc, 0, 0, nullptr);
             LineTo(dc, 100, 100);
         }},
        {L"infinite-transform.emf",
         [&](HDC dc) {
             AddRecord(dc, EMR_MODIFYWORLDTRANSFORM, {WordOf(-infinity), 0, 0, WordOf(1), 0, 0, MWT_LEFTMULTIPLY});
             DrawFigures(dc);
             AddRecord(dc, EMR_SETWORLDTRANSFORM, Transform(kBeyondFloats));
             DrawFigures(dc);
         }},
        // 3.2 by 4.1 metres.
        {L"vast-blend.emf", [](HDC dc) { AddBlend(dc, 32, BI_RGB, DIB_RGB_COLORS); }, 12'094},
        {L"deep-saves.emf",
         [](HDC dc) {
             for (int i = 0; i < 20'000; ++i) {
                 SaveDC(dc);
             }
             DrawFigures(dc);
         }},
    };
    for (const auto& [page, draw, side, sound] : cases) {
        SavePage(page, draw, side);
        for (const std::wstring document : {L"checked.pdf", L"checked.ovdf"}) {
            CAPTURE(page);
            CAPTURE(document);
            DeleteFileW(document.c_str());
            const Process print(BinPath(L"OVDPrint.exe"),
                                L"--folder . --name " + document + L" " + page + L" sound.emf");
            const auto exitCode = print.ExitCodeWithin(kPageLimitMs * 2);
            REQUIRE_MESSAGE(exitCode, "OVDPrint hangs");
            const std::string messages = print.Output();
            CAPTURE(messages);
            CHECK((sound ? messages.empty() : messages.starts_with("OVDPrint: " + WideToAnsi(page) + ": ")));
            CHECK(CountOf("sound.emf", messages) == 0);
            const bool leftOut = CountOf(": not printed, because", messages) > 0;
            CHECK(*exitCode == (leftOut ? 3u : 0u));
            if (document.ends_with(L".pdf")) {
                CHECK(PagesOf(document) == (leftOut ? 1u : 2u));
                CHECK(PdfJudge(document).Text().ends_with(L"Sound"));
            } else {
                const OpenedDocument ovdf(WideToAnsi(document).c_str());
                REQUIRE(ovdf);
                const int pages = Engine().ViewGetPageCount(ovdf.handle());
                CHECK(pages == (leftOut ? 1 : 2));
                CHECK(CharactersOf(ovdf.Records(pages - 1)) == L"Sound");
            }
        }
    }
}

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
        REQUIRE_MESSAGE((*exitCode == 0 || *exitCode == 1 || *exitCode == 3), "OVDPrint ends with ", *exitCode);

        std::vector<uint32_t> unnamedSeeds;
        size_t printed = 0, whole = 0;
        for (uint32_t seed = first; seed < first + kPagesPerJob; ++seed) {
            const Verdict verdict = VerdictOn(messages, seed);
            CHECK_MESSAGE((verdict.named || MayBeSound(damages[seed - first])), "seed ", seed, " passes unnamed");
            printed += !verdict.refused;
            whole += !verdict.refused && !verdict.partial;
            refused += verdict.refused;
            mended += verdict.named && !verdict.refused;
            if (!verdict.named) unnamedSeeds.push_back(seed);
        }
        silent += unnamedSeeds.size();
        CHECK(*exitCode == (whole == kPagesPerJob ? 0u : printed ? 3u : 1u));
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
