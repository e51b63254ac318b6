#include <atomic>
#include <cstdio>

#include "bench/bench.h"
#include "platform/win/thread.h"
#include "tests/support/opened_document.h"
#include "tests/support/print_job.h"
#include "tests/support/sample_pages.h"
#include "tests/support/tangle.h"

namespace {

constexpr int kRounds = 50;

int Pixels(int pageUnits) {
    return MulDiv(pageUnits, kScreenDpi, kA4Page.dpiX);
}

// A run with all worked out beforehand, so that only GDI's own time counts.
struct BareLine {
    explicit BareLine(const KXPText& run) : text(run.text), x(Pixels(run.x)), y(Pixels(run.y)), advances(text.size()) {
        for (int i = 1, pen = 0; i < std::ssize(text); pen += run.steps[i++].dx) {
            advances[i - 1] = Pixels(pen + run.steps[i].dx) - Pixels(pen);
        }
    }

    void Draw(HDC dc, bool placed) const {
        ExtTextOutW(dc, x, y, 0, nullptr, text.data(), text.size(), placed ? advances.data() : nullptr);
    }

    void DrawCharacters(HDC dc) const {
        for (int i = 0, pen = x; i < std::ssize(text); pen += advances[i++]) {
            TextOutW(dc, pen, y, &text[i], 1);
        }
    }

