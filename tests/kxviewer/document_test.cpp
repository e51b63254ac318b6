#include <climits>

#include "tests/kxviewer/with_pdf_double.h"

namespace {

ComPtr<IStream> StreamOf(std::string_view content) {
    ComPtr<IStream> stream;
    ThrowIfFailed(CreateStreamOnHGlobal(nullptr, TRUE, stream.Receive()));
    stream->Write(content.data(), content.size(), nullptr);
    return stream;
}

bool IsEncrypted(const ComPtr<IViewerDoc>& document) {
    return Ask(document, &IViewerDoc::get_Encrypted);
}

}  // namespace

PDF_TEST("a document answers for its pages, and for no others") {
    const std::wstring path = WritePdf("page 200 100 one|two\npage 50 60\n");
    const auto document = OpenDocument(path);
    CHECK(Take(Ask(document, &IViewerDoc::get_pathname)) == path);
    CHECK(Ask(document, &IViewerDoc::get_PageCount) == 2);
    CHECK(Ask(document, &IViewerDoc::get_PageHeight, 2) == 60);
    CHECK(Ask(document, &IViewerDoc::get_PageResX, 1) == 96);
    CHECK(Take(Ask(document, &IViewerDoc::GetPageText, 1)) == L"one\r\ntwo");
    CHECK(Ask(document, &IViewerDoc::GetPageText, 2) == nullptr);

    const Canvas canvas(300, 300);
    const auto dc = reinterpret_cast<OLE_HANDLE>(canvas.dc());
    CHECK(Ask(document, &IViewerDoc::DrawPage, dc, 2, 200, 300, 600) == VARIANT_TRUE);
    CHECK(canvas.InkBounds() == RECT{0, 0, 100, 120});
    CHECK(probe.lastDpiY == 600);
    CHECK(probe.endedPages == 3);

    for (const LONG page : {0L, 3L, LONG_MIN}) {
        CHECK(Ask(document, &IViewerDoc::get_PageWidth, page) == -1);
        CHECK(Ask(document, &IViewerDoc::GetPageText, page) == nullptr);
        CHECK(Ask(document, &IViewerDoc::DrawPage, dc, page, 100, 96, 96) == VARIANT_FALSE);
    }
    CHECK(document->get_PageCount(nullptr) == E_POINTER);
    CHECK(document->Open(nullptr, nullptr, nullptr) == E_POINTER);

    CHECK((document->Close() == S_OK && document->Close() == S_OK));
    CHECK(Ask(document, &IViewerDoc::get_PageCount) == 0);
    CHECK(Take(Ask(document, &IViewerDoc::get_pathname)) == path);
}

PDF_TEST("a document is known to be encrypted when the engine asks for a password or takes one") {
    const std::wstring longest(31, L'p');
    const std::wstring locked = WritePdf("password " + std::string(31, 'p') + "\npage 10 10\n");
    const std::wstring plain = WritePdf("page 10 10\n");
    const struct {
        std::wstring path, password;
        bool opens, encrypted;
    } attempts[] = {
        {locked, L"", false, true},
        {locked, L"wrong", false, false},
        {locked, longest, true, true},
        {locked, longest + L"p", false, false},
        {locked, std::wstring(100'000, L'p'), false, false},
        {plain, L"", true, false},
        {plain, L"needless", true, true},
        {L"missing.pdf", L"", false, false},
    };
    const auto document = NewDocument();
    for (const auto& attempt : attempts) {
        CAPTURE(&attempt - attempts);
        CHECK(TryOpen(document, attempt.path, attempt.password) == attempt.opens);
        CHECK(IsEncrypted(document) == attempt.encrypted);
        CHECK(probe.openDocuments == attempt.opens);
    }
}

PDF_TEST("a stream goes to the engine that its first four bytes name") {
    const auto document = OpenPdf("");
    using namespace std::literals;
    const std::pair<std::string_view, bool> streams[] = {
        {"%PDF-1.4\npage 1 1", true}, {"%pdf\npage 1 1", true}, {"%PDX\npage 1 1", false},
        {"OVD\0\npage 1 1"sv, false}, {"%PD", false},           {"", false},
    };
    for (const auto& [content, opens] : streams) {
        CAPTURE(content);
        CHECK(Ask(document, &IViewerDoc::OpenStream, StreamOf(content).get(), nullptr) == ToVariantBool(opens));
        CHECK(Ask(document, &IViewerDoc::get_PageCount) == opens);
        CHECK(Take(Ask(document, &IViewerDoc::get_pathname)) == L"");
    }
    CHECK(Ask(document, &IViewerDoc::OpenStream, nullptr, nullptr) == VARIANT_FALSE);
    CHECK(Ask(document, &IViewerDoc::OpenStream, StreamOf("%PDF\npassword x").get(), nullptr) == VARIANT_FALSE);
    CHECK(IsEncrypted(document));
}

PDF_TEST("a path that the engines cannot be given never opens another file") {
    WritePdf("page 1 1\n", L"a.pdf");
    const auto document = NewDocument();
    // The code page lacks this letter, and would put a plain one in its place.
    CHECK(!TryOpen(document, L"\u0101.pdf"));
    CHECK(!TryOpen(document, std::wstring_view(L"a.pdf\0x", 7)));
    CHECK(!TryOpen(document, std::wstring(100'000, L'a')));

    WritePdf("page 2 2\n", L"\u0101.pdf");
    REQUIRE(TryOpen(document, L"\u0101.pdf"));  // by its short name
    CHECK(Ask(document, &IViewerDoc::get_PageWidth, 1) == 2);
}

PDF_TEST("a document stays as it is for as long as any viewer shows it") {
    const auto document = OpenPdf("page 10 10 text\n");
    HostedViewer first;
    HostedViewer second;
    first.Attach(document);
    second.Attach(document);
    first->DetachDoc();

    VARIANT_BOOL done;
    BSTR text;
    CHECK(document->Close() == STG_E_SHAREVIOLATION);
    CHECK(document->Open(nullptr, nullptr, &done) == STG_E_SHAREVIOLATION);
    CHECK(document->OpenStream(nullptr, nullptr, &done) == STG_E_SHAREVIOLATION);
    CHECK(document->GetPageText(1, &text) == STG_E_SHAREVIOLATION);
    CHECK(document->DrawPage(0, 1, 100, 96, 96, &done) == STG_E_SHAREVIOLATION);
    CHECK(Ask(document, &IViewerDoc::get_PageCount) == 1);

    second.LetGo();
    CHECK(document->Close() == S_OK);
}

PDF_TEST("the engines start once, and are shut down when the library is no longer in use") {
    const auto running = [&] { return probe.inits - probe.uninits; };
    const auto freeUnused = [] { CoFreeUnusedLibrariesEx(0, 0); };
    freeUnused();
    REQUIRE(running() == 0);
    {
        const auto one = OpenPdf("");
        const auto two = OpenPdf("");
        freeUnused();
        CHECK(running() == 1);
    }
    freeUnused();
    CHECK(running() == 0);
    CHECK(GetModuleHandleW(L"KXViewer.dll") == nullptr);
}
