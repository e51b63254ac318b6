// Jobs that run out of memory: what is lost is reported, and the rest is saved.
#include "tests/docwriter/memory_shortage.h"
#include "tests/docwriter/written_document.h"
#include "tests/support/dialogs.h"
#include "tests/support/files.h"
#include "tests/support/pdf_judge.h"
#include "tests/support/sample_pages.h"
#include "tests/support/test.h"

namespace {

constexpr size_t kPdfStreamBlock = 4096;

// What Doc_Close answers.
int CloseKeeping(PrintJob& job) try {
    job.Finish();
    return WRT_OK;
} catch (const std::runtime_error& error) {
    return std::string_view(error.what()) == "Doc_Close answered 3" ? WRT_UNSUPPORTED : WRT_FAILED;
}

}  // namespace

TEST_CASE("bands that cannot be stored are reported once, however their page ends") {
    enum Ending { kPageClose, kNextPage, kDocClose };
    for (const std::wstring path : {L"bands.ovdf", L"bands.pdf"}) {
        for (const Ending ending : {kPageClose, kNextPage, kDocClose}) {
            CAPTURE(path);
            CAPTURE(ending);
            PrintJob job(path);
            DocWriter().Page_Create(job.doc(), &kA4Page);
            job.Bands(*Photograph(1000, 1), {0, 0});
            job.Bands(*Photograph(1000, 1), {0, 1000});
            {
                const MemoryShortage shortage([](size_t size) { return size > 3'000'000; });
                if (ending != kDocClose) job.Text(100, 100, L"kept");
                if (ending == kPageClose) CHECK(DocWriter().Page_Close(job.doc()) == WRT_UNSUPPORTED);
                if (ending == kNextPage) CHECK(DocWriter().Page_Create(job.doc(), &kA4Page) == WRT_OK);
                CHECK(CloseKeeping(job) == (ending == kPageClose ? WRT_OK : WRT_UNSUPPORTED));
            }
            const bool hasText =
                path.ends_with(L"pdf") ? PdfJudge(path).Text() == L"kept" : WrittenDocument(path).Objects().size() == 1;
            CHECK(hasText == (ending != kDocClose));
        }
    }
}

TEST_CASE("a picture that is too large for the PDF library leaves nothing behind") {
    const OwnedBitmap picture(1000, 1000, 24);
    PrintJob job(L"picture.pdf");
    job.NewPage();
    {
        size_t left = 2'000'000;
        const MemoryShortage shortage([&](size_t size) { return size == kPdfStreamBlock && (left -= size) < size; });
        CHECK_THROWS(job.Image(*picture, {0, 0, 1000, 1000}));
    }
    job.Text(100, 100, L"kept");
    job.Finish();
    CHECK(PdfJudge(L"picture.pdf").Text() == L"kept");
    CHECK(std::stoi(RunOnHost("qpdf --qdf --preserve-unreferenced picture.pdf - | wc -c")) < 1'000'000);
}

TEST_CASE("a PDF whose saving breaks off does not replace a whole one") {
    ByteBuffer whole;
    for (int refused = 0, count = 0; refused <= count; ++refused) {
        CAPTURE(refused);
        PrintJob job(L"saved.pdf");
        job.NewPage();
        job.Image(*Photograph(8, 8, 1), {0, 0, 80, 80});
        job.Image(*Photograph(8, 8, 2), {80, 0, 160, 80});
        REQUIRE(DocWriter().Page_Close(job.doc()) == WRT_OK);
        const DialogScript user({DialogScript::Answer(IDOK)});
        count = 0;
        // Strings ask for odd sizes. Those are made in our callbacks, of whose failure the library has to learn.
        const MemoryShortage shortage([&](size_t size) { return size % 2 == 1 && ++count == refused; });
        CloseKeeping(job);
        if (refused == 0) whole = LoadFile(L"saved.pdf");
        CHECK((LoadFile(L"saved.pdf") == whole));
    }
}

TEST_CASE("a PDF page that breaks off is reported, and the next one is whole") {
    PrintJob job(L"cut.pdf");
    DocWriter().Page_Create(job.doc(), &kA4Page);
    job.Text(100, 100, L"first");
    {
        const MemoryShortage shortage([](size_t size) { return size == kPdfStreamBlock; });
        CHECK_THROWS([&] {
            for (int i = 0; i < 1000; ++i) {
                job.Box({i, 200, i + 1, 300}, 0);
            }
        }());
    }
    CHECK_THROWS(job.Text(100, 500, L"refused"));
    CHECK(DocWriter().Page_Close(job.doc()) == WRT_UNSUPPORTED);
    job.NewPage();
    job.Text(100, 100, L"second");
    job.Finish();
    CHECK(RunOnHost("pdftotext -q cut.pdf - | tr -dc a-z") == "firstsecond");
}
