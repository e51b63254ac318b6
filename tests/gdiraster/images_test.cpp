#include "tests/gdiraster/gdi_page.h"
#include "tests/support/files.h"

namespace {

constexpr COLORREF kPalette[] = {kTeal, kOrange};
constexpr KXPBltPos kWhole{{0, 0, 30, 20}, {0, 0, 3, 2}};

// Three pixels by two, of which the first in memory is orange and the others are teal.
struct Sample {
    int depth;
    int stride;
    const char* bytes;
    uint8_t flags = 0;

    ByteBuffer pixels = Hex(bytes);
    KXPBitmap bitmap{0, 3, 2, static_cast<uint8_t>(depth), flags, stride, pixels.size(), pixels.data(), 2, kPalette};
};

constexpr const char* kPacked24 = "1080F8 90A008 90A008  90A008 90A008 90A008";

}  // namespace

TEST_CASE("images of every depth, stride and row order") {
    const Sample samples[] = {
        {1, 1, "80 00"},
        {1, 4, "80000000 00000000", KXP_BMP_TOPDOWN},
        {4, 2, "1000 0000", KXP_BMP_TOPDOWN},
        {8, 8, "010000FFFFFFFFFF 000000FFFFFFFFFF"},
        {16, 6, "027E 9206 9206  9206 9206 9206"},
        {16, 6, "02FC 120D 120D  120D 120D 120D", KXP_BMP_565 | KXP_BMP_TOPDOWN},
        {24, 9, kPacked24},
        {24, 12, "1080F8 90A008 90A008 000000  90A008 90A008 90A008 000000", KXP_BMP_TOPDOWN},
    };
    for (const Sample& sample : samples) {
        CAPTURE(&sample - samples);
        const GdiPage page;
        page.Draw({sample.bitmap, kWhole});
        const LONG top = sample.flags & KXP_BMP_TOPDOWN ? 0 : 10;
        CHECK(CountOf(page, {0, top, 10, top + 10}, kOrange) == 100);
        CHECK(CountOf(page, page.Bounds(), kTeal) == 500);
    }
}

TEST_CASE("a part of an image lands in its place, whatever the row order, and as far as the image reaches") {
    const struct {
        uint8_t flags;
        RECT src, ink;
        int orange;
    } cases[] = {
        {0, {0, 1, 2, 2}, {0, 0, 60, 20}, 600},
        {0, {0, 0, 2, 1}, {0, 0, 60, 20}, 0},
        {KXP_BMP_TOPDOWN, {0, 0, 1, 1}, {0, 0, 60, 20}, 1200},
        {KXP_BMP_TOPDOWN, {0, 1, 1, 2}, {0, 0, 60, 20}, 0},
        {0, {-3, 0, 3, 4}, {30, 0, 60, 10}, 50},
        {0, {3, 0, 9, 2}, {}, 0},
    };
    for (const auto& test : cases) {
        CAPTURE(test.src);
        const GdiPage page;
        page.Draw({Sample{24, 9, kPacked24, test.flags}.bitmap, KXPBltPos{{0, 0, 60, 20}, test.src}});
        CHECK(page.InkBounds() == test.ink);
        CHECK(CountOf(page, page.Bounds(), kOrange) == test.orange);
    }
}

TEST_CASE("a bitmap that does not hold what it claims is not drawn, nor is one of 32 bits") {
    const std::function<void(KXPBitmap&)> faults[] = {
        [](KXPBitmap& bitmap) { bitmap.stride = 2; },       [](KXPBitmap& bitmap) { bitmap.height = 1 << 30; },
        [](KXPBitmap& bitmap) { bitmap.paletteCount = 0; }, [](KXPBitmap& bitmap) { bitmap.palette = nullptr; },
        [](KXPBitmap& bitmap) { bitmap.pixels = nullptr; }, [](KXPBitmap& bitmap) { bitmap.bitsPerPixel = 32; },
    };
    for (const auto& spoil : faults) {
        CAPTURE(&spoil - faults);
        Sample sample{8, 12, "010000000000000000000000 000000000000000000000000"};
        spoil(sample.bitmap);
        const KXPBrush pattern{.kind = KXP_BRUSH_PATTERN, .pattern = &sample.bitmap};
        const GdiPage page;
        page.Draw({sample.bitmap, kWhole});
        page.Draw({*OwnedPath::Box(kWhole.dst), nullptr, &pattern});
        CHECK(page.InkBounds() == RECT{});
    }
}

TEST_CASE("an image combines with the page as its mix says") {
    constexpr COLORREF kPage = RGB(0x5A, 0x3C, 0x99);
    const std::pair<KXPMix, COLORREF> cases[] = {
        {RopMix(0x6666), kPage ^ kOrange},
        {RopMix(0x8888), kPage & kOrange},
        {RopMix(0xBBBB), (kPage | ~kOrange) & kPaper},
        {RopMix(0x5555), ~kPage & kPaper},
        {RopMix(0xB8B8), kOrange},  // needs a pattern
        {{.flags = KXP_MIX_TRANSPARENT, .transparent = kOrange}, kPage},
        {{.flags = KXP_MIX_TRANSPARENT, .transparent = kTeal}, kOrange},
    };
    for (const auto& [mix, expected] : cases) {
        CAPTURE(mix.rop4);
        const GdiPage page;
        page.Fill(kWhole.dst, kPage);
        page.Draw({.image = Sample{8, 3, "010000 000000"}.bitmap, .position = kWhole, .mix = mix});
        CHECK(page.At(5, 15) == expected);
    }
}

TEST_CASE("a reduced image shows the mean of its pixels, also through a mask, which stays sharp") {
    const OwnedBitmap dither = BlackAndWhiteBitmap(400, 400, [](int x, int y) { return (x + y) % 2; });
    const OwnedBitmap leftHalf = BlackAndWhiteBitmap(400, 400, [](int x, int) { return x < 200; });
    const OwnedBitmap allBlack = BlackAndWhiteBitmap(400, 400, [](int, int) { return true; });
    const KXPMaskPos position{.flags = 0, .stretch = {{0, 0, 400, 400}, {0, 0, 400, 400}}};
    const std::pair<const KXPBitmap*, int> cases[] = {{nullptr, 100}, {leftHalf.get(), 50}, {allBlack.get(), 100}};
    for (const OwnedBitmap& image : {OwnedBitmap(*dither), ConvertTo24(*dither)}) {
        for (const auto& [mask, width] : cases) {
            const GdiPage page(4 * kScreenDpi);
            page.Fill(position.stretch.dst, kTeal);
            page.Draw({*image, position.stretch, mask, &position});
            CHECK(CountOf(page, {0, 0, width, 100}, RGB(128, 128, 128)) == width * 100);
            CHECK(CountOf(page, page.Bounds(), kTeal) == (100 - width) * 100);
        }
    }
}
