// Jobs that run out of memory: what is lost is reported, and the rest is saved.
#include <map>
#include <set>
#include <sstream>

#include "tests/docwriter/memory_shortage.h"
#include "tests/docwriter/written_document.h"
#include "tests/support/dialogs.h"
#include "tests/support/files.h"
#include "tests/support/pdf_judge.h"
#include "tests/support/printer_data.h"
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

namespace {

const std::wstring kOutOfMemory = L"Memory is not enough, the document cannot be finished!";

// The runs of a document as its reader finds them, one word each.
std::set<std::wstring> WordsIn(const std::wstring& path) {
    std::set<std::wstring> words;
    if (path.ends_with(L".pdf")) {
        std::wistringstream text(PdfJudge(path).Text());
        for (std::wstring word; text >> word;)
            words.insert(word);
        return words;
    }
    WrittenDocument document(path);
    for (int page = 0; page < document.File().GetDoc().GetPageCount(); ++page) {
        for (const auto& object : document.Objects(page)) {
            if (const auto text = DecodeText(*object)) words.insert(std::wstring(text->get()->text, text->Length()));
        }
    }
    return words;
}

}  // namespace

TEST_CASE("no call answers that it stored what the document lacks, wherever memory runs out") {
    enum Shortage { kInPageCreate, kInFirstDrawing, kInPageClose, kInDocClose, kNowhere };
    for (const std::wstring name : {L"short.pdf", L"short.ovdf"}) {
        for (const Shortage shortage : {kInPageCreate, kInFirstDrawing, kInPageClose, kInDocClose}) {
            CAPTURE(name);
            CAPTURE(shortage);
            const std::wstring folder = L"short" + std::to_wstring(shortage) + name.substr(6);
            const std::wstring path = folder + L"/" + name;
            CreateDirectoryW(folder.c_str(), nullptr);
            const DocWriterLibrary& library = DocWriter();
            const auto refusing = [&](Shortage at, auto&& call) {
                std::optional<MemoryShortage> refused;
                if (at == shortage) refused.emplace([](size_t) { return true; });
                return call();
            };
            std::map<std::wstring, int> answers;  // what Wrt_TextOut answered for each word
            const auto text = [&](WrtDocHandle* doc, int y, const std::wstring& word, bool isFirst = false) {
                const TestRun run(100, y, word);
                answers[word] = refusing(isFirst ? kInFirstDrawing : kNowhere, [&] {
                    return library.Wrt_TextOut(doc, run.text.get(), &run.font, &run.file, nullptr, nullptr, &run.mix);
                });
            };

            PrintJob job(path);
            WrtDocHandle* doc = job.doc();
            REQUIRE(library.Page_Create(doc, &kA4Page) == WRT_OK);
            text(doc, 100, L"alpha");
            REQUIRE(library.Page_Close(doc) == WRT_OK);

            const int created = refusing(kInPageCreate, [&] { return library.Page_Create(doc, &kA4Page); });
            text(doc, 100, L"bravo", true);
            text(doc, 200, L"charlie");
            const int closed = refusing(kInPageClose, [&] { return library.Page_Close(doc); });
            if (created != WRT_OK) {
                CHECK(answers[L"bravo"] == WRT_NOTHING);
                CHECK(answers[L"charlie"] == WRT_NOTHING);
                CHECK(closed == WRT_NOTHING);
            }

            REQUIRE(library.Page_Create(doc, &kA4Page) == WRT_OK);
            text(doc, 100, L"delta");
            REQUIRE(library.Page_Close(doc) == WRT_OK);

            const DialogScript user({DialogScript::Answer(IDOK)});
            const int saved = refusing(kInDocClose, [&] { return CloseKeeping(job); });
            CHECK((saved == WRT_OK) == (shortage != kInDocClose));
            if (saved != WRT_OK) {
                REQUIRE(user.Shown().size() == 1);
                CHECK(user.Shown()[0].message == kOutOfMemory);
                CHECK(FilesIn(folder).empty());
                continue;
            }
            CHECK(user.Shown().empty());
            const auto found = WordsIn(path);
            for (const auto& [word, answer] : answers) {
                CAPTURE(word);
                CHECK((answer != WRT_OK || found.contains(word)));
            }
            CHECK(found.contains(L"alpha"));
            CHECK(found.contains(L"delta"));
            CHECK(FilesIn(folder) == std::set{name});
        }
    }
}

TEST_CASE("with no memory at all every export answers, and says that it failed") {
    for (const std::wstring path : {L"none.pdf", L"none.ovdf"}) {
        CAPTURE(path);
        const DocWriterLibrary& library = DocWriter();
        {
            const MemoryShortage shortage([](size_t) { return true; });
            CHECK_THROWS(PrintJob(path));  // Lib_Initialize, then Doc_Create answers that it started nothing
        }
        PrintJob job(path);
        const TestRun run(100, 100, L"lost");
        const OwnedBitmap picture = Photograph(20, 20);
        const KXPBltPos position{.dst = {0, 0, 20, 20}, .src = {0, 0, 20, 20}};
        const auto box = OwnedPath::Box({0, 0, 10, 10});
        const KXPBrush brush{.kind = KXP_BRUSH_SOLID};
        const DialogScript user({DialogScript::Answer(IDOK)});
        {
            const MemoryShortage shortage([](size_t) { return true; });
            CHECK(library.Lib_Initialize(TestPrinter()) != nullptr);
            CHECK(library.Doc_Create(path.c_str()) == nullptr);
            CHECK(library.Lib_CheckEmbed(L"Arial") <= 1);
            CHECK(library.Page_Create(job.doc(), &kA4Page) != WRT_OK);
            CHECK(library.Wrt_TextOut(job.doc(), run.text.get(), &run.font, &run.file, nullptr, nullptr, &run.mix) !=
                  WRT_OK);
            CHECK(library.Wrt_Glyph(job.doc(), box.get(), nullptr, nullptr, &brush, nullptr, nullptr, nullptr) !=
                  WRT_OK);
            CHECK(library.Wrt_Image(job.doc(), picture.get(), nullptr, nullptr, &position, nullptr) != WRT_OK);
            CHECK(library.Page_Close(job.doc()) != WRT_OK);
            library.Lib_Uninitialize();
            CHECK(CloseKeeping(job) != WRT_OK);
        }
        CHECK(!FileExists(path));
    }
}
