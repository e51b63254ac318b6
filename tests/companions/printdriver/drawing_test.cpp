// Every kind of drawing, printed to both formats and seen through Poppler and both raster plug-ins.
#include <algorithm>
#include <bit>
#include <cmath>
#include <ranges>

#include "tests/companions/printdriver/test_page.h"
#include "tests/support/opened_document.h"
#include "tests/support/pdf_judge.h"
#include "tests/support/printer_data.h"
#include "tests/support/test.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0), kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255);
constexpr int kColourTolerance = 40;

struct Probe {
    int x;
    int y;
    COLORREF colour;
};

struct Scene {
    std::string name;
    void (*draw)(HDC);
    // For what not every system's GDI plays right. Without them, GDI's own playback is the judge.
    std::vector<Probe> probes = {};
};

void UseBrush(HDC dc, COLORREF colour) {
    UseObject(dc, CreateSolidBrush(colour));
    SelectObject(dc, GetStockObject(NULL_PEN));
}

void Box(HDC dc, const RECT& box, COLORREF colour) {
    UseBrush(dc, colour);
    PatBlt(dc, box.left, box.top, Width(box), Height(box), PATCOPY);
}

// The first object of its page.
void UseGeometricPen(HDC dc, DWORD style, DWORD width) {
    constexpr DWORD kIndex = 1;
    UseObject(dc, CreatePen(PS_SOLID, 1, kRed));
    AddRecord(dc, EMR_EXTCREATEPEN, {kIndex, 0, 0, 0, 0, PS_GEOMETRIC | style, width, BS_SOLID, kBlue, 0, 0});
    AddRecord(dc, EMR_SELECTOBJECT, {kIndex});
}

template <DWORD kStyle>
void DrawCorner(HDC dc) {
    UseGeometricPen(dc, kStyle, 30);
    const POINT corner[] = {{30, 160}, {80, 60}, {130, 160}};
    Polyline(dc, corner, 3);
}

template <DWORD kStyle>
void DrawDashes(HDC dc) {
    UseGeometricPen(dc, kStyle, 12);
    const POINT line[] = {{10, 20}, {178, 20}, {178, 180}};
    Polyline(dc, line, 3);
}

void DrawStar(HDC dc, int x, int y) {
    const POINT star[] = {{x, y - 45}, {x + 30, y + 45}, {x - 48, y - 12}, {x + 48, y - 12}, {x - 30, y + 45}};
    Polygon(dc, star, 5);
}

void TurnBy45(HDC dc, FLOAT x, FLOAT y) {
    const FLOAT side = std::sqrt(0.5f);
    const XFORM turn{side, side, -side, side, x, y};
    SetGraphicsMode(dc, GM_ADVANCED);
    SetWorldTransform(dc, &turn);
}

// 32 pixels square, in quarters: red and blue above, black and white below, as far as the depth has them.
class Quarters {
public:
    explicit Quarters(WORD depth = 24) : bitmap_(Create(depth)), dc_(bitmap_.get()) {
        const COLORREF colours[] = {kRed, kBlue, kBlack, kWhite};
        for (int i = 0; i < 32 * 32; ++i) {
            SetPixel(dc_, i % 32, i / 32, colours[i / 512 * 2 + i % 32 / 16]);
        }
    }

    operator HDC() const { return dc_; }

private:
    static UniqueBitmap Create(WORD depth) {
        const struct {
            BITMAPINFOHEADER header;
            RGBQUAD colours[256];
        } info{{sizeof info.header, 32, 32, 1, depth}, {{0, 0, 0}, {255, 255, 255}, {0, 0, 255}, {255, 0, 0}}};
        void* bits;
        return UniqueBitmap(
            CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(&info), 0, &bits, nullptr, 0));
    }

    UniqueBitmap bitmap_;
    BitmapDC dc_;
};

// 32 pixels square, set in its left half.
UniqueBitmap LeftHalfMask() {
    const std::vector<uint32_t> rows(32, 0x0000FFFF);
    return UniqueBitmap(CreateBitmap(32, 32, 1, 1, rows.data()));
}

constexpr COLORREF kGround = RGB(0, 200, 0);

void LayGround(HDC dc) {
    Box(dc, {0, 0, kPageSide, kPageSide}, kGround);
}

