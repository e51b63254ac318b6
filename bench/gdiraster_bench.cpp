#include "bench/bench.h"
#include "tests/support/opened_document.h"
#include "tests/support/sample_pages.h"

void RunBenchmarks() {
    PrintTextDocument(L"text.ovdf", 1);
    const OpenedDocument doc("text.ovdf", kGdiQuality);
    Canvas ours(793, 1122);
    Canvas bare(793, 1122);

    const std::vector<TestRun> runs = TextPageRuns(0);
    const auto pixels = [](int units) { return MulDiv(units, kScreenDpi, kA4Page.dpiX); };
    const UniqueFont font(CreateFontW(-pixels(TextStyle().size), 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0,
                                      0, runs[0].font.name1));
    const ScopedSelect selected(bare.dc(), font.get());
    SetBkMode(bare.dc(), TRANSPARENT);
    SetTextAlign(bare.dc(), TA_BASELINE);
    const auto drawBare = [&] {
        for (const TestRun& run : runs) {
            TextOutW(bare.dc(), pixels(run.text->x), pixels(run.text->y), run.text->text, run.text.Length());
        }
    };

    ReportRatio(
        "GdiRaster: a page of text, drawn again / bare GDI with a call per line", [&] { doc.Draw(ours); }, drawBare, 2,
        50);
    Require(std::abs(Height(ours.InkBounds()) - Height(bare.InkBounds())) <= 2 && Height(bare.InkBounds()) > 0,
            "both have drawn the page");
}
