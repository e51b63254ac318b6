// Pictures: how they are encoded, shared and put together from bands.
#include <algorithm>

#include "core/checksum.h"
#include "docwriter/sha256.h"
#include "tests/docwriter/written_document.h"
#include "tests/support/canvas.h"
#include "tests/support/files.h"
#include "tests/support/sample_pages.h"
#include "tests/support/test.h"

namespace {

constexpr RECT kBox{0, 0, 100, 100};
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(248, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 248);
constexpr COLORREF kRedAndBlue[] = {kRed, kBlue};
constexpr COLORREF kBlueAndRed[] = {kBlue, kRed};

// Draws "R" and "B" as red and blue pixels, at any depth.
OwnedBitmap Drawn(const std::vector<std::string>& rows, int depth = 8, uint8_t flags = 0) {
    OwnedBitmap bitmap(rows[0].size(), rows.size(), depth, flags, kRedAndBlue);
    const uint32_t red = depth > 16 ? 0xF80000 : flags & KXP_BMP_565 ? 0xF800 : 0x7C00;
    const uint32_t blue = depth > 16 ? 0xF8 : 0x1F;
    for (int y = 0; y < bitmap->height; ++y) {
        for (int x = 0; x < bitmap->width; ++x) {
            const bool isBlue = rows[y][x] == 'B';
            if (depth <= 8) {
                SetIndexAt(bitmap.Row(y), x, depth, isBlue);
            } else {
                std::memcpy(&bitmap.Row(y)[x * depth / 8], isBlue ? &blue : &red, depth / 8);
            }
        }
    }
    return bitmap;
}

// An image object as such letters, with "." where its mask hides it and "/" after each row.
std::string Spelled(const WrittenDocument& written, const CKXPObj& object) {
    const OwnedBitmap picture = written.Picture(object);
    const auto mask = DecodeMaskPos(object) ? std::optional(written.Picture(object, "MASKREF")) : std::nullopt;
    std::string letters;
    for (int y = 0; y < picture->height; ++y) {
        for (int x = 0; x < picture->width; ++x) {
            const COLORREF colour = PixelOf(picture, x, y);
            const bool hidden = mask && PixelOf(*mask, x, y) != kBlack;
            letters += hidden ? '.' : colour == kRed ? 'R' : colour == kBlue ? 'B' : '?';
        }
        letters += '/';
    }
    return letters;
}

void SendBand(PrintJob& job, const OwnedBitmap& band, const KXPBltPos& position, const KXPPath* clip = nullptr) {
    CHECK(DocWriter().Wrt_Image(job.doc(), band.get(), nullptr, clip, &position, nullptr) == WRT_OK);
}

constexpr std::pair<int, uint8_t> kFormats[] = {
    {1, 0},  {1, KXP_BMP_TOPDOWN}, {4, 0}, {8, KXP_BMP_TOPDOWN}, {16, 0}, {16, KXP_BMP_565 | KXP_BMP_TOPDOWN},
    {24, 0}, {32, KXP_BMP_TOPDOWN}};

}  // namespace

TEST_CASE("pictures of every depth come back as they were, and photographs are JPEG") {
    OnePageJob job;
    for (const auto& [depth, flags] : kFormats) {
        job.Image(*Drawn({"RBB", "RRB"}, depth, flags), kBox);
    }
    const OwnedBitmap photograph = Photograph(64, 64);
    KXPBitmap marked = *photograph;
    marked.reserved = 0x12345678;
    job.Image(marked, kBox);
    WrittenDocument written = job.Read();

    const auto& objects = written.Objects();
    REQUIRE(objects.size() == std::size(kFormats) + 1);
    for (size_t i = 0; i < std::size(kFormats); ++i) {
        CAPTURE(i);
        CHECK(Spelled(written, *objects[i]) == "RBB/RRB/");
        CHECK(DecodeImageDescription(written.Resource(*objects[i]))->type ==
              (kFormats[i].first == 1 ? IMAGE_BILEVEL : IMAGE_PNG));
    }
    CHECK(Copy(written.Resource(*objects.back()).GetAttr("IMGDES")) == Hex("78563412 0300"));
    CHECK(ColourDistance(PixelOf(written.Picture(*objects.back()), 5, 50), PixelOf(photograph, 5, 50)) < 20);
}

