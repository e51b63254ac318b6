#include <random>

#include "tests/gdiraster/gdi_page.h"

namespace {

constexpr RECT kBox{10, 20, 110, 70};

}  // namespace

TEST_CASE("a rectangle is filled in its box, and a pen is six times as wide as it says") {
    const GdiPage filled;
    filled.Draw({*OwnedPath::Box(kBox), nullptr, &kOrangeBrush});
    CHECK(filled.InkBounds() == kBox);

    const GdiPage stroked;
    const KXPPen pen{.width = 2, .colour = kTeal};
    const KXPBrush hollow{KXP_BRUSH_HOLLOW};
    stroked.Fill(kBox, kOrange);
    stroked.Draw({*OwnedPath::Box(kBox), &pen, &hollow});
    CHECK(CountOf(stroked, {50, 0, 51, 45}, kTeal) == 12);
    CHECK(stroked.At(50, 45) == kOrange);
}

TEST_CASE("a rule thinner than a pixel is one pixel thick wherever it falls") {
    // Also where a pixel is no whole number of page units, and little more than one.
    for (const auto& [dpi, length] : {std::pair{300, 16}, {120, 40}}) {
        for (LONG at = 100; at < 105; ++at) {
            const GdiPage page(dpi);
            page.Draw({*OwnedPath::Box({0, at, 50, at + 1}), nullptr, &kOrangeBrush});
            page.Draw({*OwnedPath::Box({at, 0, at + 1, 50}), nullptr, &kOrangeBrush});
            CHECK(CountOf(page, page.Bounds(), kOrange) == 2 * length);
        }
    }
}

TEST_CASE("a raster operation follows its truth table, and one that needs a source is a plain copy") {
    for (int table = 0; table < 256; table += 5) {
        CAPTURE(table);
        const GdiPage page;
        page.Fill(kBox, kTeal);
        page.Draw({.path = *OwnedPath::Box(kBox), .brush = &kOrangeBrush, .mix = RopMix(table * 0x101)});
        const bool needsSource = (table >> 4) % 5 != 0 || (table & 15) % 5 != 0;
        COLORREF expected = 0;
        for (int bit = 0; bit < 24; ++bit) {
            expected |= (table >> ((kOrange >> bit & 1) * 4 + (kTeal >> bit & 1)) & 1) << bit;
        }
        CHECK(page.At(50, 50) == (needsSource ? kOrange : expected));
    }
}

TEST_CASE("a clip follows its own fill rule, and one without area lets nothing through") {
    const auto centreThrough = [](uint16_t flags, std::vector<KXPPoint> figure) {
        OwnedPath clip(flags);
        clip.AddFigure(figure);
        clip.AddFigure(figure);
        const GdiPage page;
        page.Draw({.path = *OwnedPath::Box(kBox), .brush = &kOrangeBrush, .clip = clip.get()});
        return page.At(50, 50);
    };
    CHECK(centreThrough(KXP_PATH_WINDING, {{0, 0}, {199, 0}, {0, 199}}) == kOrange);
    CHECK(centreThrough(0, {{0, 0}, {199, 0}, {0, 199}}) == kPaper);
    CHECK(centreThrough(KXP_PATH_WINDING, {{5, 5}}) == kPaper);
}

