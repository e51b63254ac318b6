// The PDF file as a whole: its pages, its limits, and how it is saved.
#include "tests/docwriter/pdf/sheet.h"
#include "tests/support/canvas.h"
#include "tests/support/dialogs.h"
#include "tests/support/files.h"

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

TEST_CASE("pages of any size keep their top left corner and their proportions") {
    const struct {
        KXPPageInfo page;
        const char* size;
        RECT ink;  // at 72 dpi
    } cases[] = {
        {{.width = 600, .height = 300, .dpiX = 144, .dpiY = 72}, "300 x 300 pts", {0, 0, 20, 40}},
        {{.width = 80, .height = 20000, .dpiX = 72, .dpiY = 72}, "40 x 10000 pts", {0, 0, 20, 20}},  // in units of 2
        {{.width = 100, .height = 1, .dpiX = 72, .dpiY = 72}, "100 x 3 pts", {0, 0, 40, 3}},
    };
    for (const auto& [page, size, ink] : cases) {
        Sheet sheet(page);
        sheet.Image(*PaintedBitmap(2, 2, [](int, int) { return kBlack; }), {0, 0, 40, 40});
        const PdfJudge pdf = sheet.Judge();
        CHECK(CountOf(size, pdf.Ask("pdfinfo")) == 1);
        CHECK(CountOf("/UserUnit 2", pdf.Source()) == (page.height > 14400));
        const RECT seen = pdf.Render(72).InkBounds();
        CHECK(seen.left + seen.top == 0);
        CHECK(std::abs(seen.right - ink.right) + std::abs(seen.bottom - ink.bottom) <= 2);
    }
}

TEST_CASE("a banner that is too short for its unit keeps its contents on the foot of the page") {
    // In units of 105 points, the page is 2.86 high, and the library makes it 3.
    Sheet sheet({.width = 1'500'000, .height = 300, .dpiX = 72, .dpiY = 72});
    sheet.Box({0, 0, 21, 300}, kBlack);
    const PdfJudge pdf = sheet.Judge();
    REQUIRE(CountOf("/UserUnit 105", pdf.Source()) == 1);
    // A hundred pixels to the unit.
    const RenderedPage start(pdf.Ask("pdftoppm -singlefile -r 7200 -x 0 -y 0 -W 40 -H 300"));
    const RECT ink = start.InkBounds();
    CHECK(std::abs(ink.top - 14) <= 1);
    CHECK(ink.bottom == 300);
    CHECK(std::abs(ink.right - 20) <= 1);
}

TEST_CASE("drawing on a page that was refused is answered as not stored, and so is that page") {
    PrintJob job(L"refused.pdf");
    const DocWriterLibrary& writer = DocWriter();
    const KXPPageInfo withoutResolution{.width = 10, .height = 10};
    REQUIRE(writer.Page_Create(job.doc(), &withoutResolution) == WRT_FAILED);
    const TestRun run(0, 50, L"Lost");
    const OwnedPath box = OwnedPath::Box({0, 0, 5, 5});
    const KXPBrush brush{.kind = KXP_BRUSH_SOLID, .colour = kRed};
    const OwnedBitmap image = PaintedBitmap(2, 2, [](int, int) { return kRed; });
    const KXPBltPos position{.dst = {0, 0, 2, 2}, .src = {0, 0, 2, 2}};
    CHECK(writer.Wrt_TextOut(job.doc(), run.text.get(), &run.font, &run.file, nullptr, nullptr, &run.mix) ==
          WRT_NOTHING);
    CHECK(writer.Wrt_Glyph(job.doc(), box.get(), nullptr, nullptr, &brush, nullptr, nullptr, nullptr) == WRT_NOTHING);
    CHECK(writer.Wrt_Image(job.doc(), image.get(), nullptr, nullptr, &position, nullptr) == WRT_NOTHING);
    CHECK(writer.Page_Close(job.doc()) == WRT_NOTHING);

    job.NewPage(Sheet::kPage);
    job.Box({0, 0, 20, 20}, kBlue);
    job.Finish();
    const PdfJudge pdf(L"refused.pdf");
    CHECK(CountOf(" 1\nEncrypted", pdf.Ask("pdfinfo")) == 1);
    CHECK(CountOf("400 x 400 pts", pdf.Ask("pdfinfo")) == 1);
    CHECK(pdf.Render(72).At(10, 10) == kBlue);
}

