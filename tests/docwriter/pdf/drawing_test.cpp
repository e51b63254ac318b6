// Paths, images and masks, as Poppler shows them.
#include "tests/docwriter/pdf/sheet.h"
#include "tests/support/canvas.h"

namespace {

constexpr RECT kSquare{0, 0, 200, 200};

OwnedBitmap Plain(COLORREF colour) {
    return PaintedBitmap(20, 20, [=](int, int) { return colour; });
}

// Olive and blue above red and sand.
OwnedBitmap Quarters(int side = 20) {
    return PaintedBitmap(side, side, [half = side / 2](int x, int y) {
        return y < half ? x < half ? kOlive : kBlue : x < half ? kRed : kSand;
    });
}

// Their width is no multiple of 8.
OwnedBitmap LeftMask() {
    return BlackAndWhiteBitmap(22, 22, [](int x, int) { return x < 11; });
}

OwnedBitmap TopMask() {
    return BlackAndWhiteBitmap(22, 22, [](int, int y) { return y < 11; });
}

void FillWithRop(Sheet& sheet, const RECT& box, COLORREF colour, uint32_t rop4) {
    const KXPBrush brush{.kind = KXP_BRUSH_SOLID, .colour = colour};
    const KXPMix mix = RopMix(rop4);
    sheet.Path(*OwnedPath::Box(box), &brush, nullptr, nullptr, &mix);
}

void ImageWithRop(Sheet& sheet, const OwnedBitmap& image, const RECT& box, uint32_t rop4) {
    const KXPMix mix = RopMix(rop4);
    sheet.Image(*image, box, &mix);
}

}  // namespace

TEST_CASE("a pen has its own colour, and six units for each of its width") {
    const KXPBrush brush{.kind = KXP_BRUSH_SOLID, .colour = kSand};
    const KXPPen pen{.width = 4, .colour = kBlue};
    Sheet sheet({.width = 800, .height = 800, .dpiX = 144, .dpiY = 144});
    sheet.Path(*OwnedPath::Box({100, 100, 300, 300}), &brush, &pen);
    sheet.CheckShows({{42, 100, kWhite}, {45, 100, kBlue}, {54, 100, kBlue}, {57, 100, kSand}});
}

TEST_CASE("the thinnest pen is drawn as thin as the viewer can, any other keeps its width, and neither vanishes") {
    struct Case {
        uint16_t width;
        uint16_t dpi;
        const char* stroke;
    };
    // A step of a pen is six pixels of the page: less than a pixel of a screen at 600 dots an inch, one at 576.
    for (const auto& [width, dpi, stroke] : {Case{0, 600, "\n0 w\n"}, {1, 600, "\n0.72 w\n"}, {1, 576, "\n0.75 w\n"}}) {
        CAPTURE(width);
        CAPTURE(dpi);
        const KXPPen pen{.width = width, .colour = kBlue};
        Sheet sheet({.width = 600, .height = 600, .dpiX = dpi, .dpiY = dpi});
        sheet.Path(*OwnedPath::Box({303, 0, 303, 600}), nullptr, &pen);  // in the middle of a pixel
        const PdfJudge pdf = sheet.Judge();
        CHECK(CountOf(stroke, pdf.Source()) == 1);
        const RenderedPage page = pdf.Render(96);
        const int middle = page.Size().cx / 2;
        for (int y = 10; y < page.Size().cy - 10; ++y) {
            CHECK(std::min(ColourDistance(page.At(middle - 1, y), kBlue), ColourDistance(page.At(middle, y), kBlue)) <
                  64);
        }
    }
}

TEST_CASE("paths that are empty or vast spoil nothing") {
    OwnedPath withoutPoints;
    withoutPoints.AddFigure({});
    const OwnedPath everything = OwnedPath::Box({-1'000'000, -1'000'000, 1'000'000, 1'000'000});
    Sheet sheet;
    sheet.Fill(*everything, kSand, everything.get());
    sheet.Fill(*withoutPoints, kRed);
    sheet.Fill(*everything, kRed, withoutPoints.get());
    sheet.Box({100, 100, 50, 50}, kBlue);
    sheet.CheckShows({{2, 2, kSand}, {398, 398, kSand}, {75, 75, kBlue}});
}