    std::wstring text;
    int x;
    int y;
    std::vector<int> advances;
};

constexpr uint32_t kTangleSeed = 8000;
// The tangle's page is then 800 pixels square.
constexpr int kTangleZoom = 400;
constexpr int kTangleSide = 800;
// How much of a whole render goes by before the next one is asked to stop.
constexpr double kStopAfterPart = 1.0 / 3;

double Now() {
    LARGE_INTEGER count, frequency;
    QueryPerformanceCounter(&count);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(count.QuadPart) / frequency.QuadPart;
}

void BenchTangle() {
    std::printf("    the tangle's seed: %u\n", kTangleSeed);
    PrintTangleDocument(L"tangle.ovdf", kTangleSeed);
    const OpenedDocument gdi("tangle.ovdf", kGdiQuality);
    const OpenedDocument vector("tangle.ovdf", kVectorQuality);
    const Canvas byGdi(kTangleSide, kTangleSide);
    const Canvas byVector(kTangleSide, kTangleSide);
    const auto drawByGdi = [&] { gdi.Draw(byGdi, 0, kTangleZoom); };
    const auto drawByVector = [&] { vector.Draw(byVector, 0, kTangleZoom); };
    drawByGdi();
    drawByVector();
    const int black = CountOf(byGdi, byGdi.Bounds(), RGB(0, 0, 0));
    const int differing = Differences(byGdi, byVector);
    std::printf("    pixels that GdiRaster paints black: %d; pixels in which VectorRaster differs: %d\n", black,
                differing);
    Require(black > kTangleSide * kTangleSide / 4, "GdiRaster paints the tangle");
    Require(differing == 0, "both plug-ins paint the tangle's pixels alike");
    ReportRatio("VectorRaster / GdiRaster: a tangle of 8,000 points clipped by itself", drawByVector, drawByGdi, 1, 5);

    for (const auto& [name, quality] : {std::pair("GdiRaster", kGdiQuality), {"VectorRaster", kVectorQuality}}) {
        const OpenedDocument doc("tangle.ovdf", quality);
        const Canvas canvas(kTangleSide, kTangleSide);
        const double whole = Seconds([&] { doc.Draw(canvas, 0, kTangleZoom); });
        std::atomic<bool> stop = false;
        double asked = 0, returned = 0;
        {
            const Thread render([&] {
                const ViewRenderParams params{
                    0, canvas.dc(), [](void* stop) WINAPI { return +static_cast<std::atomic<bool>*>(stop)->load(); },
                    &stop};
                Engine().ViewPageRender(doc.handle(), 0, kTangleZoom, &params);
                returned = Now();
            });
            Sleep(static_cast<DWORD>(whole * kStopAfterPart * 1000));
            asked = Now();
            stop = true;
        }
        Require(returned > asked, "the render is still going when it is asked to stop");
        char what[100];
        std::snprintf(what, sizeof what, "%s: from a request to stop to the render's return, in the tangle", name);
        Report(what, (returned - asked) * 1000, 300, "ms");
        std::printf("    the whole render takes %.0f ms\n", whole * 1000);
    }
}

// Squares within the tangle's box, each within the tangle as its clip.
constexpr int kSharingSide = 10;

void BenchSharedClip() {
    const OwnedPath tangle = Tangle(8'000, {80, 80, 720, 720}, kTangleSeed);
    PrintJob job(L"shared_clip.ovdf");
    job.NewPage(kTanglePage);
    job.Fill(*OwnedPath::Box({80, 80, 720, 720}), RGB(0, 0, 0), tangle.get());
    job.NewPage(kTanglePage);
    for (int row = 0; row < kSharingSide; ++row) {
        for (int column = 0; column < kSharingSide; ++column) {
            const LONG x = 80 + column * 64, y = 80 + row * 64;
            job.Fill(*OwnedPath::Box({x, y, x + 60, y + 60}), RGB(0, 0, 0), tangle.get());
        }
    }
    job.Finish();
    for (const auto& [name, quality] : {std::pair("GdiRaster", kGdiQuality), {"VectorRaster", kVectorQuality}}) {
        const OpenedDocument doc("shared_clip.ovdf", quality);
        const Canvas canvas(kTangleSide, kTangleSide);
        const auto drawOne = [&] { doc.Draw(canvas, 0, kTangleZoom); };
        const auto drawMany = [&] { doc.Draw(canvas, 1, kTangleZoom); };
        drawMany();
        Require(CountOf(canvas, canvas.Bounds(), RGB(0, 0, 0)) > kTangleSide * kTangleSide / 8,
                "the squares show through the clip");
        char what[120];
        std::snprintf(what, sizeof what, "%s: 100 squares within one heavy clip / one square within it", name);
        ReportRatio(what, drawMany, drawOne, 2, 5);
    }
}

// A page of many small filled shapes, a triangle, a diamond and a hexagon in turn, each some pixels wide.
constexpr int kShapesAcross = 100;
constexpr int kShapesDown = 100;

std::vector<std::vector<KXPPoint>> SmallShapes() {
    std::vector<std::vector<KXPPoint>> shapes;
    const LONG cellWidth = kA4Page.width / kShapesAcross, cellHeight = kA4Page.height / kShapesDown;
    for (int row = 0; row < kShapesDown; ++row) {
        for (int column = 0; column < kShapesAcross; ++column) {
            const LONG x = column * cellWidth, y = row * cellHeight, w = cellWidth - 4, h = cellHeight - 6;
            switch ((row + column) % 3) {
                case 0:
                    shapes.push_back({{x, y + h}, {x + w / 2, y}, {x + w, y + h}});
                    break;
                case 1:
                    shapes.push_back({{x + w / 2, y}, {x + w, y + h / 2}, {x + w / 2, y + h}, {x, y + h / 2}});
                    break;
                default:
                    shapes.push_back({{x + w / 4, y},
                                      {x + w * 3 / 4, y},
                                      {x + w, y + h / 2},
                                      {x + w * 3 / 4, y + h},
                                      {x + w / 4, y + h},
                                      {x, y + h / 2}});
            }
        }
    }
    return shapes;
}

void BenchSmallShapes() {
    const auto shapes = SmallShapes();
    {
        PrintJob job(L"small_shapes.ovdf");
        job.NewPage(kA4Page);
        for (const auto& points : shapes) {
            OwnedPath path;
            path.AddFigure(points);
            job.Fill(*path, RGB(0, 0, 0));
        }
        job.Finish();
    }
    const Canvas bare(Pixels(kA4Page.width), Pixels(kA4Page.height));
    const HDC dc = bare.dc();
    SetGraphicsMode(dc, GM_ADVANCED);
    const float scale = static_cast<float>(kScreenDpi) / kA4Page.dpiX;
    const XFORM scaling{.eM11 = scale, .eM22 = scale};
    SetWorldTransform(dc, &scaling);
    const ScopedSelect brush(dc, GetStockObject(BLACK_BRUSH));
    std::vector<std::vector<POINT>> corners;
    for (const auto& points : shapes) {
        corners.emplace_back();
        for (const KXPPoint point : points) {
            corners.back().push_back({point.x, point.y});
        }
    }
    const auto drawBare = [&] {
        for (const auto& figure : corners) {
            BeginPath(dc);
            Polygon(dc, figure.data(), std::ssize(figure));
            EndPath(dc);
            FillPath(dc);
        }
    };
    drawBare();
    const RECT bareInk = bare.InkBounds();
    for (const auto& [name, quality] : {std::pair("GdiRaster", kGdiQuality), {"VectorRaster", kVectorQuality}}) {
        const OpenedDocument doc("small_shapes.ovdf", quality);
        const Canvas ours(Pixels(kA4Page.width), Pixels(kA4Page.height));
        const auto draw = [&] { doc.Draw(ours); };
        draw();
        const RECT ink = ours.InkBounds();
        Require(std::abs(ink.left - bareInk.left) <= 1 && std::abs(ink.right - bareInk.right) <= 1 &&
                    std::abs(ink.top - bareInk.top) <= 1 && std::abs(ink.bottom - bareInk.bottom) <= 1,
                "both draw the same shapes");
        char what[120];
        std::snprintf(what, sizeof what, "%s: 10,000 small filled shapes / bare GDI's FillPath of them", name);
        ReportRatio(what, draw, drawBare, 1.1, 5);
    }
}

}  // namespace

void RunBenchmarks() {
    BenchTangle();
    BenchSharedClip();
    BenchSmallShapes();
    PrintTextDocument(L"text.ovdf", 1);
    const OpenedDocument doc("text.ovdf", kGdiQuality);
    const Canvas ours(Pixels(kA4Page.width), Pixels(kA4Page.height));
    const Canvas bare(Pixels(kA4Page.width), Pixels(kA4Page.height));

    std::vector<BareLine> lines;
    for (const TestRun& run : TextPageRuns(0)) {
        lines.emplace_back(*run.text);
    }
    const UniqueFont font(CreateFontW(-Pixels(TextStyle().size), 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0,
                                      0, TestFont::Sans().Info().name1));
    const ScopedSelect selected(bare.dc(), font.get());
    SetBkMode(bare.dc(), TRANSPARENT);
    SetTextAlign(bare.dc(), TA_BASELINE);
    const auto drawBare = [&](bool placed) {
        for (const BareLine& line : lines) {
            line.Draw(bare.dc(), placed);
        }
    };

    doc.Draw(ours);
    drawBare(true);
    const RECT ink = ours.InkBounds();
    const RECT bareInk = bare.InkBounds();
    Require(Height(ink) > 0 && std::abs(ink.right - bareInk.right) <= 1 && std::abs(ink.bottom - bareInk.bottom) <= 1,
            "both draw the same page");

    const auto best =
        BestSeconds({[&] { doc.Draw(ours); }, [&] { drawBare(true); }, [&] { drawBare(false); }}, kRounds);
    Report("GdiRaster: a page of text again / bare GDI with a call per line", best[0] / best[2], 2);
    // Wine's GDI transforms each given position in floating point, which is slow under emulation.
    std::printf("    bare GDI itself, when it is given the characters' positions: %.2f x\n", best[1] / best[2]);

    const OpenedDocument smooth("text.ovdf", kVectorQuality);
    const Canvas smoothed(Pixels(kA4Page.width), Pixels(kA4Page.height));
    const auto drawCharacters = [&] {
        for (const BareLine& line : lines) {
            line.DrawCharacters(bare.dc());
        }
    };
    ReportRatio(
        "VectorRaster: the same page / bare GDI with a call per character", [&] { smooth.Draw(smoothed); },
        drawCharacters, 1, kRounds);
    Require(std::abs(smoothed.InkBounds().bottom - bareInk.bottom) <= 1, "VectorRaster draws the same page");
}