TEST_CASE("calls out of order lose nothing") {
    PrintJob job(L"order.pdf");
    SUBCASE("no page at all") {
        const KXPPageInfo withoutResolution{.width = 10, .height = 10};
        CHECK(DocWriter().Page_Create(job.doc(), &withoutResolution) == WRT_FAILED);
        job.Finish();
        CHECK(PdfJudge(L"order.pdf").Render(10).InkBounds() == RECT{});
    }
    SUBCASE("a page that is started twice and never closed") {
        DocWriter().Page_Create(job.doc(), &Sheet::kPage);
        job.Box({0, 0, 20, 20}, kRed);
        DocWriter().Page_Create(job.doc(), &Sheet::kPage);
        job.Bands(*PaintedBitmap(20, 20, [](int, int) { return kBlue; }), {40, 0});
        job.Finish();
        const RenderedPage page = PdfJudge(L"order.pdf").Render(72);
        CHECK(page.At(10, 10) == kRed);
        CHECK(page.At(50, 10) == kBlue);
    }
}

TEST_CASE("a page holds more pictures than a dictionary of the library") {
    constexpr int kSide = 65;
    Sheet sheet;
    for (int i = 0; i < kSide * kSide; ++i) {
        const OwnedBitmap dot(1, 2, 1, 0, std::array<COLORREF, 1>{RGB(i % kSide, i / kSide, 0)});
        sheet.Image(*dot, {i % kSide * 6, i / kSide * 6, i % kSide * 6 + 6, i / kSide * 6 + 6});
    }
    sheet.CheckShows({{3, 3, kBlack}, {387, 387, RGB(64, 64, 0)}});
}

TEST_CASE("a picture is stored once for the document, and only equal pictures share") {
    // The same pixels, and so the same checksum.
    const OwnedBitmap red(8, 8, 8, 0, std::array{kRed});
    const OwnedBitmap blue(8, 8, 8, 0, std::array{kBlue});
    const OwnedBitmap logo = Photograph(64, 64);
    const OwnedBitmap mask = BlackAndWhiteBitmap(64, 64, [](int x, int y) { return x > y; });
    Sheet sheet;
    sheet.Image(*red, {0, 0, 40, 40});
    sheet.Image(*blue, {50, 0, 90, 40});
    for (int page = 0; page < 3; ++page) {
        sheet.NewPage();
        sheet.Image(*logo, {0, 0, 64, 64}, nullptr, nullptr, mask.get());
    }
    const PdfJudge pdf = sheet.Judge();
    CHECK(CountOf("/Subtype /Image", pdf.Source()) == 4);
    CHECK(CountOf("/DCTDecode", pdf.Source()) == 1);
    CHECK(pdf.Render(72).At(70, 20) == kBlue);
}

TEST_CASE("the file at the path stays whole until a new one is complete") {
    const std::wstring path = L"saved/\u4E2D\u05D0.pdf";  // in no ANSI code page
    const ByteBuffer old(100'000, 'x');
    CreateDirectoryW(L"saved", nullptr);
    SaveFile(path, old);
    const auto start = [&] {
        auto job = std::make_unique<PrintJob>(path);
        job->NewPage();
        job->Text(100, 100, L"New");
        return job;
    };

    start().reset();
    CHECK(LoadFile(path) == old);
    {
        const auto job = start();
        const UniqueHandle reader =
            OwnFile(CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        DialogScript user({DialogScript::Answer(IDOK)});
        CHECK_THROWS_WITH(job->Finish(), "Doc_Close answered 2");
        CHECK(user.Shown().at(0).caption == L"Save failed");
    }
    CHECK(LoadFile(path) == old);

    start()->Finish();
    CHECK(PdfJudge(path).Text() == L"New");
    CHECK(LoadFile(path).size() < old.size());
    CHECK(RunOnHost("ls -A saved | wc -l") == "1\n");
}

TEST_CASE("a document holds more pages than an array of the library") {
    Sheet sheet;
    for (int page = 1; page < 33'000; ++page) {
        sheet.NewPage();
    }
    sheet.Finish();
    CHECK(CountOf(" 33000\n", RunOnHost("pdfinfo sheet.pdf")) == 1);
}
