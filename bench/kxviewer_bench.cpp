#include <algorithm>

#include "bench/bench.h"
#include "tests/kxviewer/hosted.h"
#include "tests/support/opened_document.h"
#include "tests/support/sample_pages.h"
#include "tests/support/wait.h"

namespace {

constexpr SIZE kClient{820, 600};
constexpr SIZE kA4AtNaturalSize{793, 1122};
// Inside the black box that every page of these documents has.
constexpr POINT kMark{24, 20};

void PrintMarkedPages(const wchar_t* path, int pages, bool withText) {
    PrintJob job(path);
    for (int page = 0; page < pages; ++page) {
        job.NewPage();
        job.Box({0, 0, 100, kA4Page.height}, RGB(0, 0, 0));
        for (const TestRun& run : withText ? TextPageRuns(page) : std::vector<TestRun>()) {
            job.Text(run);
        }
    }
    job.Finish();
}

// Without polling, which would be measured too.
void WaitForMark(const HostedViewer& viewer) {
    while (viewer.PixelAt(kMark.x, kMark.y) != RGB(0, 0, 0)) {
        Require(MsgWaitForMultipleObjects(0, nullptr, FALSE, kWaitLimitMs, QS_ALLINPUT) != WAIT_TIMEOUT,
                "a page comes");
    }
}

void MeasureScrolling() {
    const auto stepsIn = [](const HostedViewer& viewer, const wchar_t* path, int page) {
        viewer.Attach(OpenDocument(path));
        viewer->GotoPosition(page, 100);
        WaitForMark(viewer);
        return [&viewer] {
            const int start = viewer.ScrollTop();
            for (int step = 0; step < 20; ++step) {
                viewer->ScrollLineDown();
                UpdateWindow(viewer.Window());
            }
            Require(viewer.ScrollTop() > start, "the view scrolls");
            viewer->GotoPosition(viewer.Page(), 100);
        };
    };
    const HostedViewer longOne({600, 450});
    const HostedViewer shortOne({600, 450}, {0, 500});
    ReportRatio("Viewer: a scroll step and its repaint, 10,000 pages / 10 pages", stepsIn(longOne, L"long.ovdf", 9'995),
                stepsIn(shortOne, L"short.ovdf", 5), 1.5, 15);
}

// Each round opens the document anew, outside the measurement, so that neither side finds its page loaded.
void MeasureFirstPage() {
    constexpr double kAllowanceSeconds = 0.020;
    const HostedViewer viewer(kClient);
    double alone = 1e9;
    double shown = 1e9;
    for (int round = 0; round < 15; ++round) {
        const OpenedDocument opened("text.ovdf", kVectorQuality);
        const auto render = [&] { return opened.Draw(Canvas(kA4AtNaturalSize.cx, kA4AtNaturalSize.cy)); };
        alone = std::min(alone, Seconds([&] { Require(render() == VR_OK, "rendering"); }));
        const auto document = OpenDocument(L"text.ovdf");
        shown = std::min(shown, Seconds([&] {
                             viewer.Attach(document);
                             WaitForMark(viewer);
                         }));
        viewer->DetachDoc();
        PumpMessages();
    }
    Report("Viewer: from AttachDoc to the first painted page", 1000 * shown, 1000 * (1.5 * alone + kAllowanceSeconds),
           "ms");
}

void MeasureBitmaps() {
    constexpr int kInViewAndNeighbours = 2 + 2;
    const HostedViewer viewer(kClient);
    viewer.Attach(OpenDocument(L"long.ovdf"));
    WaitForMark(viewer);
    viewer->DetachDoc();
    const int before = LiveGdiObjects(OBJ_BITMAP);

    viewer.Attach(OpenDocument(L"long.ovdf"));
    int most = 0;
    for (int page = 1; page <= 100; ++page) {
        if (page % 25 == 0) viewer->put_ViewRatio(viewer.Ratio() + 1);
        viewer->GotoPosition(page, kA4AtNaturalSize.cy - kClient.cy / 2);
        WaitForMark(viewer);
        if (page % 25 != 0) continue;
        // At rest: a rendering that is under way has bitmaps of its own.
        int count = 0;
        (void)WaitUntil([&] { return (count = LiveGdiObjects(OBJ_BITMAP) - before) == kInViewAndNeighbours; }, 10'000);
        most = std::max(most, count);
    }
    Require(most > 0, "bitmaps are counted");
    Report("Viewer: page bitmaps while paging through, two pages in view", most, kInViewAndNeighbours, "bitmaps");
}

}  // namespace

void RunBenchmarks() {
    PrintMarkedPages(L"long.ovdf", 10'000, false);
    PrintMarkedPages(L"short.ovdf", 10, false);
    PrintMarkedPages(L"text.ovdf", 10, true);
    MeasureScrolling();
    MeasureFirstPage();
    MeasureBitmaps();
}
