// The library as it is shipped, on documents that DocWriter has written.
#include <algorithm>
#include <random>

#include "tests/kxviewer/hosted.h"
#include "tests/support/files.h"
#include "tests/support/opened_document.h"
#include "tests/support/sample_pages.h"
#include "tests/support/test.h"
#include "tests/support/wait.h"

namespace {

constexpr int kPages = 8;
constexpr COLORREF kPurple = RGB(120, 30, 160);
// A page of the sample fills it from (2, 2) to the right edge and beyond the bottom.
constexpr SIZE kClient{797, 400};

const wchar_t* Sample() {
    constexpr const wchar_t* kPath = L"sample.ovdf";
    if (FileExists(kPath)) return kPath;
    PrintJob job(kPath);
    job.NewPage();
    job.Text(300, 400, L"little fish swim", {.size = 100});
    PrintEveryKindPage(job);
    for (int page = 2; page < kPages; ++page) {
        job.NewPage();
        for (const TestRun& run : TextPageRuns(page)) {
            job.Text(run);
        }
    }
    job.Finish();
    return kPath;
}

// Waits until the viewer, scrolled to the top of a page at natural size, shows just what the engine draws.
bool ShowsPage(const HostedViewer& viewer, int page) {
    const Canvas expected(kClient.cx - 4, kClient.cy);
    OpenedDocument(WideToAnsi(Sample()).c_str(), kVectorQuality).Draw(expected, page);
    viewer->put_CurrentPage(page + 1);
    return WaitUntil([&] {
        return Differences(expected, Canvas(WindowDC(viewer.Window()), {2, 0, kClient.cx - 2, kClient.cy})) == 0;
    });
}

int CountOf(const Canvas& picture, COLORREF colour) {
    return CountOf(picture, picture.Bounds(), colour);
}

}  // namespace

TEST_CASE("a page that cannot be read is crossed out at every ratio and as a thumbnail, and only that page") {
    constexpr COLORREF kCrossed = RGB(128, 128, 128);
    // The line that says why is darker than the cross, however smooth its letters are.
    const auto saying = [](const Canvas& picture) {
        int count = 0;
        for (LONG y = 0; y < picture.Bounds().bottom; ++y) {
            for (LONG x = 0; x < picture.Bounds().right; ++x) {
                const COLORREF colour = picture.At(x, y);
                count += std::max({GetRValue(colour), GetGValue(colour), GetBValue(colour)}) < 128;
            }
        }
        return count;
    };
    HostedViewer viewer(kClient);
    HostedMiniature miniature({250, 500});
    PrintWithUnreadablePage(L"damaged.ovdf", kPurple);
    viewer.Attach(OpenDocument(L"damaged.ovdf"));
    viewer->put_MiniatureWnd(miniature.get());
    // Renderings that are given up on the way say nothing of their pages.
    for (const LONG ratio : {400, 50, 150, 100, 300}) {
        viewer->put_ViewRatio(ratio);
        viewer->put_CurrentPage(1 + ratio % 3);
        PumpMessages();
    }
    for (const LONG ratio : {50, 100, 400}) {
        INFO("at ", ratio, "%");
        viewer->put_ViewRatio(ratio);
        for (const LONG page : {1, 2, 3}) {
            INFO("page ", page);
            viewer->put_CurrentPage(page);
            CHECK(WaitUntil([&] {
                const Canvas picture = viewer.Picture();
                const bool isPurple = CountOf(picture, kPurple) > 100'000;
                const bool isCrossed = CountOf(picture, kCrossed) > 400 && saying(picture) > 20;
                return page == 2 ? !isPurple && isCrossed : isPurple && !CountOf(picture, kCrossed);
            }));
        }
    }
    CHECK(WaitUntil([&] {
        const Canvas picture = miniature.Picture();
        return CountOf(picture, kCrossed) > 200 && CountOf(picture, kPurple) > 2 * 5'000;
    }));
}

TEST_CASE("a document from a stream does not depend on that stream afterwards") {
    const auto document = NewDocument();
    const ByteBuffer bytes = LoadFile(Sample());
    ComPtr<IStream> stream;
    CreateStreamOnHGlobal(nullptr, TRUE, stream.Receive());
    stream->Write(bytes.data(), bytes.size(), nullptr);
    REQUIRE(Ask(document, &IViewerDoc::OpenStream, stream.get(), nullptr));
    stream->SetSize({});

    HostedViewer viewer(kClient);
    viewer.Attach(document);
    CHECK(ShowsPage(viewer, 1));
}