const std::vector<Scene> kScenes = {
    {"round ends and joins", DrawCorner<PS_ENDCAP_ROUND | PS_JOIN_ROUND>},
    {"square ends, bevels", DrawCorner<PS_ENDCAP_SQUARE | PS_JOIN_BEVEL>},
    {"flat ends, miters", DrawCorner<PS_ENDCAP_FLAT | PS_JOIN_MITER>},
    {"dashes",
     DrawDashes<PS_DASHDOT | PS_ENDCAP_FLAT>,
     {{13, 20, kBlue}, {43, 20, kBlue}, {52, 20, kWhite}, {64, 20, kBlue}, {76, 20, kWhite}, {178, 38, kWhite}}},
    {"round dots",
     DrawDashes<PS_DOT | PS_ENDCAP_ROUND>,
     {{10, 20, kBlue}, {22, 20, kWhite}, {34, 20, kBlue}, {130, 20, kBlue}, {135, 25, kWhite}}},
    {"a pen inside its frame",
     [](HDC dc) {
         UseObject(dc, CreatePen(PS_INSIDEFRAME, 24, kBlue));
         Ellipse(dc, 30, 50, 170, 150);
     }},
    {"a widened path",
     [](HDC dc) {
         BeginPath(dc);
         DrawCorner<PS_ENDCAP_FLAT | PS_JOIN_BEVEL>(dc);
         EndPath(dc);
         WidenPath(dc);
         UseBrush(dc, kRed);
         SetPolyFillMode(dc, WINDING);
         FillPath(dc);
     }},
    {"curves, open and closed",
     [](HDC dc) {
         UseBrush(dc, kRed);
         UseObject(dc, CreatePen(PS_SOLID, 10, kBlue));
         Pie(dc, 10, 10, 90, 90, 90, 50, 50, 90);
         Arc(dc, 105, 10, 185, 90, 185, 50, 105, 50);
         RoundRect(dc, 10, 105, 90, 185, 40, 40);
         const POINT curve[] = {{130, 60}, {160, 230}, {185, 110}};
         MoveToEx(dc, 105, 180, nullptr);
         PolyBezierTo(dc, curve, 3);
         LineTo(dc, 150, 80);
     }},
    {"fill rules, and figures that leave the page",
     [](HDC dc) {
         UseBrush(dc, kRed);
         DrawStar(dc, 5, 50);
         DrawStar(dc, 120, 10);
         SetPolyFillMode(dc, WINDING);
         DrawStar(dc, 120, 120);
         Ellipse(dc, -60, 110, 60, 230);
     }},
    {"a figure of more points than a document's can have",
     [](HDC dc) {
         std::vector<POINT> zigzag;
         for (int i = 0; i < 35'000; ++i) {
             zigzag.insert(zigzag.end(), {{20 + i / 250, 20}, {20 + i / 250, 21}});
         }
         zigzag.insert(zigzag.end(), {{160, 160}, {90, 80}, {20, 160}});
         UseBrush(dc, kRed);
         Polygon(dc, zigzag.data(), zigzag.size());
     }},
    {"a mapping mode, and clips that come and go",
     [](HDC dc) {
         SaveDC(dc);
         BeginPath(dc);
         Ellipse(dc, 10, 10, 120, 120);
         EndPath(dc);
         SelectClipPath(dc, RGN_AND);
         IntersectClipRect(dc, 0, 0, 100, 192);
         Box(dc, {0, 0, 192, 60}, kRed);
         ExcludeClipRect(dc, 50, 70, 80, 100);
         OffsetClipRgn(dc, 0, 30);
         Box(dc, {0, 60, 192, 192}, kBlue);
         RestoreDC(dc, -1);
         SetMapMode(dc, MM_ANISOTROPIC);
         SetWindowExtEx(dc, 400, -400, nullptr);
         SetViewportExtEx(dc, 192, 192, nullptr);
         UseBrush(dc, kBlack);
         Ellipse(dc, 280, -100, 380, -380);
     }},
    {"regions",
     [](HDC dc) {
         const UniqueRegion region(CreateEllipticRgn(10, 10, 150, 150));
         const UniqueBrush red(CreateSolidBrush(kRed)), blue(CreateSolidBrush(kBlue));
         FillRgn(dc, region.get(), red.get());
         FrameRgn(dc, region.get(), blue.get(), 12, 12);
         OffsetRgn(region.get(), 60, 60);
         InvertRgn(dc, region.get());
     }},
    {"a turned world",
     [](HDC dc) {
         TurnBy45(dc, 96, 10);
         IntersectClipRect(dc, 0, 0, 100, 200);
         UseBrush(dc, kRed);
         Rectangle(dc, 0, 0, 200, 50);
     },
     {{96, 20, kRed}, {150, 85, kRed}, {70, 45, kRed}, {130, 25, kWhite}, {70, 80, kWhite}, {170, 115, kWhite}}},
    {"a hatch",
     [](HDC dc) {
         LayGround(dc);
         UseObject(dc, CreateHatchBrush(HS_HORIZONTAL, kBlue));
         Ellipse(dc, 10, 10, 180, 180);
     },
     {{96, 96, kBlue}, {96, 100, kGround}, {14, 24, kGround}}},
    {"bitmaps of every depth, cropped and mirrored",
     [](HDC dc) {
         int place = 0;
         for (const WORD depth : {1, 4, 8, 16, 24, 32}) {
             StretchBlt(dc, place % 3 * 64, place / 3 * 64, 60, 60, Quarters(depth), 0, 0, 32, 32, SRCCOPY);
             ++place;
         }
         StretchBlt(dc, 0, 128, 60, 60, Quarters(), 8, 8, 24, 24, SRCCOPY);
         StretchBlt(dc, 124, 128, -60, 60, Quarters(4), 0, 0, 32, 32, SRCCOPY);
         const struct {
             BITMAPINFOHEADER header;
             RGBQUAD colours[2];
         } info{{sizeof info.header, 32, 2, 1, 8, BI_RLE8, 12, 0, 0, 2}, {{255, 0, 0}, {0, 0, 255}}};
         const BYTE runs[] = {32, 0, 0, 0, 16, 1, 16, 0, 0, 0, 0, 1};
         StretchDIBits(dc, 128, 128, 60, 60, 0, 1, 32, 1, runs, reinterpret_cast<const BITMAPINFO*>(&info), 0, SRCCOPY);
     }},
    {"a colour key, a mask, a parallelogram",
     [](HDC dc) {
         LayGround(dc);
         TransparentBlt(dc, 0, 0, 64, 64, Quarters(), 0, 0, 32, 32, kRed);
         MaskBlt(dc, 100, 0, 32, 32, Quarters(), 0, 0, LeftHalfMask().get(), 0, 0, MAKEROP4(SRCCOPY, 0xAA0029));
         const POINT corners[] = {{96, 80}, {146, 130}, {46, 130}};
         PlgBlt(dc, corners, Quarters(), 0, 0, 32, 32, nullptr, 0, 0);
     },
     {{16, 16, kGround},
      {48, 16, kBlue},
      {48, 48, kWhite},
      {108, 8, kRed},
      {124, 8, kGround},
      {96, 105, kRed},
      {121, 130, kBlue},
      {71, 130, kBlack},
      {60, 95, kGround}}},
    {"what mixes with the page below",
     [](HDC dc) {
         Box(dc, {0, 20, 192, 170}, kGround);
         AlphaBlend(dc, 0, 0, 90, 90, Quarters(32), 0, 0, 32, 32, {AC_SRC_OVER, 0, 128, 0});
         const UniqueBitmap mask = LeftHalfMask();
         StretchBlt(dc, 100, 0, 90, 90, Quarters(), 0, 0, 32, 32, SRCINVERT);
         StretchBlt(dc, 100, 0, 90, 90, BitmapDC(mask.get()), 0, 0, 32, 32, SRCAND);
         StretchBlt(dc, 100, 0, 90, 90, Quarters(), 0, 0, 32, 32, SRCINVERT);
         UseBrush(dc, kWhite);
         SetROP2(dc, R2_XORPEN);
         Ellipse(dc, 20, 100, 110, 190);
         Box(dc, {60, 120, 180, 140}, kBlue);
     }},
    {"a brush through a mask that has no colour table, and a blend over a colour key",
     [](HDC dc) {
         constexpr DWORD kOne = std::bit_cast<DWORD>(1.0f), kHeaderAt = sizeof(EMRMASKBLT), kIndices = 2;
         std::vector<DWORD> fields{0, 0, 32, 32, 0, 0, 32, 32, MAKEROP4(PATCOPY, 0xAA0029), 0, 0, kOne, 0, 0, kOne};
         fields.resize((offsetof(EMRMASKBLT, iUsageMask) - sizeof(EMR)) / sizeof(DWORD));
         fields.insert(fields.end(), {kIndices, kHeaderAt, 40, kHeaderAt + 40, 128});
         fields.insert(fields.end(), {40, 32, 32, MAKELONG(1, 1), BI_RGB, 0, 0, 0, 0, 0});
         fields.insert(fields.end(), 32, 0x0000FFFF);
         UseBrush(dc, kRed);
         AddRecord(dc, EMR_MASKBLT, fields);
         TransparentBlt(dc, 64, 64, 64, 64, Quarters(), 0, 0, 32, 32, kRed);
         AlphaBlend(dc, 64, 64, 64, 64, Quarters(32), 0, 0, 8, 8, {AC_SRC_OVER, 0, 128, 0});
     },
     {{8, 16, kRed}, {24, 16, kWhite}, {80, 80, RGB(255, 128, 128)}, {112, 80, RGB(128, 0, 128)}}},
    {"gradients",
     [](HDC dc) {
         TRIVERTEX vertices[] = {{0, 0, 0xFF00}, {192, 90, 0, 0, 0xFF00}, {0, 192, 0, 0xFF00}, {192, 192}};
         ULONG corners[] = {0, 1, 2, 3};
         GradientFill(dc, vertices, 4, corners, 1, GRADIENT_FILL_RECT_H);
         GradientFill(dc, vertices, 4, corners + 1, 1, GRADIENT_FILL_TRIANGLE);
     }},
    {"text: bold, aligned, turned, on a ground",
     [](HDC dc) {
         UseFont(dc, L"Liberation Sans", 90, FW_BOLD);
         SetTextAlign(dc, TA_RIGHT | TA_BOTTOM);
         SetBkMode(dc, OPAQUE);
         SetBkColor(dc, kGround);
         Write(dc, 185, 105, L"F\u00C9");
         UseFont(dc, L"Liberation Sans", 90, FW_BOLD, 90);
         SetBkMode(dc, TRANSPARENT);
         SetTextAlign(dc, TA_BASELINE);
         SetTextColor(dc, kRed);
         Write(dc, 90, 185, L"L");
     }},
};