TEST_CASE("many small fills, apart, touching and overlapping, look as GDI fills each by itself") {
    constexpr uint32_t kSeed = 2024;
    INFO("seed " << kSeed);
    std::mt19937 random(kSeed);
    const auto between = [&](LONG low, LONG high) { return std::uniform_int_distribution<LONG>(low, high)(random); };
    constexpr KXPBrush kBrushes[] = {{KXP_BRUSH_SOLID, {kOrange}}, {KXP_BRUSH_SOLID, {kTeal}}};
    struct Fill {
        OwnedPath path;
        const KXPBrush* brush;
        bool xors;  // the pattern with the page, else copies it
    };
    std::vector<Fill> fills;
    // Four page units to a pixel: rows of shapes that stand apart, then that touch, then that overlap, in turns of
    // colour, operation and fill rule; then shapes anywhere, and squares with a hole.
    for (LONG row = 0; row < 8; ++row) {
        for (LONG x = 8; x < 740; x += 56 + row % 3 * 4 - row / 2 % 2 * 28) {
            const LONG y = 8 + row * 58, side = 48 + row % 3 * 4;
            OwnedPath path(row % 4 == 3 ? KXP_PATH_WINDING : 0);
            path.AddFigure({{x + side / 2, y}, {x + side, y + side / 2}, {x + side / 2, y + side}, {x, y + side / 2}});
            fills.push_back({std::move(path), &kBrushes[x / 200 % 2], row % 5 == 4});
        }
    }
    for (int i = 0; i < 60; ++i) {
        const LONG x = between(0, 700), y = between(480, 700), w = between(40, 100), h = between(40, 100);
        OwnedPath path;
        path.AddFigure({{x + w / 2, y}, {x + w, y + h / 2}, {x + w / 2, y + h}, {x, y + h / 2}});
        fills.push_back({std::move(path), &kBrushes[i % 2], i % 7 == 0});
    }
    for (LONG x = 20; x < 700; x += 90) {
        OwnedPath path;
        path.AddFigure({{x, 760}, {x + 80, 760}, {x + 80, 796}, {x, 796}});
        path.AddFigure({{x + 20, 770}, {x + 60, 770}, {x + 60, 786}, {x + 20, 786}});
        fills.push_back({std::move(path), &kBrushes[0], {}});
    }

    const GdiPage page(4 * kScreenDpi);
    std::vector<PathObject> objects;
    for (const Fill& fill : fills) {
        objects.push_back({.path = *fill.path, .brush = fill.brush, .mix = RopMix(fill.xors ? 0x5A5A : 0xF0F0)});
    }
    page.DrawTogether(objects);

    const Canvas bare(200, 200);
    SetGraphicsMode(bare.dc(), GM_ADVANCED);
    const XFORM quarter{.eM11 = 0.25, .eM22 = 0.25};
    SetWorldTransform(bare.dc(), &quarter);
    for (const Fill& fill : fills) {
        const UniqueBrush brush(CreateSolidBrush(fill.brush->colour));
        const ScopedSelect selected(bare.dc(), brush.get());
        SetROP2(bare.dc(), fill.xors ? R2_XORPEN : R2_COPYPEN);
        SetPolyFillMode(bare.dc(), fill.path.get()->flags & KXP_PATH_WINDING ? WINDING : ALTERNATE);
        std::vector<POINT> points;
        std::vector<INT> counts;
        for (const KXPSubPath& figure : FiguresOf(*fill.path)) {
            for (const KXPPoint point : PointsOf(figure)) {
                points.push_back({point.x, point.y});
            }
            counts.push_back(figure.pointCount);
        }
        BeginPath(bare.dc());
        PolyPolygon(bare.dc(), points.data(), counts.data(), counts.size());
        EndPath(bare.dc());
        FillPath(bare.dc());
    }
    CHECK(CountOf(page, page.Bounds(), kPaper) < 200 * 200 * 3 / 4);
    CHECK(Differences(page, bare) == 0);
}

TEST_CASE("a stretched mask lets the colour through where it is black, within the rectangle") {
    const OwnedBitmap upperHalf = BlackAndWhiteBitmap(2, 2, [](int, int y) { return y == 0; });
    const KXPMaskPos position{.flags = 0, .stretch = {{0, 0, 200, 100}, {0, 0, 2, 2}}};
    const OwnedPath box = OwnedPath::Box(kBox);
    const struct {
        const KXPMaskPos* position;
        KXPMix mix;
        RECT ink;
    } cases[] = {{&position, {}, {10, 20, 110, 50}}, {nullptr, {}, kBox}, {&position, RopMix(0xF0F0), kBox}};
    for (const auto& test : cases) {
        const GdiPage page;
        page.Draw({*box, nullptr, &kOrangeBrush, nullptr, upperHalf.get(), test.position, nullptr, test.mix});
        CHECK(page.InkBounds() == test.ink);
        CHECK(CountOf(page, test.ink, kOrange) == Width(test.ink) * Height(test.ink));
    }
}

TEST_CASE("a hairline in a reduced mask becomes paler, and neither vanishes nor thickens") {
    const OwnedBitmap hairline = BlackAndWhiteBitmap(400, 400, [](int x, int) { return x == 201; });
    const KXPMaskPos position{.flags = 0, .stretch = {{0, 0, 400, 400}, {0, 0, 400, 400}}};
    const KXPBrush black{KXP_BRUSH_SOLID, {kInk}};
    const GdiPage page(4 * kScreenDpi);
    page.Draw({*OwnedPath::Box(position.stretch.dst), nullptr, &black, nullptr, hairline.get(), &position});
    CHECK(page.InkBounds() == RECT{50, 0, 51, 100});
    CHECK(ColourDistance(page.At(50, 50), RGB(191, 191, 191)) <= 1);
}
