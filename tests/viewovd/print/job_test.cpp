// Pausing, cancelling, and jobs that fail.
#include "api/printer_data.h"
#include "platform/win/thread.h"
#include "tests/support/files.h"
#include "tests/support/sample_pages.h"
#include "tests/support/test.h"
#include "tests/support/wait.h"
#include "tests/viewovd/print/printing.h"
#include "viewovd/dialogs/resource.h"

namespace {

constexpr int kCoarse = 10;  // dpi, where only the number of sheets matters

const char* WritePages(std::initializer_list<KXPPageInfo> pages) {
    PrintJob job(L"pages.ovdf");
    for (const KXPPageInfo& page : pages) {
        job.NewPage(page);
        job.Text(500, 500, L"Some text");
    }
    job.Finish();
    return "pages.ovdf";
}

// A rendering that keeps the document to itself until it is let go, and so holds the print thread at its first page.
class BusyScreen {
public:
    explicit BusyScreen(const OpenedDocument& doc)
        : thread_([this, &doc] {
              const Canvas canvas(1, 1);
              const ViewRenderParams params{0, canvas.dc(), Hold, this};
              Engine().ViewPageStart(doc.handle(), 0);
              Engine().ViewPageRender(doc.handle(), 0, 100, &params);
          }) {
        REQUIRE(holding_.Wait(kWaitLimitMs));
    }

    void LetGo() const { letGo_.Set(); }

private:
    static int WINAPI Hold(void* self) {
        static_cast<BusyScreen*>(self)->holding_.Set();
        return static_cast<BusyScreen*>(self)->letGo_.Wait(kWaitLimitMs);
    }

    Event holding_;
    Event letGo_;
    Thread thread_;
};

struct HeldJob {
    HeldJob() { printer.MakeDefault(); }

    const PostScriptPrinter printer;
    const OpenedDocument doc{WritePages({kA4Page, kA4Page, kA4Page})};
    const BusyScreen screen{doc};
};

void Click(HWND dialog, int button) {
    SendMessageW(dialog, WM_COMMAND, button, 0);
}

}  // namespace

TEST_CASE_FIXTURE(HeldJob,
                  "a paused job stays paused through a cancel that is not confirmed, and then goes on to its end") {
    const auto play = [&](HWND progress) {
        CHECK(WaitUntil([&] { return ItemText(progress, IDC_COUNTER) == L"1/3"; }));
        Click(progress, IDC_PAUSE);
        Click(progress, IDCANCEL);
        screen.LetGo();
        // Far more work than the job has left.
        const Canvas canvas(800, 1100);
        for (int i = 0; i < 50; ++i) {
            doc.Draw(canvas);
            PumpMessages();
        }
        CHECK(ItemText(progress, IDC_COUNTER) == L"1/3");
        CHECK(ItemText(progress, IDC_PAUSE) == L"Continue");
        Click(progress, IDC_PAUSE);
        CHECK(ItemText(progress, IDC_PAUSE) == L"Pause");
    };
    const DialogScript script({DialogScript::Answer(IDOK), play, DialogScript::Answer(IDNO)});
    CHECK(Engine().ViewPrint(doc.handle(), nullptr, 0) == VR_OK);
    CHECK(script.Shown().size() == 3);
    CHECK(printer.TakeSheets(kCoarse).size() == 3);
}

TEST_CASE_FIXTURE(HeldJob, "the close box asks as Cancel does, and a cancelled job does not come out") {
    const auto close = [&](HWND progress) {
        Click(progress, IDC_PAUSE);
        SendMessageW(progress, WM_SYSCOMMAND, SC_CLOSE, 0);
        CHECK(WaitUntil([&] { return !IsWindowEnabled(GetDlgItem(progress, IDCANCEL)); }));
        CHECK(IsWindowVisible(progress));
        screen.LetGo();
    };
    const DialogScript script({DialogScript::Answer(IDOK), close, DialogScript::Answer(IDYES)});
    CHECK(Engine().ViewPrint(doc.handle(), nullptr, 0) == VR_OK);
    CHECK(script.Shown().back().message == L"Do you sure cancel it?");
    CHECK(printer.TakeSheets(kCoarse).empty());
}

TEST_CASE("the user is told what has failed") {
    PostScriptPrinter printer;
    printer.MakeDefault();
    WritePages({kA4Page, {{}, 9000, 9000, 300, 300}, kA4Page});
    const auto check = [&](const PrintOutcome& outcome, const std::wstring& message, size_t sheets) {
        CHECK(outcome.result == VR_FAILED);
        CHECK(outcome.message.substr(0, message.size()) == message);
        CHECK(printer.TakeSheets(kCoarse).size() == sheets);
    };

    SUBCASE("a page that does not fit") {
        const OpenedDocument doc("pages.ovdf");
        check(Print(doc), L"Page 2 does not fit on the paper.", 1);
        // This job ends at once, mostly before its progress dialog has a window.
        check(Print(doc, {.from = L"2", .to = L"3"}), L"Page 2 does not fit on the paper.", 0);
    }
    SUBCASE("a queue without a rendering driver") {
        SetDefaultPrinterW(kQueueName);
        check(Print(OpenedDocument("pages.ovdf")), L"The printer \"OVDPrinter\" cannot be opened.", 0);
    }
    SUBCASE("a damaged page") {
        WritePages({kA4Page, kA4Page});
        ByteBuffer file = LoadFile(L"pages.ovdf");
        std::fill_n(file.end() - 30, 20, 0xFF);
        SaveFile(L"pages.ovdf", file);
        check(Print(OpenedDocument("pages.ovdf")), L"Page 2 is damaged.", 1);
    }
    SUBCASE("pages that the document lacks") {
        check(Print(OpenedDocument("pages.ovdf"), {.from = L"4", .to = L"5"}), L"Invalid Page NO", 0);
    }
    SUBCASE("a printer that has gone") {
        check(Print(OpenedDocument("pages.ovdf"), {}, 0, [&] { printer.Remove(); }),
              L"The printer \"Test Printer\" cannot be opened.", 0);
    }
    SUBCASE("a port that takes nothing") {
        const PostScriptPrinter broken(L"Broken", L"no such folder\\printed.ps");
        broken.MakeDefault();
        check(Print(OpenedDocument("pages.ovdf"), {.currentPage = true}), L"The print job cannot be ", 0);
    }
}
