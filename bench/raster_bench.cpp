#include <cstdio>

#include "bench/bench.h"
#include "tests/support/opened_document.h"
#include "tests/support/sample_pages.h"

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

}  // namespace

void RunBenchmarks() {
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
