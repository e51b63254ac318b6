// Damaged variants of real documents. A crash ends the test, and so does its time limit.
#include <windows.h>

#include <psapi.h>
#include <zlib.h>

#include <map>
#include <random>

#include "tests/support/damage.h"
#include "tests/support/files.h"
#include "tests/support/opened_document.h"
#include "tests/support/sample_pages.h"
#include "tests/support/test.h"

namespace {

constexpr size_t kMostGrowthBytes = 200 << 20;

// A compressed body in a file: its stored size, its inflated size, and then the deflated bytes.
struct PackedBody {
    size_t offset;
    size_t length;
    ByteBuffer inflated;
};

std::vector<PackedBody> FindPackedBodies(Bytes file) {
    std::vector<PackedBody> bodies;
    for (size_t offset = 0; offset + 8 < file.size(); ++offset) {
        ByteReader in(file.subspan(offset));
        const uint32_t stored = in.U32();
        uLongf size = in.U32();
        if (stored <= 4 || stored - 4 > in.Left() || size <= stored || size > 100 * stored) continue;
        ByteBuffer inflated(size);
        if (uncompress(inflated.data(), &size, in.Rest().data(), stored - 4) == Z_OK && size == inflated.size()) {
            bodies.push_back({offset, stored + 4, std::move(inflated)});
        }
    }
    return bodies;
}

ByteBuffer WithBody(Bytes file, const PackedBody& body) {
    uLongf size = compressBound(body.inflated.size());
    ByteBuffer packed(size);
    compress2(packed.data(), &size, body.inflated.data(), body.inflated.size(), Z_BEST_SPEED);
    ByteWriter out;
    out.Append(file.first(body.offset));
    out.U32(size + 4);
    out.U32(body.inflated.size());
    out.PutMany(packed.data(), size);
    out.Append(file.subspan(body.offset + body.length));
    return out.Finish();
}

// Objects of a record each and nothing more.
const ByteBuffer kBareObject = Hex("0C 00000000 10 00 00000000 00000000");

// The deflated form of a page's body: one layer, one group, and in it that many copies of an object's record. Each
// piece of objects is deflated once and repeated, which its full flush allows.
ByteBuffer ManyObjects(uint32_t objects, const ByteBuffer& object = kBareObject) {
    constexpr uint32_t kPerPiece = 5000;
    REQUIRE(objects % kPerPiece == 0);
    ByteWriter heads;
    heads.Append(Hex("04 00000000 10 00 01000000"));
    heads.U32(KXPNodeHeader::kSize + objects * object.size());
    heads.Append(Hex("07 00000000 10 00"));
    heads.U32(objects);
    heads.U32(objects * object.size());
    const ByteBuffer head = heads.Finish();
    ByteBuffer piece;
    for (uint32_t i = 0; i < kPerPiece; ++i) {
        piece.insert(piece.end(), object.begin(), object.end());
    }

    z_stream stream{};
    REQUIRE(deflateInit(&stream, Z_BEST_COMPRESSION) == Z_OK);
    const auto deflated = [&](const ByteBuffer& raw) {
        ByteBuffer out(compressBound(raw.size()) + 64);
        stream.next_in = const_cast<Bytef*>(raw.data());
        stream.avail_in = raw.size();
        stream.next_out = out.data();
        stream.avail_out = out.size();
        REQUIRE(deflate(&stream, Z_FULL_FLUSH) == Z_OK);
        REQUIRE(stream.avail_in == 0);
        out.resize(out.size() - stream.avail_out);
        return out;
    };
    ByteWriter body;
    body.U32(head.size() + uint64_t{objects} * object.size());
    body.Append(deflated(head));
    const ByteBuffer repeated = deflated(piece);
    deflateEnd(&stream);
    uLong check = adler32(adler32(0, nullptr, 0), head.data(), head.size());
    const uLong pieceCheck = adler32(adler32(0, nullptr, 0), piece.data(), piece.size());
    for (uint32_t i = 0; i < objects / kPerPiece; ++i) {
        body.Append(repeated);
        check = adler32_combine(check, pieceCheck, piece.size());
    }
    body.Append(Hex("0300"));  // an empty last block
    for (const int shift : {24, 16, 8, 0}) {
        body.U8(check >> shift);
    }
    return body.Finish();
}

// The file of three pages with the body of the middle one replaced.
ByteBuffer WithMiddleBody(Bytes file, const ByteBuffer& body) {
    const std::vector<StoredPage> pages = StoredPages(Copy(file));
    REQUIRE(pages.size() == 3);
    ByteWriter out;
    out.Append(file.first(pages[1].body - sizeof(uint32_t)));
    out.U32(body.size());
    out.Append(body);
    out.Append(file.subspan(pages[1].body + pages[1].bodySize));
    return out.Finish();
}

// The documents that are damaged: a page with every kind of object, and three such pages.
struct Originals {
    ByteBuffer one;
    std::vector<PackedBody> bodies;  // the font list's and the page's
    ByteBuffer three;
    std::vector<StoredPage> pages;
};

struct Variant {
    ByteBuffer bytes;
    int damagedPage;
    std::vector<int> soundPages;  // which must draw as they did before the damage
};

// Each kind of damage has seeds of its own.
struct DamageKind {
    const char* what;
    uint32_t firstSeed;
    uint32_t variants;
    Variant (*make)(const Originals&, std::mt19937& random);
};

Variant WithDamagedBody(const Originals& originals, std::mt19937& random, int body, size_t reach) {
    PackedBody damaged = originals.bodies[body];
    DamageBytes(std::span(damaged.inflated).first(std::min(reach, damaged.inflated.size())), random);
    return {WithBody(originals.one, damaged), 0, {}};
}

const DamageKind kDamageKinds[] = {
    {"bytes anywhere", 1, 75,
     [](const Originals& originals, std::mt19937& random) {
         ByteBuffer file = originals.one;
         DamageBytes(file, random);
         return Variant{file, 0, {}};
     }},
    // A font's names and metrics, which matter most, come first.
    {"a font's names and metrics", 76, 38,
     [](const Originals& originals, std::mt19937& random) { return WithDamagedBody(originals, random, 0, 200); }},
    {"the fonts", 114, 37,
     [](const Originals& originals, std::mt19937& random) { return WithDamagedBody(originals, random, 0, SIZE_MAX); }},
    {"the page's objects", 151, 150,
     [](const Originals& originals, std::mt19937& random) { return WithDamagedBody(originals, random, 1, SIZE_MAX); }},
    {"the head of a page in the middle", 301, 100,
     [](const Originals& originals, std::mt19937& random) {
         ByteBuffer file = originals.three;
         DamageBytes(std::span(file).subspan(originals.pages[1].head, CKXPPage::kHeadSize), random);
         return Variant{file, 1, {0, 2}};
     }},
    // Up to ten million objects, with or without an attribute of a few bytes each.
    {"a page in the middle with millions of objects", 401, 4,
     [](const Originals& originals, std::mt19937& random) {
         const uint32_t objects = 5000 * (1 + random() % 2000);
         const uint8_t attributeSize = random() % 12;
         ByteBuffer object = kBareObject;
         if (attributeSize > 0) {
             object[6] = 1;
             object.insert(object.end(), {7, attributeSize, 0, 0, 0});
             object.resize(object.size() + attributeSize, 0xAB);
         }
         return Variant{WithMiddleBody(originals.three, ManyObjects(objects, object)), 1, {0, 2}};
     }},
};

size_t PeakMemory() {
    PROCESS_MEMORY_COUNTERS counters{};
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return counters.PeakWorkingSetSize;
}

ByteBuffer RecordBytes(const std::vector<ViewObjInfo>& records) {
    return Copy(BytesAt(records.data(), records.size() * sizeof(ViewObjInfo)));
}

ByteBuffer Printed(const wchar_t* path, int pages) {
    PrintJob job(path);
    for (int page = 0; page < pages; ++page) {
        PrintEveryKindPage(job);
    }
    job.Finish();
    return LoadFile(path);
}

}  // namespace

