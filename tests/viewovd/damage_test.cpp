// Damaged variants of a real document. A crash ends the test, and so does its time limit.
#include <windows.h>

#include <psapi.h>
#include <zlib.h>

#include <random>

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
