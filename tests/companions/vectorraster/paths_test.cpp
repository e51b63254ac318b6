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

TEST_CASE("small shapes are shaded by how much of each pixel they cover, as GDI fills them at sixteen times the size") {
    // Each at every quarter of a pixel, across and down: a triangle, a diamond, a hexagon, a star that crosses itself,
    // a slanted bar whose edges cross many pixels in one row, and an ellipse in the box of its first two points.
    struct Figure {
        std::vector<KXPPoint> points;
        bool ellipse = false;
    };
    const Figure figures[] = {
        {{{0, 44}, {16, 0}, {32, 44}}},
        {{{16, 0}, {32, 22}, {16, 44}, {0, 22}}},
        {{{8, 0}, {24, 0}, {32, 22}, {24, 44}, {8, 44}, {0, 22}}},
        {{{24, 2}, {37, 42}, {3, 17}, {45, 17}, {11, 42}}},
        {{{0, 0}, {60, 8}, {60, 20}, {0, 12}}},
        {{{0, 0}, {42, 30}}, true},
    };
    constexpr int kCell = 16;  // pixels
    constexpr int kFine = 16;  // GDI's pixels to each of ours, across and down
    constexpr int kPhases = kUnit * kUnit;
    Canvas ours(kPhases * kCell, std::size(figures) * kCell),
        fine(kPhases * kCell * kFine, std::size(figures) * kCell * kFine);
    const ScopedSelect brush(fine.dc(), GetStockObject(BLACK_BRUSH));
    const ScopedSelect pen(fine.dc(), GetStockObject(NULL_PEN));
    for (const uint16_t rule : {uint16_t{}, KXP_PATH_WINDING}) {
        CAPTURE(rule);
        SetPolyFillMode(fine.dc(), rule ? WINDING : ALTERNATE);
        fine.Clear();
        Drawn(ours, [&](VectorPage& page) {
            for (int row = 0; row < std::ssize(figures); ++row) {
                for (int phase = 0; phase < kPhases; ++phase) {
                    std::vector<KXPPoint> placed;
                    std::vector<POINT> enlarged;
                    for (const auto [x, y] : figures[row].points) {
                        placed.push_back(
                            {phase * kCell * kUnit + phase % kUnit + x, row * kCell * kUnit + phase / kUnit + y});
                        enlarged.push_back({placed.back().x * kFine / kUnit, placed.back().y * kFine / kUnit});
                    }
                    if (figures[row].ellipse) {
                        const RECT box{placed[0].x, placed[0].y, placed[1].x, placed[1].y};
                        page.Fill(*OwnedPath::Box(box, KXP_PATH_ELLIPSE | rule), kBlack);
                        Ellipse(fine.dc(), enlarged[0].x, enlarged[0].y, enlarged[1].x, enlarged[1].y);
                    } else {
                        page.Fill(*Polygon(placed, rule), kBlack);
                        Polygon(fine.dc(), enlarged.data(), std::ssize(enlarged));
                    }
                }
            }
        });
        int worst = 0;
        POINT where{};
        for (int y = 0; y < Height(ours.Bounds()); ++y) {
            for (int x = 0; x < Width(ours.Bounds()); ++x) {
                const RECT block{x * kFine, y * kFine, (x + 1) * kFine, (y + 1) * kFine};
                const int expected = (CountOf(fine, block, kBlack) * 255 + kFine * kFine / 2) / (kFine * kFine);
                const int difference = std::abs(255 - GetRValue(ours.At(x, y)) - expected);
                if (difference > worst) worst = difference, where = {x, y};
            }
        }
        CAPTURE(where.x);
        CAPTURE(where.y);
        CHECK(worst <= 24);
    }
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
