#include <algorithm>

#include "tests/companions/vectorraster/vector_page.h"
#include "tests/support/test.h"

namespace {

// Red in the upper left quarter, blue elsewhere.
OwnedBitmap Flag(int side, int bitsPerPixel, uint8_t flags = 0) {
    constexpr COLORREF kPalette[] = {kBlue, kRed};
    OwnedBitmap bitmap(side, side, std::min(bitsPerPixel, 8), flags, kPalette);
    for (int i = 0; i < side * side / 4; ++i) {
        SetIndexAt(bitmap.Row(i / (side / 2)), i % (side / 2), bitmap->bitsPerPixel, 1);
    }
    return bitsPerPixel == 24 ? ConvertTo24(*bitmap) : std::move(bitmap);
}

}  // namespace

TEST_CASE("images of every depth and row order are exact at their own size and when halved") {
    Canvas canvas(30, 30);
    for (const int depth : {1, 4, 8, 24}) {
        for (const auto& [side, flags] : {std::pair{10, uint8_t{}}, std::pair{20, KXP_BMP_TOPDOWN}}) {
            CAPTURE(depth);
            const OwnedBitmap flag = Flag(side, depth, flags);
            Drawn(canvas, [&](VectorPage& page) { page.Image(*flag, {5, 5, 15, 15}); });
            CHECK(canvas.InkBounds() == RECT{5, 5, 15, 15});
            CHECK(CountOf(canvas, {5, 5, 10, 10}, kRed) == 25);
            CHECK(CountOf(canvas, canvas.Bounds(), kBlue) == 75);
        }
    }
}

TEST_CASE("a reduced image shows the mean of its pixels, without moire") {
    constexpr COLORREF kPalette[] = {kWhite, kBlack};
    Canvas canvas(40, 40);
    for (const int side : {400, 1333}) {
        OwnedBitmap dither(side, side, 1, 0, kPalette);
        for (int y = 0; y < side; ++y) {
            std::ranges::fill(dither.Row(y), y % 2 ? 0xAA : 0x55);
        }
        Drawn(canvas, [&](VectorPage& page) { page.Image(*dither, {0, 0, 37, 37}); });
        int worst = 0;
        for (int i = 0; i < 37 * 37; ++i) {
            worst = std::max(worst, ColourDistance(canvas.At(i % 37, i / 37), RGB(128, 128, 128)));
        }
        CHECK(worst <= 4);
    }
}

TEST_CASE("an enlarged image is interpolated, and does not fade at its border") {
    Canvas canvas(40, 40);
    Drawn(canvas, [](VectorPage& page) { page.Image(*Flag(10, 24), {0, 0, 40, 40}); });
    CHECK(canvas.At(0, 0) == kRed);
    CHECK(canvas.At(39, 39) == kBlue);
    CHECK(ColourDistance(canvas.At(19, 5), RGB(160, 0, 96)) <= 2);
}

TEST_CASE("a placement may mirror, reach beyond the bitmap, or lie partly off the page") {
    const struct {
        RECT dst, src, ink, red;
    } cases[] = {
        {{20, 0, 10, 10}, {0, 0, 10, 10}, {10, 0, 20, 10}, {15, 0, 20, 5}},
        {{0, 0, 10, 10}, {0, 10, 10, 0}, {0, 0, 10, 10}, {0, 5, 5, 10}},
        {{0, 0, 20, 20}, {-5, -5, 15, 15}, {5, 5, 15, 15}, {5, 5, 10, 10}},
        {{-3, -3, 7, 7}, {0, 0, 10, 10}, {0, 0, 7, 7}, {0, 0, 2, 2}},
    };
    Canvas canvas(30, 30);
    for (const auto& test : cases) {
        const KXPBltPos position{InUnits(test.dst), test.src};
        Drawn(canvas, [&](VectorPage& page) {
            page.rip.RipDrawImage(page.context, Flag(10, 8).get(), &position, {}, {}, {}, {});
        });
        CHECK(canvas.InkBounds() == test.ink);
        CHECK(CountOf(canvas, test.red, kRed) == Width(test.red) * Height(test.red));
    }
}

TEST_CASE("the key colour is left out, and does not bleed into its neighbours") {
    Canvas canvas(20, 20);
    for (const int depth : {8, 24}) {
        const KXPMix keyed{.flags = KXP_MIX_TRANSPARENT, .transparent = kRed};
        Drawn(canvas, [&](VectorPage& page) { page.Image(*Flag(30, depth), {0, 0, 15, 15}, keyed); });
        CHECK(canvas.At(2, 2) == kWhite);
        CHECK(canvas.At(12, 12) == kBlue);
        CHECK(ColourDistance(canvas.At(7, 2), RGB(128, 128, 255)) <= 2);
    }
}

TEST_CASE("images and fills show where their mask is black") {
    const OwnedBitmap mask = Bilevel({"#.", ".#"});
    const KXPMaskPos stretched{.stretch = {InUnits({0, 0, 20, 20}), {0, 0, 2, 2}}};
    const auto area = OwnedPath::Box(InUnits({0, 0, 20, 16}));
    const KXPBrush red{KXP_BRUSH_SOLID, {kRed}};
    Canvas canvas(30, 30);

    Drawn(canvas, [&](VectorPage& page) {
        const KXPBltPos position{stretched.stretch.dst, {0, 0, 20, 20}};
        page.rip.RipDrawImage(page.context, Flag(20, 24).get(), &position, mask.get(), &stretched, {}, {});
    });
    CHECK(CountOf(canvas, {0, 0, 10, 10}, kRed) == 100);
    CHECK(CountOf(canvas, {10, 10, 20, 20}, kBlue) == 100);
    CHECK(CountOf(canvas, canvas.Bounds(), kWhite) == 700);

    Drawn(canvas, [&](VectorPage& page) {
        page.rip.RipDrawPath(page.context, area.get(), {}, &red, {}, mask.get(), &stretched, {}, {});
    });
    CHECK(CountOf(canvas, canvas.Bounds(), kRed) == 160);
    CHECK(canvas.At(0, 0) == kRed);
    CHECK(canvas.At(1, 0) == kRed);
}

TEST_CASE("what a mask hides does not bleed into what it shows") {
    const OwnedBitmap blackLeft = Bilevel({"##########..........", "####################"});
    const OwnedBitmap mask = Bilevel({"..........##########", "...................."});
    const KXPMaskPos place{.stretch = {InUnits({0, 0, 7, 7}), {0, 0, 20, 2}}};
    Canvas canvas(10, 10);
    Drawn(canvas, [&](VectorPage& page) {
        page.Fill(*OwnedPath::Box(InUnits({0, 0, 10, 10})), kRed);
        page.rip.RipDrawImage(page.context, blackLeft.get(), &place.stretch, mask.get(), &place, {}, {});
    });
    CHECK(canvas.At(2, 0) == kRed);
    CHECK(ColourDistance(canvas.At(3, 0), RGB(255, 128, 128)) <= 2);
    CHECK(canvas.At(4, 0) == kWhite);
}