// Where the cells of a pattern lie is judged with the other outputs, in the printing tests.
TEST_CASE("a pattern is cut by the clip and lies under the pen, however far its path reaches") {
    const auto stripes = BlackAndWhiteBitmap(20, 3, [](int x, int) { return x < 10; });
    const KXPBrush brush{.kind = KXP_BRUSH_PATTERN, .pattern = stripes.get()};
    const KXPPen pen{.width = 1, .colour = kRed};
    Sheet sheet;
    sheet.Box({0, 0, 400, 400}, kSand);
    sheet.Path(*OwnedPath::Box({10, 10, 380, 1'000'000}), &brush, &pen, OwnedPath::Box({0, 0, 400, 300}).get());
    sheet.CheckShows({{345, 290, kBlack}, {355, 290, kWhite}, {355, 310, kSand}, {390, 50, kSand}, {100, 10, kRed}});
}

TEST_CASE("images of every depth keep their colours and their row order") {
    const struct {
        int depth;
        uint8_t flags;
        ByteBuffer pixel;
        COLORREF colour;
    } cases[] = {
        {1, 0, {0xFF}, kOlive},
        {4, KXP_BMP_TOPDOWN, {0x11}, kOlive},
        {8, 0, {1}, kOlive},
        {16, KXP_BMP_565, {0x00, 0xF8}, RGB(248, 0, 0)},
        {16, KXP_BMP_TOPDOWN, {0xE0, 0x03}, RGB(0, 248, 0)},
        {32, 0, {40, 140, 120, 7}, kOlive},
    };
    for (const auto& [depth, flags, pixel, colour] : cases) {
        CAPTURE(depth);
        OwnedBitmap image(13, 4, depth, flags, std::array{kBlack, kOlive});
        for (size_t i = 0; i < image.Row(0).size(); ++i) {
            image.Row(0)[i] = image.Row(1)[i] = pixel[i % pixel.size()];
        }
        Sheet sheet;
        sheet.Image(*image, kSquare);
        sheet.CheckShows({{190, 20, colour}, {190, 180, kBlack}});
    }
}

TEST_CASE("the source rectangle fills the destination") {
    Sheet sheet;
    CHECK(sheet.TryImage(*Quarters(), {{0, 0, 100, 100}, {10, 0, 20, 20}}) == WRT_OK);
    CHECK(sheet.TryImage(*Quarters(), {{300, 0, 200, 100}, {0, 0, 20, 20}}) == WRT_OK);
    sheet.CheckShows({{50, 20, kBlue}, {50, 80, kSand}, {110, 20, kWhite}, {220, 20, kBlue}, {280, 80, kRed}});
}

TEST_CASE("a few pixels of a long picture can fill the page") {
    const auto strip = PaintedBitmap(1000, 2, [](int x, int) { return x >= 900 && x < 904 ? kBlue : kRed; });
    Sheet sheet;
    CHECK(sheet.TryImage(*strip, {{0, 0, 400, 20}, {900, 0, 908, 2}}) == WRT_OK);
    sheet.CheckShows({{100, 10, kBlue}, {300, 10, kRed}});
}

TEST_CASE("each use of a picture shows its own mask") {
    OwnedBitmap zeroIsBlack(22, 22, 1, KXP_BMP_TOPDOWN, std::array{kBlack, kWhite});
    std::ranges::fill(zeroIsBlack.Pixels().first(zeroIsBlack->dataSize / 2), 0xFF);
    Sheet sheet;
    sheet.Image(*Plain(kOlive), {0, 0, 100, 100}, nullptr, nullptr, LeftMask().get());
    sheet.Image(*Plain(kOlive), {100, 0, 200, 100});
    sheet.Image(*Plain(kOlive), {200, 0, 300, 100}, nullptr, nullptr, zeroIsBlack.get());
    sheet.CheckShows({{20, 90, kOlive}, {80, 90, kWhite}, {180, 20, kOlive}, {220, 20, kWhite}, {280, 90, kOlive}});
}

