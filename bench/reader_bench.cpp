// The reader as its users run it, on long documents: what a Find costs in memory and in answers.
// The reader's driver checks what it waits for, so the measurement runs as a test case of its own.
#define DOCTEST_CONFIG_IMPLEMENT
#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <atomic>
#include <cstdio>

#include "bench/bench.h"
#include "platform/win/thread.h"
#include "tests/reader/driven_reader.h"
#include "tests/support/opened_document.h"
#include "tests/support/sample_pages.h"

namespace {

constexpr int kShort = 500;
constexpr int kLong = 5'000;
constexpr DWORD kPingMs = 20;
constexpr DWORD kSearchLimitMs = 600'000;

std::wstring DocumentName(int pages) {
    return L"text" + std::to_wstring(pages) + L".ovdf";
}

// Text pages, and the word that is looked for only on the last.
void PrintDocument(int pages) {
    std::vector<std::vector<TestRun>> runs;
    for (int page = 0; page < 100; ++page) {
        runs.push_back(TextPageRuns(page));
    }
    PrintJob job(DocumentName(pages));
    for (int page = 0; page < pages - 1; ++page) {
        job.NewPage();
        for (const TestRun& run : runs[page % runs.size()]) {
            job.Text(run);
        }
    }
    job.NewPage();
    job.Text(300, 400, L"needle", {.size = 100});
    job.Finish();
}

// Asks the window again and again while it lives, and notes the longest wait for an answer.
class Pinger : Pinned {
public:
    explicit Pinger(HWND window) : window_(window) {}
    ~Pinger() { stop_ = true; }

    double LongestSeconds() const { return longest_ / 1000.0; }

private:
    void Run() {
        while (!stop_) {
            const double seconds = Seconds([&] {
                DWORD_PTR answer;
                SendMessageTimeoutW(window_, WM_NULL, 0, 0, SMTO_NORMAL, kSearchLimitMs, &answer);
            });
            longest_ = std::max<int>(longest_, 1000 * seconds);
            Sleep(kPingMs);
        }
    }

    HWND window_;
    std::atomic<bool> stop_ = false;
    std::atomic<int> longest_ = 0;  // ms
    Thread thread_{[this] { Run(); }};
};

struct FindFigures {
    double privateMb;
    double seconds;
    double longestUnansweredSeconds;
};

FindFigures FindInReader(int pages) {
    const std::wstring name = DocumentName(pages);
    const DrivenReader reader(name);
    const std::wstring all = L'/' + std::to_wstring(pages);
    Require(WaitUntil([&] { return reader.PageBox() == L"1" + all; }), "the document opens");
    reader.Command(ID_EDIT_FIND);
    const HWND find = reader.NextDialog();
    SetDlgItemTextW(find, IDC_FIND_TEXT, L"needle");

    FindFigures figures{};
    {
        const Pinger pinger(reader.Frame());
        figures.seconds = Seconds([&] {
            Press(find, IDOK);
            Require(WaitUntil([&] { return reader.PageBox() == std::to_wstring(pages) + all; }, kSearchLimitMs),
                    "the word is found on the last page");
        });
        figures.longestUnansweredSeconds = pinger.LongestSeconds();
    }
    DWORD id = 0;
    GetWindowThreadProcessId(reader.Frame(), &id);
    const UniqueHandle process(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, id));
    PROCESS_MEMORY_COUNTERS counters{};
    Require(GetProcessMemoryInfo(process.get(), &counters, sizeof counters), "asking for the reader's memory");
    figures.privateMb = counters.PagefileUsage / double(1 << 20);
    reader.Exit();
    return figures;
}

// What a search cannot do without: each page started, its text read, and the page ended.
double ReadEveryPage(int pages) {
    const OpenedDocument doc(WideToAnsi(DocumentName(pages)).c_str(), kVectorQuality);
    return Seconds([&] {
        for (int page = 0; page < pages; ++page) {
            Require(!doc.Records(page).empty(), "every page has text");
            Engine().ViewPageEnd(doc.handle(), page);
        }
    });
}

}  // namespace

TEST_CASE("a Find in the reader") {
    PrintDocument(kShort);
    PrintDocument(kLong);
    const FindFigures few = FindInReader(kShort);
    const FindFigures many = FindInReader(kLong);
    std::printf("Reader: a Find over %d pages takes %.1f s and leaves %.1f MB, over %d pages %.1f s and %.1f MB\n",
                kShort, few.seconds, few.privateMb, kLong, many.seconds, many.privateMb);
    Report("Reader: memory after a Find over 5,000 text pages / 500 pages", many.privateMb / few.privateMb, 2);
    Report("Reader: longest wait for an answer during a Find over 5,000 pages",
           1000 * std::max(few.longestUnansweredSeconds, many.longestUnansweredSeconds), 300, "ms");
    Report("Reader: a Find over 5,000 pages / reading each page's text once", many.seconds / ReadEveryPage(kLong), 1.5);
}

void RunBenchmarks() {
    doctest::Context context;
    Require(context.run() == 0, "the reader does what it is asked");
}