TEST_CASE("the highlight of a hit lies on its word, and a drag over the word selects it") {
    HostedViewer viewer(kClient);
    viewer.Attach(OpenDocument(Sample()));
    REQUIRE(ShowsPage(viewer, 0));
    const RECT line = viewer.Picture().InkBounds();
    REQUIRE(viewer.Find(L"FISH") == 1);
    viewer->put_CurrentPage(1);

    // Black is now the paper of the word. The line has no descenders, so its ink spans the height of the letters.
    const Canvas picture = viewer.Picture();
    std::vector<int> columns;
    for (int x = 0; x < kClient.cx; ++x) {
        if (picture.At(x, line.top - 1) == 0 && picture.At(x, line.bottom) == 0) columns.push_back(x);
    }
    // By the advances of the font, "little " is 65.8 pixels wide and "fish" 49.8.
    REQUIRE(!columns.empty());
    CHECK(std::abs(columns.front() - (2 + 96 + 66)) <= 2);
    CHECK(std::abs(columns.back() - (2 + 96 + 66 + 50)) <= 2);

    viewer->put_CurrentTool(TOOL_TEXT);
    const int middle = (line.top + line.bottom) / 2;
    viewer.Drag({columns.front(), middle}, {columns.back(), middle});
    CHECK(viewer.SelectedText() == L"fish");
}

TEST_CASE("anything may happen while pages render") {
    constexpr unsigned kSeed = 20261226;
    MESSAGE("seed ", kSeed);
    std::mt19937 generator(kSeed);
    const auto below = [&](int limit) { return static_cast<int>(generator() % limit); };
    const auto somewhere = [&] { return POINT{below(600), below(400)}; };

    const auto play = [&](int steps) {
        const auto document = OpenDocument(Sample());
        HostedViewer viewers[] = {HostedViewer(), HostedViewer({600, 400}, {0, 520})};
        HostedMiniature miniature;
        using Viewer = const HostedViewer&;
        const std::function<void(Viewer)> actions[] = {
            [&](Viewer viewer) { SendMessageW(viewer.Window(), WM_VSCROLL, below(SB_ENDSCROLL), 0); },
            [&](Viewer viewer) { viewer->GotoPosition(below(kPages + 2), below(3000) - 500); },
            [&](Viewer viewer) { viewer->put_ViewRatio(below(250)); },
            [&](Viewer viewer) { viewer->put_AutoViewMode(static_cast<KXVIEW_AUTOMODE>(below(4))); },
            [&](Viewer viewer) { viewer->put_ViewStyle(static_cast<KXVIEW_STYLE>(below(3))); },
            [&](Viewer viewer) { viewer->put_ViewQuality(static_cast<KXVIEW_QUALITY>(below(3))); },
            [&](Viewer viewer) { viewer->put_CurrentTool(static_cast<KXVIEW_TOOL>(below(4))); },
            [&](Viewer viewer) {
                viewer.Resize({below(800), below(480)});
            },
            [&](Viewer viewer) { viewer.Find(L"Page", static_cast<KXVIEW_FINDDIR>(below(2))); },
            [&](Viewer viewer) { viewer.Mouse(below(2) ? WM_LBUTTONDOWN : WM_LBUTTONUP, somewhere()); },
            [&](Viewer viewer) { viewer.Mouse(WM_MOUSEMOVE, somewhere()); },
            [&](Viewer viewer) { below(3) ? viewer.Attach(document) : void(viewer->DetachDoc()); },
            [&](Viewer viewer) { viewer->put_MiniatureWnd(below(4) ? miniature.get() : nullptr); },
            [&](Viewer) {
                miniature.Resize({below(350), below(500)});
            },
        };
        for (int step = 0; step < steps; ++step) {
            actions[below(std::size(actions))](viewers[below(2)]);
            if (below(3)) PumpMessages();
        }
        viewers[0].Resize(kClient);
        viewers[0]->put_ViewQuality(QUALITY_NORMAL);
        viewers[0].Attach(document);
        CHECK(ShowsPage(viewers[0], 1));
    };
    play(100);  // the system keeps some objects of its own after their first use
    const int before = LiveGdiObjects();
    play(500);
    CHECK(LiveGdiObjects() == before);
}

TEST_CASE("a search that is stopped finds nothing and moves nothing") {
    constexpr int kLongPages = 300;
    PrintJob job(L"haystack.ovdf");
    for (int page = 0; page < kLongPages; ++page) {
        job.NewPage();
        const bool needle = page == 1 || page == kLongPages - 1;
        job.Text(300, 400, needle ? L"hay needle hay" : L"hay hay hay", {.size = 100});
    }
    job.Finish();
    HostedViewer viewer(kClient);
    viewer.Attach(OpenDocument(L"haystack.ovdf"));
    REQUIRE(viewer.Find(L"needle") == 2);
    const int top = viewer.ScrollTop();

    // Each waits in the queue, and is the first message that the search answers.
    for (const UINT stop : {UINT{WM_KEYDOWN}, UINT{WM_CANCELMODE}}) {
        CAPTURE(stop);
        PostMessageW(viewer.Window(), stop, VK_ESCAPE, 0);
        CHECK(viewer.Find(L"needle") == -1);
        CHECK(viewer.Page() == 2);
        CHECK(viewer.ScrollTop() == top);
    }
    CHECK(viewer.Find(L"needle") == kLongPages);
    CHECK(viewer.Find(L"needle", FIND_UP) == 2);
}