// The pixels that no edge comes near, where every renderer must agree.
std::vector<Probe> ProbesFromPlayback(const std::wstring& page) {
    const Canvas played(kPageSide, kPageSide);
    const RECT bounds = played.Bounds();
    const Unique<HENHMETAFILE, DeleteEnhMetaFile> metafile(GetEnhMetaFileW(page.c_str()));
    PlayEnhMetaFile(played.dc(), metafile.get(), &bounds);
    constexpr int kReach = 3;
    std::vector<Probe> probes;
    for (int y = kReach; y < kPageSide - kReach; y += kReach) {
        for (int x = kReach; x < kPageSide - kReach; x += kReach) {
            const COLORREF colour = played.At(x, y);
            const auto isAlike = [&](int neighbour) {
                const COLORREF other = played.At(x + (neighbour % 3 - 1) * kReach, y + (neighbour / 3 - 1) * kReach);
                return ColourDistance(colour, other) < kColourTolerance / 2;
            };
            if (std::ranges::all_of(std::views::iota(0, 9), isAlike)) probes.push_back({x, y, colour});
        }
    }
    REQUIRE(std::ranges::count_if(probes, [](const Probe& probe) { return probe.colour != kWhite; }) > 100);
    return probes;
}

std::string MissesOf(const auto& picture, const std::vector<Probe>& probes) {
    std::string misses;
    for (const auto [x, y, colour] : probes) {
        if (ColourDistance(picture.At(x, y), colour) > kColourTolerance && misses.size() < 200) {
            misses += " " + std::to_string(x) + "," + std::to_string(y);
        }
    }
    return misses;
}

