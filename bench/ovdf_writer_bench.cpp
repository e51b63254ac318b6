#include <windows.h>

#include <psapi.h>
#include <zlib.h>

#include <cstdio>
#include <string>

#include "bench/bench.h"
#include "core/doc_file.h"
#include "tests/support/sample_pages.h"

namespace {

constexpr wchar_t kPath[] = L"text.ovdf";
constexpr int kPages = 100;

using Pages = std::vector<std::vector<TestRun>>;

// The runs are laid out beforehand, so that only the writer is timed.
void PrintPages(PrintJob& job, const Pages& pages, int copies) {
    while (copies-- > 0) {
        for (const auto& runs : pages) {
            job.NewPage();
            for (const TestRun& run : runs) {
                job.Text(run);
            }
        }
    }
}

void Print(const Pages& pages, int copies) {
    PrintJob job(kPath);
    PrintPages(job, pages, copies);
    job.Finish();
}

// What the pages of the last document are before they are compressed.
std::vector<ByteBuffer> PageBodies() {
    CKXStreamFile stream;
    stream.Open(kPath, KXFILE_READ);
    CKXPDocFile file;
    Require(file.Load(stream), "loading");
    std::vector<ByteBuffer> bodies;
    while (const CKXPPage* page = file.LoadPage(bodies.size())) {
        Require(page->GetLayer(0)->GetGroup(0)->GetChildCount() == kTextPageLines, "a page has all its lines");
        CKXStreamMemFix memory(bodies.emplace_back(page->GetBodySize()));
        StreamWriter out(memory);
        page->GetLayer(0)->Write(out, KXP_FLAG_INNER);
        out.Flush();
    }
    return bodies;
}

void Compress(const std::vector<ByteBuffer>& bodies) {
    ByteBuffer packed(compressBound(bodies.front().size()));
    for (const ByteBuffer& body : bodies) {
        uLongf length = packed.size();
        Require(compress(packed.data(), &length, body.data(), body.size()) == Z_OK, "compressing");
    }
}

PROCESS_MEMORY_COUNTERS Memory() {
    PROCESS_MEMORY_COUNTERS counters{};
    Require(GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters), "asking for the memory in use");
    return counters;
}

struct JobFigures {
    double heldMb;  // until Doc_Close, for every 1,000 pages
    double pageMs;  // from Doc_Create to the end of Doc_Close
};

JobFigures MeasureJob(const wchar_t* path, const Pages& pages, int copies) {
    const double pageCount = copies * pages.size();
    const double before = Memory().PagefileUsage;
    double held = 0;
    const double seconds = Seconds([&] {
        PrintJob job(path);
        PrintPages(job, pages, copies);
        held = Memory().PagefileUsage - before;
        job.Finish();
    });
    return {held / (1 << 20) / (pageCount / 1000), seconds * 1000 / pageCount};
}

// A long report costs no more memory at its end than at its start, and its pages no more time.
void MeasureLongJobs(const Pages& pages) {
    struct Writer {
        const char* name;
        const wchar_t* path;
        double heldMb;
    };
    for (const auto& [name, path, heldMb] : {Writer{"PDF", L"text.pdf", 1.5}, Writer{"OVDF", kPath, 1}}) {
        const JobFigures shortJob = MeasureJob(path, pages, 40);
        const JobFigures longJob = MeasureJob(path, pages, 400);
        std::printf(
            "%s writer: held until Doc_Close, per 1,000 text pages: %.2f MB at 4,000 pages, %.2f MB at 40,000\n", name,
            shortJob.heldMb, longJob.heldMb);
        std::printf("%s writer: %.3f ms a text page at 4,000 pages, %.3f ms at 40,000\n", name, shortJob.pageMs,
                    longJob.pageMs);
        const std::string title = std::string(name) + " writer: ";
        Report((title + "memory held until Doc_Close for 1,000 text pages").c_str(), longJob.heldMb, heldMb, "MB");
        Report((title + "time a page at 40,000 text pages / at 4,000").c_str(), longJob.pageMs / shortJob.pageMs, 1.1);
    }
}

}  // namespace

void RunBenchmarks() {
    Pages pages;
    for (int page = 0; page < kPages; ++page) {
        pages.push_back(TextPageRuns(page));
    }

    // First, while the peak is its own. What the process held before is mostly Wine's.
    const double before = Memory().WorkingSetSize;
    Print(pages, 10);
    Report("OVDF writer: memory for 1,000 text pages", (Memory().PeakWorkingSetSize - before) / (1 << 20), 100, "MB");

    Print(pages, 1);
    const auto bodies = PageBodies();
    Require(bodies.size() == kPages, "the document has all its pages");
    ReportRatio(
        "OVDF writer: 100 text pages / zlib on their bodies", [&] { Print(pages, 1); }, [&] { Compress(bodies); }, 3);
    // Against ten jobs, so that both sides last as long and a busy machine disturbs them alike.
    const auto tenJobs = [&] {
        for (int job = 0; job < 10; ++job) {
            Print(pages, 1);
        }
    };
    const auto best = BestSeconds({[&] { Print(pages, 10); }, tenJobs}, 3);
    Report("OVDF writer: 1,000 text pages / 100 pages", best[0] / (best[1] / 10), 12);

    MeasureLongJobs(pages);
}