// First, while the peak of the memory in use is low: it only grows.
TEST_CASE("a page of millions of objects fails alone and at once, within a bound of memory") {
    // What the engine lets a page's objects take, 128 MB, and a little more.
    constexpr size_t kMostPageBytes = 160 << 20;
    const KXPPageInfo page{.width = 100, .height = 100, .dpiX = 96, .dpiY = 96};
    constexpr RECT kBox{10, 10, 50, 50};
    PrintJob job(L"three.ovdf");
    for (int n = 0; n < 3; ++n) {
        job.NewPage(page);
        job.Box(kBox, RGB(0, 0, 0));
    }
    job.Finish();
    const ByteBuffer file = LoadFile(L"three.ovdf");

    // A few are read, which shows that the others fail for their number alone.
    for (const auto& [objects, started] : {std::pair{20'000'000, VR_FAILED}, {6'000'000, VR_FAILED}, {10'000, VR_OK}}) {
        CAPTURE(objects);
        const ByteBuffer body = ManyObjects(objects);
        SaveFile(L"many.ovdf", WithMiddleBody(file, body));
        const OpenedDocument doc("many.ovdf");
        REQUIRE(doc);
        const size_t memoryBefore = PeakMemory();
        const DWORD start = GetTickCount();
        CHECK(Engine().ViewPageStart(doc.handle(), 1) == started);
        MESSAGE(objects, " objects in ", body.size(), " bytes answered in ", GetTickCount() - start, " ms, taking ",
                (PeakMemory() - memoryBefore) >> 20, " MB at most");
        CHECK(PeakMemory() - memoryBefore < kMostPageBytes);
        const Canvas canvas(100, 100);
        const ViewRenderParams params{.hdc = canvas.dc()};
        CHECK(Engine().ViewPageRender(doc.handle(), 1, 100, &params) == started);
        for (const int drawn : {0, 2}) {
            const Canvas canvas(100, 100);
            CHECK(doc.Draw(canvas, drawn) == VR_OK);
            CHECK(canvas.InkBounds() == kBox);
        }
    }
}

TEST_CASE("damaged documents open and draw without a crash, a hang, a runaway allocation or a lost sound page") {
    Originals originals{.one = Printed(L"one.ovdf", 1), .three = Printed(L"three.ovdf", 3)};
    originals.bodies = FindPackedBodies(originals.one);
    REQUIRE(originals.bodies.size() == 2);  // the font list and the page
    originals.pages = StoredPages(originals.three);
    // A page that is found again has its text where it was.
    std::map<int, ByteBuffer> soundRecords;
    const OpenedDocument whole("three.ovdf");
    for (const int page : {0, 2}) {
        soundRecords[page] = RecordBytes(whole.Records(page));
        REQUIRE(!soundRecords[page].empty());
    }

    const size_t memoryBefore = PeakMemory();
    REQUIRE(memoryBefore > 0);
    int variants = 0;
    int drawn = 0;
    for (const DamageKind& kind : kDamageKinds) {
        MESSAGE(std::string(kind.what), ": seeds ", kind.firstSeed, " to ", kind.firstSeed + kind.variants - 1);
        for (uint32_t seed = kind.firstSeed; seed < kind.firstSeed + kind.variants; ++seed) {
            INFO(std::string(kind.what), ", seed ", seed);
            std::mt19937 random(seed);
            const Variant variant = kind.make(originals, random);
            SaveFile(L"damaged.ovdf", variant.bytes);
            for (const int quality : {kGdiQuality, kVectorQuality}) {
                const OpenedDocument doc("damaged.ovdf", quality);
                const Canvas canvas(200, 280);
                drawn += doc && doc.Draw(canvas, variant.damagedPage, 25) == VR_OK &&
                         !doc.Records(variant.damagedPage).empty();
                // Whether a page is lost has nothing to do with the plug-in.
                for (const int page : quality == kGdiQuality ? variant.soundPages : std::vector<int>()) {
                    REQUIRE(doc);
                    CHECK(RecordBytes(doc.Records(page)) == soundRecords[page]);
                }
            }
            ++variants;
            REQUIRE(PeakMemory() - memoryBefore < kMostGrowthBytes);
        }
    }
    // The damage must be neither fatal to all nor without effect.
    MESSAGE(drawn, " of ", 2 * variants, " damaged pages were drawn");
    CHECK(drawn > variants / 2);
    CHECK(drawn < 2 * variants);
}