TEST_CASE("a picture that is drawn with a colour key keeps its exact colours") {
    const OwnedBitmap photograph = Photograph(64, 64);
    const KXPMix keyed{.flags = KXP_MIX_TRANSPARENT, .transparent = PixelOf(photograph, 0, 0)};
    OnePageJob job;
    job.Image(*photograph, kBox);
    job.Image(*photograph, kBox, &keyed);
    job.Image(*photograph, kBox, &keyed);
    WrittenDocument written = job.Read();

    CHECK(written.Images().size() == 2);
    CHECK(std::ranges::equal(PixelsOf(*written.Picture(*written.Objects().at(1))), PixelsOf(*photograph)));
}

TEST_CASE("only equal pictures share a resource") {
    // All of these have the checksum 0.
    const OwnedBitmap red(4, 2, 8, 0, kRedAndBlue);
    const OwnedBitmap blue(4, 2, 8, 0, kBlueAndRed);
    const OwnedBitmap narrow(3, 2, 8, 0, kRedAndBlue);
    const OwnedBitmap shallow(4, 2, 1, 0, kRedAndBlue);
    OnePageJob job;
    for (const OwnedBitmap* bitmap : {&red, &blue, &narrow, &shallow, &blue, &red}) {
        job.Image(**bitmap, kBox);
    }
    // These two differ only in pixels, too far from the end for the checksum's upper half to see.
    std::map<uint32_t, OwnedBitmap> seen;
    for (uint32_t seed = 1;; ++seed) {
        OwnedBitmap picture = Photograph(4, 2, seed);
        std::ranges::fill(picture.Row(0), 0xFF);
        const auto [twin, isNew] = seen.try_emplace(KXPDataCrc(PixelsOf(*picture)), *picture);
        if (isNew) continue;
        job.Image(*twin->second, kBox);
        job.Image(*picture, kBox);
        break;
    }
    WrittenDocument written = job.Read();

    std::vector<uint32_t> ids;
    for (const auto& object : written.Objects()) {
        ids.push_back(written.Resource(*object).GetId());
    }
    REQUIRE(ids.size() == 8);
    CHECK(seen.contains(ids[6]));
    CHECK(ids == std::vector<uint32_t>{0, 1, 2, 3, 1, 0, ids[6], ids[6] + 1});
    CHECK(written.Images().size() == 6);
    CHECK(Spelled(written, *written.Objects()[4]) == "BBBB/BBBB/");
}

TEST_CASE("the digest that tells pictures apart is SHA-256") {
    const std::string_view text = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
    Sha256 digest;
    digest.Add(BytesAt(text.data(), 5));
    digest.Add(BytesAt(text.data() + 5, text.size() - 5));
    CHECK(digest.Finish() == Sha256::Digest{0x248D6A61, 0xD20638B8, 0xE5C02693, 0x0C3E6039, 0xA33CE459, 0x64FF2167,
                                            0xF6ECEDD4, 0x19DB06C1});
}

TEST_CASE("a bitmap that cannot be encoded is refused, and nothing of the call is stored") {
    const OwnedBitmap good = Drawn({"RB"});
    const OwnedPath path = OwnedPath::Box(kBox);
    const KXPBltPos position{{0, 0, 2, 1}, {0, 0, 2, 1}};
    const auto checkRefused = [&](const DocWriterLibrary& library, const KXPBitmap& bad) {
        OnePageJob job(library);
        const KXPBrush brush{.kind = KXP_BRUSH_PATTERN, .pattern = &bad};
        CHECK(library.Wrt_Image(job.doc(), &bad, nullptr, nullptr, &position, nullptr) == WRT_UNSUPPORTED);
        CHECK(library.Wrt_Image(job.doc(), good.get(), &bad, nullptr, &position, nullptr) == WRT_UNSUPPORTED);
        CHECK(library.Wrt_Glyph(job.doc(), path.get(), nullptr, nullptr, nullptr, &bad, nullptr, nullptr) ==
              WRT_UNSUPPORTED);
        CHECK(library.Wrt_Glyph(job.doc(), path.get(), nullptr, nullptr, &brush, good.get(), nullptr, nullptr) ==
              WRT_UNSUPPORTED);
        WrittenDocument written = job.Read();
        CHECK(written.Objects().empty());
        CHECK(written.Images().empty());
    };

    KXPBitmap bad = *good;
    SUBCASE("an unknown depth") {
        bad.bitsPerPixel = 2;
        checkRefused(DocWriter(), bad);
    }
    SUBCASE("too few pixels") {
        bad.width = bad.stride = 100'000;
        checkRefused(DocWriter(), bad);
    }
    SUBCASE("no codec library beside the writer") {
        SaveFile(L"Alone.dll", LoadFile(BinPath(L"DocWriter.dll")));
        checkRefused(DocWriterLibrary(L".\\Alone.dll"), *good);
    }
}

