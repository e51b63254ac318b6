// Damaged variants of a real document. A crash ends the test, and so does its time limit.
#include <windows.h>

#include <psapi.h>
#include <zlib.h>

#include <random>

#include "core/doc_file.h"
#include "tests/support/damage.h"
#include "tests/support/files.h"
#include "tests/support/opened_document.h"
#include "tests/support/sample_pages.h"
#include "tests/support/test.h"

namespace {

constexpr uint32_t kFirstSeed = 1;
constexpr int kVariants = 300;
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

ByteBuffer Variant(ByteBuffer file, const std::vector<PackedBody>& bodies, uint32_t seed) {
    std::mt19937 random(seed);
    if (seed % 4 == 0) {
        DamageBytes(file, random);
        return file;
    }
    PackedBody body = seed % 4 == 1 ? bodies.front() : bodies.back();
    // A font's names and metrics, which matter most, come first.
    DamageBytes(std::span(body.inflated).first(seed % 8 == 1 ? 200 : body.inflated.size()), random);
    return WithBody(file, body);
}

// The deflated form of a page's body: one layer, one group, and in it that many objects of a record each, with no
// attributes. Each piece of objects is deflated once and repeated, which its full flush allows.
ByteBuffer ManyObjects(uint32_t objects) {
    constexpr uint32_t kPerPiece = 5000;
    REQUIRE(objects % kPerPiece == 0);
    const ByteBuffer object = Hex("0C 00000000 10 00 00000000 00000000");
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

// The file with the body of its page in the middle replaced.
ByteBuffer WithMiddleBody(ByteBuffer file, const ByteBuffer& body) {
    CKXStreamMemFix stream(file);
    CKXPDocFile doc;
    REQUIRE(doc.Load(stream));
    REQUIRE(doc.GetDoc().GetPageCount() == 3);
    const CKXPPage& middle = *doc.GetDoc().GetPage(1);
    ByteWriter out;
    out.Append(Bytes(file).first(middle.BodyStart() - sizeof(uint32_t)));
    out.U32(body.size());
    out.Append(body);
    out.Append(Bytes(file).subspan(middle.BodyStart() + middle.StoredBodySize()));
    return out.Finish();
}

size_t PeakMemory() {
    PROCESS_MEMORY_COUNTERS counters{};
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return counters.PeakWorkingSetSize;
}

}  // namespace

TEST_CASE("damaged documents open, draw and give their text without a crash, a hang or a runaway allocation") {
    PrintJob job(L"whole.ovdf");
    PrintEveryKindPage(job);
    job.Finish();
    const ByteBuffer file = LoadFile(L"whole.ovdf");
    const auto bodies = FindPackedBodies(file);
    REQUIRE(bodies.size() == 2);  // the font list and the page

    const Canvas canvas(200, 280);
    const size_t memoryBefore = PeakMemory();
    REQUIRE(memoryBefore > 0);
    int drawn = 0;
    for (uint32_t seed = kFirstSeed; seed < kFirstSeed + kVariants; ++seed) {
        INFO("seed ", seed);
        SaveFile(L"damaged.ovdf", Variant(file, bodies, seed));
        for (const int quality : {kGdiQuality, kVectorQuality}) {
            const OpenedDocument doc("damaged.ovdf", quality);
            drawn += doc && doc.Draw(canvas, 0, 25) == VR_OK && !doc.Records().empty();
        }
        REQUIRE(PeakMemory() - memoryBefore < kMostGrowthBytes);
    }
    // The damage must be neither fatal to all nor without effect.
    MESSAGE(drawn, " of ", 2 * kVariants, " were drawn, from seed ", kFirstSeed);
    CHECK(drawn > kVariants / 2);
    CHECK(drawn < 2 * kVariants);
}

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