std::wstring PageOf(size_t scene) {
    return L"scene-" + std::to_wstring(scene) + L".emf";
}

}  // namespace

TEST_CASE("pages look as they were drawn") {
    ClearPrinterData();
    SetPrinterNumber(printer_data::kResolution, 288);  // so that a pixel of the page is a whole number of units
    std::wstring pages;
    for (size_t i = 0; i < kScenes.size(); ++i) {
        SavePage(PageOf(i), kScenes[i].draw);
        pages += L" " + PageOf(i);
    }
    PrintAs(L"scenes.pdf", pages);
    PrintAs(L"scenes.ovdf", pages);

    const PdfJudge pdf(L"scenes.pdf");
    for (size_t i = 0; i < kScenes.size(); ++i) {
        CAPTURE(kScenes[i].name);
        const auto probes = kScenes[i].probes.empty() ? ProbesFromPlayback(PageOf(i)) : kScenes[i].probes;
        CHECK(MissesOf(pdf.Render(96, i + 1), probes) == "");
        for (const int quality : {kGdiQuality, kVectorQuality}) {
            CAPTURE(quality);
            const Canvas canvas(kPageSide, kPageSide);
            REQUIRE(OpenedDocument("scenes.ovdf", quality).Draw(canvas, i) == VR_OK);
            CHECK(MissesOf(canvas, probes) == "");
        }
    }
}