TEST_CASE("bands become one picture with a mask, in which the later band wins") {
    for (const auto& format : kFormats) {
        const auto [depth, flags] = format;
        CAPTURE(format.first);
        OnePageJob job;
        SendBand(job, Drawn({"RRRRRRRRR"}, depth, flags), {{33, 69, 60, 72}, {0, 0, 9, 1}});
        SendBand(job, Drawn({"RRRRRBRB"}, depth, flags), {{30, 60, 39, 63}, {5, 0, 8, 1}});
        SendBand(job, Drawn({"BB"}, depth, flags), {{51, 69, 57, 72}, {0, 0, 2, 1}});
        WrittenDocument written = job.Read();

        REQUIRE(written.Objects().size() == 1);
        const CKXPObj& object = *written.Objects()[0];
        CHECK(Spelled(written, object) == "BRB......./........../........../.RRRRRRBBR/");
        const KXPBltPos box{{30, 60, 60, 72}, {0, 0, 10, 4}};
        CHECK(Copy(object.GetAttr("BLTPOS")) == Copy(BytesOf(box)));
        CHECK(Copy(BytesOf(DecodeMaskPos(object)->stretch)) == Copy(BytesOf(box)));
        if (depth >= 24) CHECK(PixelOf(written.Picture(object), 0, 1) == kWhite);
    }
}

TEST_CASE("a band that does not fit starts a new collection or is stored on its own") {
    const std::string collected = "IMGREF MASKREF MASKPOS BLTPOS";
    const std::string alone = "IMGREF BLTPOS";
    const OwnedBitmap band = Drawn({"RR"});
    const OwnedBitmap deeper = Drawn({"RR"}, 24);
    const OwnedBitmap recoloured(2, 1, 8, 0, kBlueAndRed);
    const OwnedPath clip = OwnedPath::Box(kBox);
    constexpr RECT kRow{0, 0, 2, 1};
    constexpr RECT kBelow{0, 1, 2, 2};
    const struct {
        std::string what;
        const OwnedBitmap& band;
        KXPBltPos position;
        std::string tags;
        const KXPPath* clip = nullptr;
    } cases[] = {
        {"another depth", deeper, {kBelow, kRow}, collected},
        {"another palette", recoloured, {kBelow, kRow}, collected},
        {"another scale", band, {{0, 1, 4, 3}, kRow}, collected},
        {"far away", band, {{30'000, 30'000, 30'002, 30'001}, kRow}, collected},
        {"at the end of the range", band, {{LONG_MIN, LONG_MIN, LONG_MIN + 2, LONG_MIN + 1}, kRow}, collected},
        {"clipped", band, {kBelow, kRow}, "IMGREF CLIP BLTPOS", clip.get()},
        {"no whole scale", band, {{0, 1, 3, 2}, kRow}, alone},
        {"scale zero", band, {{0, 1, 0, 1}, kRow}, alone},
        {"mirrored", band, {{2, 2, 0, 1}, kRow}, alone},
        {"no source", band, {kBelow, {}}, alone},
        {"source beyond the row", band, {kBelow, {1, 0, 3, 1}}, alone},
        {"source before the row", band, {kBelow, {-2, 0, 0, 1}}, alone},
    };
    for (const auto& next : cases) {
        CAPTURE(next.what);
        OnePageJob job;
        SendBand(job, band, {kRow, kRow});
        SendBand(job, next.band, next.position, next.clip);
        WrittenDocument written = job.Read();

        REQUIRE(written.Objects().size() == 2);
        CHECK(Spelled(written, *written.Objects()[0]) == "RR/");
        const CKXPObj& second = *written.Objects()[1];
        CHECK(TagsOf(second) == next.tags);
        CHECK(Spelled(written, second) == (&next.band == &recoloured ? "BB/" : "RR/"));
        CHECK(DecodePlain<KXPBltPos>(second, "BLTPOS")->dst == next.position.dst);
    }
}

TEST_CASE("bands are stored before whatever is drawn after them") {
    const OwnedBitmap picture = Drawn({"RB", "BR"});
    OnePageJob job;
    job.Bands(*picture, {0, 0});
    job.Text(0, 0, L"a");
    job.Bands(*picture, {0, 10});
    job.Box(kBox, kRed);
    job.Bands(*picture, {0, 20});
    job.Image(*picture, kBox);
    WrittenDocument written = job.Read();

    std::vector<size_t> attributeCounts;
    for (const auto& object : written.Objects()) {
        attributeCounts.push_back(object->GetAttrs().size());
    }
    CHECK(attributeCounts == std::vector<size_t>{4, 3, 4, 2, 4, 2});
}
