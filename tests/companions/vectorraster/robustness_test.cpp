// Every kind of device context, several threads, and numbers that no sane document holds.
#include <atomic>
#include <deque>

#include "platform/win/thread.h"
#include "tests/companions/vectorraster/vector_page.h"
#include "tests/support/hostile_objects.h"
#include "tests/support/test.h"
#include "tests/support/wait.h"

namespace {

constexpr int kSide = 100;

void DrawSample(VectorPage& page) {
    page.Fill(*OwnedPath::Box({10, 10, 250, 170}, KXP_PATH_ELLIPSE), kRed);
    page.Image(*Bilevel({"#.#", ".#."}), {50, 20, 90, 60});
    page.Text({L"Lo", {5, 90}, 30, KXP_TEXT_BOLD});
    page.Text({L"Ag", {40, 90}, 20, 0, kInstalledFont});
}

}  // namespace

TEST_CASE("a page comes out the same on every kind of device context, from its viewport origin") {
    Canvas expected(kSide, kSide), seen(kSide, kSide);
    Drawn(expected, DrawSample);
    const auto check = [&](HDC dc) {
        PatBlt(dc, 0, 0, 2 * kSide, 2 * kSide, WHITENESS);
        SetViewportOrgEx(dc, 30, 17, nullptr);
        {
            VectorPage page(dc);
            DrawSample(page);
        }
        SetViewportOrgEx(dc, 0, 0, nullptr);
        BitBlt(seen.dc(), 0, 0, kSide, kSide, dc, 30, 17, SRCCOPY);
        CHECK(Differences(seen, expected) == 0);
    };

    SUBCASE("a bottom-up bitmap of 24 bits") {
        const BITMAPINFO info{.bmiHeader = {sizeof(BITMAPINFOHEADER), 2 * kSide + 1, 2 * kSide, 1, 24}};
        void* bits = nullptr;
        const UniqueBitmap bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        check(BitmapDC(bitmap.get()));
    }
    SUBCASE("a device bitmap") {
        const UniqueBitmap bitmap(CreateCompatibleBitmap(WindowDC(), 2 * kSide, 2 * kSide));
        check(BitmapDC(bitmap.get()));
    }
    SUBCASE("a window") {
        const Unique<HWND, DestroyWindow> window(
            CreateWindowW(L"Static", L"", WS_POPUP | WS_VISIBLE, 9, 9, 2 * kSide, 2 * kSide, {}, {}, {}, {}));
        PumpMessages();
        check(WindowDC(window.get()));
    }
}

TEST_CASE("what the device context held and what its clip shuts out are kept") {
    Canvas canvas(kSide, kSide);
    PatBlt(canvas.dc(), 0, 0, 10, 10, BLACKNESS);
    ExcludeClipRect(canvas.dc(), 20, 20, 30, 30);
    VectorPage(canvas.dc()).Fill(*OwnedPath::Box(InUnits({10, 10, 40, 40})), kRed);
    CHECK(CountOf(canvas, canvas.Bounds(), kBlack) == 100);
    CHECK(CountOf(canvas, canvas.Bounds(), kRed) == 800);
}

TEST_CASE("a small window on a huge page needs no more than the window") {
    Canvas canvas(kSide, kSide);
    SetViewportOrgEx(canvas.dc(), -100'000, -100'000, nullptr);
    VectorPage(canvas.dc(), 400, 150'000).Fill(*OwnedPath::Box({100'010, 100'020, 100'030, 100'050}), kRed);
    CHECK(canvas.InkBounds() == RECT{10, 20, 30, 50});
}

TEST_CASE("threads with their own contexts draw side by side") {
    Canvas expected(kSide, kSide);
    Drawn(expected, DrawSample);
    std::atomic<int> right = 0;
    std::deque<Thread> threads;
    for (int i = 0; i < 4; ++i) {
        threads.emplace_back([&] {
            Canvas canvas(kSide, kSide);
            for (int round = 0; round < 15; ++round) {
                right += Differences(Drawn(canvas, DrawSample), expected) == 0;
            }
        });
    }
    threads.clear();
    CHECK(right == 60);
}

TEST_CASE("hostile numbers neither crash nor hang, and the next object is drawn") {
    constexpr unsigned kSeed = 20'240'611;
    MESSAGE("seed ", kSeed);
    Canvas canvas(kSide, kSide);
    for (const int zoom : {100, 400, 1, 100'000}) {
        VectorPage page(canvas.dc(), zoom, UINT32_MAX);
        DrawHostileObjects(page.rip, page.context, kStoredFont, kSeed + zoom);
        page.Fill(*OwnedPath::Box({0, 0, INT32_MAX, INT32_MAX}), RGB(1, 2, zoom));
        page.rip.RipSurfaceDisable(page.context);
        CHECK(CountOf(canvas, canvas.Bounds(), RGB(1, 2, zoom)) == kSide * kSide);
    }
}