TEST_CASE("bands become one picture that leaves its gaps open") {
    Sheet sheet;
    sheet.Box(kSquare, kSand);
    sheet.Bands(*Plain(kBlue), {0, 0}, 2);
    sheet.Bands(*Plain(kOlive), {0, 80}, 2);
    sheet.Box({20, 0, 40, 200}, kRed);
    SUBCASE("pixels") {
        sheet.CheckShows({{10, 20, kBlue}, {10, 60, kSand}, {10, 100, kOlive}, {30, 20, kRed}});
    }
    SUBCASE("objects") {
        CHECK(CountOf(" Do\n", sheet.Judge().Source()) == 1);
    }
}

TEST_CASE("a request that cannot be stored is refused, and the page goes on") {
    const OwnedBitmap image = Plain(kRed);
    const KXPBltPos whole{kSquare, {0, 0, 20, 20}};
    KXPBitmap twoBits = *image;
    twoBits.bitsPerPixel = 2;
    KXPBitmap cutShort = *image;
    cutShort.dataSize /= 2;
    const KXPMix sourceErase = RopMix(0x4444);
    const KXPBrush noPattern{.kind = KXP_BRUSH_PATTERN, .pattern = nullptr};

    Sheet sheet;
    CHECK(sheet.TryImage(twoBits, whole) == WRT_NOTHING);
    CHECK(sheet.TryImage(cutShort, whole) == WRT_NOTHING);
    CHECK(sheet.TryImage(*image, {kSquare, {}}) == WRT_UNSUPPORTED);
    CHECK(sheet.TryImage(*image, whole, nullptr, image.get()) == WRT_UNSUPPORTED);
    CHECK(sheet.TryImage(*image, whole, &sourceErase) == WRT_UNSUPPORTED);
    CHECK_THROWS(sheet.Path(*OwnedPath::Box(kSquare), &noPattern));
    sheet.Box({200, 0, 300, 100}, kBlue);
    sheet.CheckShows({{50, 50, kWhite}, {250, 50, kBlue}});
}

TEST_CASE("XOR, AND, XOR draws through the mask") {
    bool inkIsImage = false;
    SUBCASE("a fill") {}
    SUBCASE("an image") {
        inkIsImage = true;
    }
    // Each shows the top left quarter and hides the bottom right one.
    const std::function<void(Sheet&)> maskSteps[] = {
        [](Sheet& sheet) {
            FillWithRop(sheet, {0, 0, 100, 100}, kBlack, KXP_ROP_MASKPAT);
        },
        [](Sheet& sheet) { ImageWithRop(sheet, LeftMask(), kSquare, KXP_ROP_SRCAND); },
        [](Sheet& sheet) { ImageWithRop(sheet, ConvertTo24(*TopMask()), kSquare, KXP_ROP_SRCAND); },
        [](Sheet& sheet) {
            const KXPMix mix = RopMix(KXP_ROP_SRCAND);
            sheet.TryImage(*LeftMask(), {{0, 0, 100, 100}, {0, 0, 11, 22}}, &mix);
        },
        [](Sheet& sheet) {
            for (int y = 90; y >= 0; y -= 10) {
                ImageWithRop(sheet, LeftMask(), {0, y, 200, y + 10}, KXP_ROP_SRCAND);
            }
        },
    };
    for (size_t index = 0; index < std::size(maskSteps); ++index) {
        CAPTURE(index);
        Sheet sheet;
        const auto drawInk = [&] {
            inkIsImage ? ImageWithRop(sheet, Plain(kOlive), kSquare, KXP_ROP_SRCINVERT)
                       : FillWithRop(sheet, kSquare, kOlive, KXP_ROP_PATINVERT);
        };
        sheet.Box({0, 0, 400, 400}, kSand);
        drawInk();
        maskSteps[index](sheet);
        drawInk();
        sheet.CheckShows({{20, 5, kOlive}, {80, 85, kOlive}, {150, 150, kSand}, {250, 50, kSand}});
    }
}

