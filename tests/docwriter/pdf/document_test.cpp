#include "tests/support/canvas.h"
#include "tests/support/pdf_judge.h"
#include "tests/support/sample_pages.h"
#include "tests/support/test.h"

TEST_CASE("a page with every kind of object shows them all") {
    PrintJob job(L"kinds.PDF");
    PrintEveryKindPage(job);
    job.Finish();

    const PdfJudge pdf(L"kinds.PDF");
    const std::string info = pdf.Ask("pdfinfo");
    CHECK(CountOf("Orvela PDF Library\n", info) == 1);
    CHECK(CountOf("595.2 x 841.92 pts", info) == 1);
    CHECK(pdf.Text().starts_with(L"Every kind of object Embedded text, with outlines Text in the installed face"));
    const RenderedPage page = pdf.Render(100);
    for (const auto& [what, at, colour] : EveryKindProbes()) {
        INFO(std::string(what));
        CHECK(ColourDistance(page.At(at.x / 3, at.y / 3), colour) <= 8);
    }
}