TEST_CASE("thin lines do not fall between the pixels of a small page") {
    ClearPrinterData();
    constexpr int kLines = 12;
    SavePage(L"thin.emf", [](HDC dc) {
        for (int i = 0; i < kLines; i += 2) {
            MoveToEx(dc, -20, 10 + i * 13, nullptr);
            LineTo(dc, 180, 10 + i * 13);
            PatBlt(dc, 10, 23 + i * 13, 170, 1, BLACKNESS);
        }
    });
    PrintAs(L"thin.ovdf", L"thin.emf");
    const Canvas canvas(kPageSide, kPageSide);
    OpenedDocument("thin.ovdf", kGdiQuality).Draw(canvas, 0, 40);
    int lines = 0;
    for (int y = 1; y < kPageSide; ++y) {
        lines += canvas.At(30, y) != kWhite && canvas.At(30, y - 1) == kWhite;
    }
    CHECK(lines == kLines);
}

// GdiRaster fills characters whose em is more than a thousand pixels of the device as outlines, and GDI may trace the
// path of an upright character of a vertical face elsewhere than it draws the character.
TEST_CASE("vertical text as large as outlines stands where GDI draws it, in both plug-ins") {
    ClearPrinterData();
    SetPrinterNumber(printer_data::kResolution, 600);
    SavePage(L"large_vertical.emf", [](HDC dc) {
        UseFont(dc, L"@WenQuanYi Micro Hei", 80, FW_NORMAL, 270);
        Write(dc, 150, -40, L"\u4E2D\u6587");
    });
    PrintAs(L"large_vertical.ovdf", L"large_vertical.emf");
    // The em is 80 pixels at 100 %, and 1,120 at 1,400 %.
    for (const int zoom : {100, 1400}) {
        CAPTURE(zoom);
        const int side = kPageSide * zoom / 100;
        const Canvas played(side, side), gdi(side, side), vector(side, side);
        const RECT bounds = played.Bounds();
        const Unique<HENHMETAFILE, DeleteEnhMetaFile> metafile(GetEnhMetaFileW(L"large_vertical.emf"));
        PlayEnhMetaFile(played.dc(), metafile.get(), &bounds);
        REQUIRE(OpenedDocument("large_vertical.ovdf", kGdiQuality).Draw(gdi, 0, zoom) == VR_OK);
        REQUIRE(OpenedDocument("large_vertical.ovdf", kVectorQuality).Draw(vector, 0, zoom) == VR_OK);
        const RECT expected = played.InkBounds();
        CAPTURE(expected);
        CHECK(Height(expected) > side / 2);
        for (const auto& [name, seen] : {std::pair{"gdi", gdi.InkBounds()}, {"vector", vector.InkBounds()}}) {
            CAPTURE(std::string(name));
            CAPTURE(seen);
            CHECK(std::max({std::abs(expected.left - seen.left), std::abs(expected.top - seen.top),
                            std::abs(expected.right - seen.right), std::abs(expected.bottom - seen.bottom)}) <= 3);
        }
    }
}