TEST_CASE("a pattern can be the mask of a fill") {
    const auto stripes = BlackAndWhiteBitmap(20, 20, [](int x, int) { return x < 10; });
    const KXPBrush brush{.kind = KXP_BRUSH_PATTERN, .pattern = stripes.get()};
    const KXPMix mix = RopMix(KXP_ROP_MASKPAT);
    Sheet sheet;
    sheet.Box(kSquare, kSand);
    FillWithRop(sheet, kSquare, kOlive, KXP_ROP_PATINVERT);
    sheet.Path(*OwnedPath::Box({0, 0, 200, 100}), &brush, nullptr, nullptr, &mix);
    FillWithRop(sheet, kSquare, kOlive, KXP_ROP_PATINVERT);
    sheet.CheckShows({{185, 50, kOlive}, {195, 50, kSand}, {185, 150, kSand}});
}

TEST_CASE("steps that complete no merge show what they would on the screen") {
    Sheet sheet;
    SUBCASE("an XOR at the end of the page") {
        FillWithRop(sheet, kSquare, kRed, KXP_ROP_PATINVERT);
        sheet.CheckShows({{50, 50, kCyan}, {250, 50, kWhite}});
    }
    SUBCASE("an XOR stays under what is drawn later") {
        ImageWithRop(sheet, Plain(kRed), kSquare, KXP_ROP_SRCINVERT);
        sheet.Box({0, 0, 100, 100}, kOlive);
        sheet.CheckShows({{50, 50, kOlive}, {150, 50, kCyan}});
    }
    SUBCASE("equal XORs cancel, and different ones do not") {
        ImageWithRop(sheet, Plain(kOlive), kSquare, KXP_ROP_SRCINVERT);
        ImageWithRop(sheet, Plain(kOlive), kSquare, KXP_ROP_SRCINVERT);
        FillWithRop(sheet, {200, 0, 300, 100}, kRed, KXP_ROP_PATINVERT);
        FillWithRop(sheet, {300, 0, 400, 100}, kRed, KXP_ROP_PATINVERT);
        sheet.CheckShows({{50, 50, kWhite}, {250, 50, kCyan}, {350, 50, kCyan}});
    }
    SUBCASE("an XOR and a mask") {
        FillWithRop(sheet, kSquare, kRed, KXP_ROP_PATINVERT);
        ImageWithRop(sheet, LeftMask(), kSquare, KXP_ROP_SRCAND);
        sheet.CheckShows({{50, 50, kBlack}, {150, 50, kCyan}});
    }
    SUBCASE("a lone mask, and a picture that is ORed into it") {
        sheet.Box(kSquare, kSand);
        ImageWithRop(sheet, LeftMask(), kSquare, KXP_ROP_SRCAND);
        ImageWithRop(sheet, PaintedBitmap(20, 20, [](int x, int) { return x < 10 ? kOlive : kBlack; }),
                     {0, 0, 200, 100}, 0xEEEE);
        sheet.CheckShows({{50, 50, kOlive}, {50, 150, kBlack}, {150, 50, kSand}, {150, 150, kSand}});
    }
    SUBCASE("two icons, each a mask and a picture that is XORed into it") {
        for (const int x : {0, 200}) {
            ImageWithRop(sheet, LeftMask(), {x, 0, x + 200, 200}, KXP_ROP_SRCAND);
            ImageWithRop(sheet, Plain(kOlive), {x, 0, x + 100, 200}, KXP_ROP_SRCINVERT);
        }
        sheet.CheckShows({{50, 50, kOlive}, {150, 50, kWhite}, {250, 50, kOlive}});
    }
    SUBCASE("inverting the page or the source") {
        sheet.Box(kSquare, kRed);
        FillWithRop(sheet, {0, 0, 100, 100}, kOlive, 0x5555);
        ImageWithRop(sheet, Plain(kRed), {200, 0, 300, 100}, 0x3333);
        sheet.CheckShows({{50, 50, kCyan}, {150, 50, kRed}, {250, 50, kCyan}});
    }
}
