// Decoding with the real ImgKit.dll, for plug-ins that ask for other bitmaps than ours do, and keeping the results.
#include "viewovd/image_cache.h"

#include <algorithm>

#include "core/attributes.h"
#include "tests/support/files.h"
#include "tests/support/sample_pages.h"
#include "tests/support/test.h"
#include "viewovd/module.h"

// In place of the engine's, which looks beside the program.
std::shared_ptr<const ImageKitLibrary> ImageKit() {
    static const auto library = std::make_shared<const ImageKitLibrary>(BinPath(L"ImgKit.dll"));
    return library;
}

namespace {

constexpr int kSide = 32;
constexpr BitmapDemand kTrueColour{true, RIPFMT_24BPP};

// Black in its upper half and white in the lower.
OwnedBitmap Halves(int depth) {
    OwnedBitmap bilevel = BlackAndWhiteBitmap(kSide, kSide, [](int, int y) { return y < kSide / 2; });
    if (depth == 1) return bilevel;
    OwnedBitmap bitmap(kSide, kSide, depth);
    for (int y = 0; y < kSide; ++y) {
        ConvertRow(*bilevel, y, bitmap.Row(y), depth / 8);
    }
    return bitmap;
}

struct StoredImage : CKXPImage {
    explicit StoredImage(uint32_t id, uint16_t encoding = IMAGE_PNG, int depth = 24) {
        const OwnedBitmap bitmap = Halves(depth);
        ImageHeader header{encoding, kSide, kSide, bitmap->stride, depth, bitmap->paletteCount};
        std::ranges::copy(PaletteOf(*bitmap), header.palette);
        ImageHandle image = nullptr;
        REQUIRE(ImageKit()->ImageCreate(&header, FALSE, bitmap->pixels, bitmap->dataSize, &image) == 0);
        ByteBuffer encoded(ImageKit()->ImageGetEncBuf(image, nullptr, 0));
        ImageKit()->ImageGetEncBuf(image, encoded.data(), encoded.size());
        ImageKit()->ImageUnload(image);

        SetId(id);
        SetAttr("DATA", encoded);
        WriteImageDescriptionAttr(*this, {0, encoding});
    }
};

bool IsDark(const KXPBitmap& bitmap, int y) {
    ByteBuffer row(kSide * 3);
    ConvertRow(bitmap, y, row);
    return row.back() < 128;
}

}  // namespace

TEST_CASE("an image comes in a depth and the row order that the plug-in asks for") {
    const struct {
        uint16_t encoding;
        int stored;
        bool isMask;
        uint32_t formats;
        int decoded;  // 0 for not at all
    } cases[] = {
        {IMAGE_JPEG, 24, false, RIPFMT_24BPP | RIPFMT_32BPP, 24},
        {IMAGE_JPEG, 24, false, RIPFMT_32BPP, 32},
        {IMAGE_JPEG, 24, false, RIPFMT_8BPP, 0},
        {IMAGE_PNG, 1, false, RIPFMT_1BPP | RIPFMT_32BPP, 1},
        {IMAGE_PNG, 1, false, RIPFMT_24BPP | RIPFMT_32BPP, 32},
        {IMAGE_PNG, 32, false, RIPFMT_24BPP, 24},
        {IMAGE_BILEVEL, 1, true, RIPFMT_MASK, 1},
        {IMAGE_BILEVEL, 1, true, RIPFMT_1BPP | RIPFMT_32BPP, 32},
        {IMAGE_BILEVEL, 1, false, RIPFMT_MASK, 0},
    };
    for (const auto& test : cases) {
        for (const bool bottomUp : {true, false}) {
            INFO("case ", &test - cases, bottomUp ? ", bottom-up" : ", top-down");
            const StoredImage node(1, test.encoding, test.stored);
            const SharedBitmap decoded = ImageCache().DecodeImage(node, test.isMask, {bottomUp, test.formats});
            REQUIRE((decoded ? (*decoded)->bitsPerPixel : 0) == test.decoded);
            if (!decoded) continue;
            CHECK((*decoded)->flags == (bottomUp ? 0 : KXP_BMP_TOPDOWN));
            CHECK(IsDark(**decoded, 0));
            CHECK(!IsDark(**decoded, kSide - 1));
        }
    }
}

TEST_CASE("only an image node is decoded") {
    const StoredImage image(1);
    CKXPFont font;
    font.SetAttr("DATA", image.GetAttr("DATA"));
    font.SetAttr("IMGDES", image.GetAttr("IMGDES"));
    ImageCache cache;
    CHECK(!cache.DecodeImage(font, false, kTrueColour));
    CHECK(cache.DecodeImage(image, false, kTrueColour));
}

TEST_CASE("an image is decoded once, until the budget drops the one that has lain unused the longest") {
    const StoredImage first(1), second(2), third(3);
    ImageCache cache(2 * Halves(24)->dataSize);
    const auto decode = [&](const StoredImage& node) { return cache.DecodeImage(node, false, kTrueColour); };
    const SharedBitmap usedAgain = decode(first);
    const SharedBitmap dropped = decode(second);
    CHECK(cache.DecodeImage(first, true, {false, RIPFMT_32BPP}) == usedAgain);

    const SharedBitmap newest = decode(third);
    CHECK(decode(first) == usedAgain);
    CHECK(decode(third) == newest);
    CHECK(decode(second) != dropped);

    ImageCache tooSmall(1);
    const SharedBitmap only = tooSmall.DecodeImage(first, false, kTrueColour);
    CHECK(tooSmall.DecodeImage(first, false, kTrueColour) == only);
}
