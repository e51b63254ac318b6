// Both raster plug-ins behind the engine, on the page that has every kind of object.
#include <algorithm>
#include <atomic>

#include "platform/win/thread.h"
#include "tests/support/opened_document.h"
#include "tests/support/sample_pages.h"
#include "tests/support/tangle.h"
#include "tests/support/test.h"
#include "tests/support/wait.h"

namespace {

constexpr int kPageWidth = 793;  // pixels at a zoom of 100
constexpr int kPageHeight = 1122;

// Every kind of object, and then pages of text.
constexpr int kSamplePages = 12;

const char* SampleDocument() {
    [[maybe_unused]] static const bool printed = [] {
        PrintJob job(L"sample.ovdf");
        PrintEveryKindPage(job);
        for (int page = 1; page < kSamplePages; ++page) {
            job.NewPage();
            job.Text(200, 200, TextPageLine(page, 0));
            job.Image(*Photograph(60, 60, page), {200, 400, 800, 1000});
        }
        job.Finish();
        return true;
    }();
    return "sample.ovdf";
}

// The mean colour of a square, in which smooth and hard edges come to the same.
COLORREF MeanColour(const Canvas& canvas, POINT corner, int side) {
    int red = 0, green = 0, blue = 0;
    const int count = side * side;
    for (int i = 0; i < count; ++i) {
        const COLORREF colour = canvas.At(corner.x + i % side, corner.y + i / side);
        red += GetRValue(colour);
        green += GetGValue(colour);
        blue += GetBValue(colour);
    }
    return RGB(red / count, green / count, blue / count);
}

POINT PixelOf(const ColourProbe& probe) {
    return {MulDiv(probe.at.x, kScreenDpi, kA4Page.dpiX), MulDiv(probe.at.y, kScreenDpi, kA4Page.dpiY)};
}

bool SameRecords(const std::vector<ViewObjInfo>& a, const std::vector<ViewObjInfo>& b) {
    return std::ranges::equal(std::as_bytes(std::span(a)), std::as_bytes(std::span(b)));
}

}  // namespace

TEST_CASE("the plug-ins agree on every kind of object, also with images that the other one asked for") {
    const OpenedDocument doc(SampleDocument(), kGdiQuality);
    Canvas gdi(kPageWidth, kPageHeight);
    Canvas vector(kPageWidth, kPageHeight);
    REQUIRE(doc.Draw(gdi) == VR_OK);
    const auto gdiRecords = doc.Records();
    Engine().ViewSetQuality(doc.handle(), kVectorQuality);
    REQUIRE(doc.Draw(vector) == VR_OK);
    gdi.SaveBmp(L"gdi.bmp");
    vector.SaveBmp(L"vector.bmp");

    CHECK(CharactersOf(gdiRecords).starts_with(L"Every kind of object\r\nEmbedded text"));
    CHECK(SameRecords(gdiRecords, doc.Records()));
    CHECK(Differences(gdi, vector) > 0);  // or the quality has not changed

    for (const ColourProbe& probe : EveryKindProbes()) {
        INFO(std::string(probe.what));
        const auto [x, y] = PixelOf(probe);
        CHECK(ColourDistance(gdi.At(x, y), probe.colour) <= 8);
        CHECK(ColourDistance(vector.At(x, y), probe.colour) <= 8);
    }

    constexpr int kSide = 16;
    for (POINT at{}; at.y + kSide <= kPageHeight; at.y += kSide) {
        for (at.x = 0; at.x + kSide <= kPageWidth; at.x += kSide) {
            const int distance = ColourDistance(MeanColour(gdi, at, kSide), MeanColour(vector, at, kSide));
            CHECK_MESSAGE(distance <= 50, "at ", at.x, ", ", at.y);
        }
    }
}

TEST_CASE("drawing leaks no GDI objects") {
    Canvas canvas(kPageWidth, kPageHeight);
    const auto drawAndClose = [&](int quality, std::initializer_list<int> zooms) {
        const OpenedDocument doc(SampleDocument(), quality);
        for (const int zoom : zooms) {
            REQUIRE(doc.Draw(canvas, 0, zoom) == VR_OK);
        }
    };
    for (const int quality : {kGdiQuality, kVectorQuality}) {
        CAPTURE(quality);
        drawAndClose(quality, {100});  // the system keeps some of its own after their first use
        const int before = LiveGdiObjects();
        drawAndClose(quality, {12, 100, 400});
        const UniqueBrush proofOfCounting(CreateSolidBrush(0));
        CHECK(LiveGdiObjects() == before + 1);
    }
}

