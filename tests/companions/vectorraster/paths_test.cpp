#include <functional>

#include "tests/companions/vectorraster/vector_page.h"
#include "tests/support/test.h"

TEST_CASE("slanted and curved edges are shaded, and rectangles are sharp") {
    Canvas canvas(100, 100);
    Drawn(canvas, [](VectorPage& page) {
        page.Fill(*Polygon({{0, 0}, {160, 0}, {0, 160}}), kBlack);
        page.Fill(*OwnedPath::Box(InUnits({50, 0, 90, 40}), KXP_PATH_ELLIPSE), kRed);
        page.Fill(*OwnedPath::Box({41, 201, 123, 283}), kBlue);
    });
    CHECK(ColourDistance(canvas.At(20, 19), RGB(128, 128, 128)) < 10);
    CHECK(CountOf(canvas, {50, 0, 90, 40}, kRed) == doctest::Approx(1190).epsilon(0.03));
    CHECK(CountOf(canvas, {50, 0, 90, 40}, kWhite) == doctest::Approx(280).epsilon(0.1));
    CHECK(CountOf(canvas, {10, 50, 31, 71}, kBlue) == 21 * 21);
    CHECK(CountOf(canvas, {0, 45, 40, 85}, kWhite) == 40 * 40 - 21 * 21);
}

TEST_CASE("a thin rule is one solid row wherever it falls, however it is given") {
    Canvas canvas(60, 20);
    for (int y = 40; y < 40 + kUnit; ++y) {
        CAPTURE(y);
        OwnedPath twoRules = Polygon({{0, y}, {200, y}, {200, y + 1}, {0, y + 1}});
        twoRules.AddFigure({{900, 0}, {900, 200}, {901, 200}, {901, 0}});
        const auto line = Polygon({{0, y}, {200, y}});
        const KXPPen hairline{.width = 0, .colour = kRed};
        const std::function<void(VectorPage&)> ways[] = {
            [&](VectorPage& page) {
                page.Fill(*OwnedPath::Box({0, y, 200, y + 1}), kRed);
            },
            [&](VectorPage& page) { page.Fill(*twoRules, kRed); },
            [&](VectorPage& page) {
                page.rip.RipDrawPath(page.context, line.get(), &hairline, {}, {}, {}, {}, {}, {});
            },
        };
        for (const auto& way : ways) {
            Drawn(canvas, way);
            CHECK(CountOf(canvas, {25, 0, 26, 20}, kRed) == 1);
            CHECK(CountOf(canvas, {25, 0, 26, 20}, kWhite) == 19);
        }
    }
}

TEST_CASE("rectangles that abut leave no seam") {
    Canvas canvas(50, 10);
    Drawn(canvas, [](VectorPage& page) {
        for (int x = 0; x < 200; x += 7) {
            page.Fill(*OwnedPath::Box({x, 0, x + 7, 40}), kBlue);
        }
    });
    CHECK(CountOf(canvas, canvas.Bounds(), kBlue) == 500);
}

TEST_CASE("a pen is six units wide for each of its own, around the fill") {
    Canvas canvas(60, 60);
    Drawn(canvas, [](VectorPage& page) {
        const KXPPen pen{.width = 4, .colour = kRed};
        const KXPBrush brush{KXP_BRUSH_SOLID, {kBlue}};
        page.rip.RipDrawPath(page.context, OwnedPath::Box(InUnits({10, 10, 50, 50})).get(), &pen, &brush, {}, {}, {},
                             {}, {});
    });
    CHECK(canvas.InkBounds() == RECT{7, 7, 53, 53});
    CHECK(CountOf(canvas, canvas.Bounds(), kBlue) == 34 * 34);
}

TEST_CASE("fills and clips follow their own fill rules") {
    Canvas canvas(40, 40);
    for (const uint16_t rule : {uint16_t{}, KXP_PATH_WINDING}) {
        OwnedPath nested = Polygon({{20, 20}, {140, 20}, {140, 140}, {20, 140}}, rule);
        nested.AddFigure({{60, 60}, {100, 60}, {100, 100}, {60, 100}});
        const int expected = rule ? 900 : 800;
        Drawn(canvas, [&](VectorPage& page) { page.Fill(*nested, kRed); });
        CHECK(CountOf(canvas, canvas.Bounds(), kRed) == expected);
        Drawn(canvas, [&](VectorPage& page) { page.Fill(*OwnedPath::Box({0, 0, 160, 160}), kRed, nested.get()); });
        CHECK(CountOf(canvas, canvas.Bounds(), kRed) == expected);
    }
}

TEST_CASE("every raster operation gives what GDI gives") {
    constexpr COLORREF kBelow = RGB(0xAA, 0x0F, 0x5C);
    constexpr COLORREF kAbove = RGB(0xCC, 0x35, 0xF0);
    const auto area = OwnedPath::Box(InUnits({0, 0, 4, 4}));
    const auto backed = [&](Canvas& canvas, auto draw) {
        return Drawn(canvas, [&](VectorPage& page) { page.Fill(*area, kBelow), draw(page); }).At(1, 1);
    };
    Canvas ours(4, 4), theirs(4, 4), source(4, 4);
    const UniqueBrush brush(CreateSolidBrush(kAbove));
    const ScopedSelect selected(theirs.dc(), brush.get());
    SetPixel(source.dc(), 1, 1, kAbove);
    const auto byGdi = [&](uint32_t index) {
        SetPixel(theirs.dc(), 1, 1, kBelow);
        BitBlt(theirs.dc(), 0, 0, 4, 4, source.dc(), 0, 0, index << 16);
        return theirs.At(1, 1);
    };

    for (const uint32_t index :
         {0, 0x05, 0x0A, 0x0F, 0x50, 0x55, 0x5A, 0x5F, 0xA0, 0xA5, 0xAA, 0xAF, 0xF5, 0xFA, 0xFF}) {
        CAPTURE(index);
        CHECK(backed(ours, [&](VectorPage& page) { page.Fill(*area, kAbove, {}, 0xAA00 | index); }) == byGdi(index));
    }
    const OwnedBitmap image(1, 1, 8, 0, {&kAbove, 1});
    for (const uint32_t index : {0, 0x11, 0x33, 0x44, 0x55, 0x66, 0x88, 0xBB, 0xEE, 0xFF}) {
        CAPTURE(index);
        const KXPMix mix = MixOf(0xAA00 | index);
        CHECK(backed(ours, [&](VectorPage& page) { page.Image(*image, {0, 0, 4, 4}, mix); }) == byGdi(index));
    }
}

TEST_CASE("inverting twice leaves no trace of the edges") {
    Canvas canvas(60, 60);
    const auto invert = [](VectorPage& page) {
        page.Fill(*OwnedPath::Box({11, 13, 190, 150}, KXP_PATH_ELLIPSE), kRed, {}, KXP_ROP_PATINVERT);
        page.Text({.text = L"oo", .pen = {5, 55}, .em = 21, .rop4 = KXP_ROP_PATINVERT});
    };
    CHECK(Drawn(canvas, invert).At(10, 50) == RGB(255, 255, 0));
    CHECK(Drawn(canvas, [&](VectorPage& page) { invert(page), invert(page); }).InkBounds() == RECT{});
}
