#include <hpdf.h>

#include "bench/bench.h"
#include "docwriter/truetype/installed_fonts.h"
#include "platform/win/text.h"
#include "tests/support/pdf_judge.h"
#include "tests/support/sample_pages.h"

namespace {

constexpr int kPages = 100;
constexpr float kPointsPerUnit = 72.0f / kA4Page.dpiX;

using Page = std::vector<TestRun>;

// The pages repeat when more are asked for than there are.
void Print(const std::vector<Page>& pages, int count) {
    PrintJob job(L"text.pdf");
    for (int i = 0; i < count; ++i) {
        job.NewPage();
        for (const TestRun& run : pages[i % pages.size()]) {
            job.Text(run);
        }
    }
    job.Finish();
}

struct Word {
    std::string text;
    float x;
    float y;
};

std::vector<Word> WordsOf(const Page& page) {
    std::vector<Word> words;
    for (const TestRun& run : page) {
        int x = run.text->x;
        for (size_t i = 0; i < run.text.Length(); ++i) {
            x += run.text->steps[i].dx;
            if (i == 0 || run.text->text[i - 1] == L' ') {
                words.push_back({"", x * kPointsPerUnit, (kA4Page.height - run.text->y) * kPointsPerUnit});
            }
            words.back().text += static_cast<char>(run.text->text[i]);
        }
    }
    return words;
}

void PrintWithBareLibrary(const std::vector<std::vector<Word>>& pages, const std::string& fontFile) {
    const Unique<HPDF_Doc, HPDF_Free> doc(HPDF_New(nullptr, nullptr));
    HPDF_SetCompressionMode(doc.get(), HPDF_COMP_ALL);
    const char* face = HPDF_LoadTTFontFromFile(doc.get(), fontFile.c_str(), HPDF_TRUE);
    const HPDF_Font font = HPDF_GetFont(doc.get(), face, "WinAnsiEncoding");
    for (const auto& words : pages) {
        const HPDF_Page page = HPDF_AddPage(doc.get());
        HPDF_Page_SetFontAndSize(page, font, 12);
        for (const Word& word : words) {
            HPDF_Page_BeginText(page);
            HPDF_Page_TextOut(page, word.x, word.y, word.text.c_str());
            HPDF_Page_EndText(page);
        }
    }
    Require(HPDF_SaveToFile(doc.get(), "bare.pdf") == HPDF_OK, "the bare library saves");
}

void MeasureText() {
    std::vector<Page> pages;
    std::vector<std::vector<Word>> words;
    for (int i = 0; i < kPages; ++i) {
        words.push_back(WordsOf(pages.emplace_back(TextPageRuns(i))));
    }
    const auto face = InstalledFonts::FontListBuild().FontListFindFace(TestFont::Sans().Info().name2);
    const std::string fontFile = WideToAnsi(face.value().path);

    ReportRatio(
        "PDF: 100 text pages / bare libharu with a text object per word", [&] { Print(pages, kPages); },
        [&] { PrintWithBareLibrary(words, fontFile); }, 1.5, 5);
    Require(PdfJudge(L"text.pdf").Text() == PdfJudge(L"bare.pdf").Text(), "both have the same words");
    ReportRatio(
        "PDF: 1,000 text pages / 100", [&] { Print(pages, 10 * kPages); }, [&] { Print(pages, kPages); }, 12, 3);
}

void PrintLogo(const KXPBitmap& logo, int pages) {
    PrintJob job(L"logo.pdf");
    for (int i = 0; i < pages; ++i) {
        job.NewPage();
        job.Image(logo, {200, 200, 800, 500});
    }
    job.Finish();
}

void MeasureLogo() {
    const OwnedBitmap logo = Photograph(300, 150);
    // Recognising the logo takes a small part of the time of encoding it, which on every page would give 100.
    ReportRatio(
        "PDF: a logo on 100 pages / on one", [&] { PrintLogo(*logo, kPages); }, [&] { PrintLogo(*logo, 1); }, 25, 3);
    PrintLogo(*logo, kPages);
    Report("PDF: copies of a logo on 100 pages", CountOf("/Subtype /Image", PdfJudge(L"logo.pdf").Source()), 1, "");
}

}  // namespace

void RunBenchmarks() {
    MeasureText();
    MeasureLogo();
}
