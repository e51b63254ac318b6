// From the settings pages, through the spooler's data and OVDPrint, into the document.
#include "core/doc_file.h"
#include "tests/driver/settings_sheet.h"
#include "tests/support/files.h"
#include "tests/support/pdf_judge.h"
#include "tests/support/process.h"
#include "tests/support/sample_pages.h"
#include "tests/support/test.h"

namespace {

const std::wstring kFolder = L"C:\\out";

// Fetches the document from the automatic folder into the working one.
void Print(const std::wstring& jobName) {
    REQUIRE(Process(BinPath(L"OVDPrint.exe"), L"--name " + jobName + L" card.emf").ExitCode() == 0);
    REQUIRE(CopyFileW((kFolder + L'\\' + jobName).c_str(), jobName.c_str(), FALSE));
}

bool EmbedsFont(const std::wstring& path) {
    return PdfJudge(path).Source().find("/FontFile2") != std::string::npos;
}

}  // namespace

TEST_CASE("what is chosen on the pages is found in the printed file") {
    SaveCardMetafile(L"card.emf");
    REQUIRE(CreateDirectoryW(kFolder.c_str(), nullptr));

    VisitSheet([&](HWND sheet) {
        SetDlgItemInt(MarginsPage(sheet), IDC_MARGIN_LEFT, 2540, FALSE);
        SetDlgItemInt(MarginsPage(sheet), IDC_MARGIN_BOTTOM, 1270, FALSE);
        const HWND page = AdvancedPage(sheet);
        SendDlgItemMessageW(page, IDC_RESOLUTION, CB_SELECTSTRING, -1, reinterpret_cast<LPARAM>(L"600"));
        Click(page, IDC_OPEN_SAVED);
        Click(page, IDC_AUTOMATIC_NAME);
        BrowseTo(page, kFolder);
        VisitFontTree(page, [](const FontTree& tree) { tree.ClickBox(L"Liberation Sans"); });
        PressOk(sheet);
    });
    Print(L"card.ovdf");
    ByteBuffer bytes = LoadFile(L"card.ovdf");
    CKXStreamMemFix stream(bytes);
    CKXPDocFile document;
    REQUIRE(document.Load(stream));
    const KXPPageInfo page = document.LoadPage(0)->GetPageInfo();
    CHECK(page.dpiX == 600);
    CHECK(page.width == 3000);
    CHECK(page.height == 1500);

    Print(L"card.pdf");
    const RenderedPage picture = PdfJudge(L"card.pdf").Render(20);
    CHECK(picture.At(18, 20) == RGB(255, 255, 255));
    CHECK(picture.At(22, 38) == kCardColour);
    CHECK(picture.At(22, 42) == RGB(255, 255, 255));
    CHECK(EmbedsFont(L"card.pdf"));

    VisitSheet([](HWND sheet) {
        VisitFontTree(AdvancedPage(sheet), [](const FontTree& tree) { tree.ClickBox(tree.kRoot); });
        PressOk(sheet);
    });
    Print(L"card.pdf");
    CHECK_FALSE(EmbedsFont(L"card.pdf"));
}