TEST_CASE("threads that draw, search and change the quality share one document") {
    std::vector<std::wstring> texts;
    for (int page = 0; page < kSamplePages; ++page) {
        texts.push_back(CharactersOf(OpenedDocument(SampleDocument()).Records(page)));
    }
    std::atomic<int> faults = 0;
    for (int round = 0; round < 8; ++round) {
        const OpenedDocument doc(SampleDocument());
        const auto forEachPage = [&](auto isRight) {
            return [&, isRight] {
                for (int page = 0; page < kSamplePages; ++page) {
                    faults += !isRight(page);
                }
            };
        };
        const auto draw = [&](int page) {
            const Canvas canvas(100, 100);
            return doc.Draw(canvas, page, 25) == VR_OK && canvas.InkBounds().bottom > 70;
        };
        const Thread screen(forEachPage(draw));
        const Thread thumbnails(forEachPage([&](int page) { return draw(kSamplePages - 1 - page); }));
        const Thread search(forEachPage([&](int page) { return CharactersOf(doc.Records(page)) == texts[page]; }));
        forEachPage([&](int page) { return Engine().ViewSetQuality(doc.handle(), page % 2) == VR_OK; })();
    }
    CHECK(faults == 0);
}

TEST_CASE("the page count and the geometry do not wait for a page that is being drawn") {
    struct Pause {
        Event reached;
        Event over;
    } pause;
    const auto waitInside = [](void* user) WINAPI {
        static_cast<Pause*>(user)->reached.Set();
        return static_cast<int>(static_cast<Pause*>(user)->over.Wait());
    };
    const OpenedDocument doc(SampleDocument());
    const Canvas canvas(10, 10);
    const ViewRenderParams params{0, canvas.dc(), waitInside, &pause};
    Engine().ViewPageStart(doc.handle(), 0);
    const Thread render([&] { Engine().ViewPageRender(doc.handle(), 0, 100, &params); });
    CHECK(pause.reached.Wait(kWaitLimitMs));

    Event measured;
    const Thread measure([&] {
        int size[2];
        const int dpi[] = {kScreenDpi, kScreenDpi};
        const int last = Engine().ViewGetPageCount(doc.handle()) - 1;
        if (Engine().ViewGetPageRealSize(doc.handle(), last, 100, dpi, size) == VR_OK) measured.Set();
    });
    CHECK(measured.Wait(kWaitLimitMs));
    pause.over.Set();
}

TEST_CASE("a caller who no longer wants the page is heard in the middle of a heavy shape, by either plug-in") {
    constexpr uint32_t kSeed = 8000;
    MESSAGE("seed ", kSeed);
    PrintTangleDocument(L"tangle.ovdf", kSeed);
    for (const int quality : {kGdiQuality, kVectorQuality}) {
        CAPTURE(quality);
        const OpenedDocument doc("tangle.ovdf", quality);
        REQUIRE(Engine().ViewPageStart(doc.handle(), 0) == VR_OK);
        const auto render = [&](int stopAt) {
            struct Asked {
                int count;
                int stopAt;
            } asked{0, stopAt};
            const Canvas canvas(200, 200);
            const ViewRenderParams params{0, canvas.dc(),
                                          [](void* user) WINAPI {
                                              auto& asked = *static_cast<Asked*>(user);
                                              return +(++asked.count == asked.stopAt);
                                          },
                                          &asked};
            CHECK(Engine().ViewPageRender(doc.handle(), 0, 100, &params) == VR_OK);
            return std::pair(asked.count, CountOf(canvas, canvas.Bounds(), RGB(0, 0, 0)));
        };
        // The shape asks several times, and the bar below it once more.
        const auto [questions, ink] = render(0);
        CHECK(questions > 3);
        CHECK(ink > 10'000 + 200 * 10);
        // Asked to stop in the shape, the page leaves the rest of it and the bar out, and asks no more.
        CHECK(render(1) == std::pair(1, 0));
    }
}
