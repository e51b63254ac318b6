// A shape that crosses itself everywhere, clipped by itself: both plug-ins paint what GDI itself paints, and stop in
// the middle when asked to.
#include <cmath>

#include "core/scanline.h"
#include "tests/companions/vectorraster/vector_page.h"
#include "tests/support/files.h"
#include "tests/support/tangle.h"
#include "tests/support/test.h"

namespace {

constexpr int kSide = 200;
constexpr uint32_t kSeed = 8000;
constexpr KXPPageInfo kPage{
    .width = kSide * kUnit, .height = kSide * kUnit, .dpiX = kScreenDpi * kUnit, .dpiY = kScreenDpi * kUnit};
constexpr KXPBrush kBlackBrush{KXP_BRUSH_SOLID, {kBlack}};

// The page that a plug-in draws, and whether the caller stops it.
class PlugInPage : Pinned {
public:
    PlugInPage(const wchar_t* name, Canvas& canvas) : rip(BuiltPlugIn(name)), context(rip.RipCreate()) {
        canvas.Clear();
        rip.RipSurfaceEnable(context, &kPage, 0, canvas.dc(), 100);
    }
    ~PlugInPage() {
        rip.RipSurfaceDisable(context);
        rip.RipDestroy(context);
    }

    // Asks to stop from the question with that number, counted from 1; 0 never does.
    void StopAt(int question) {
        stopAt_ = question;
        REQUIRE(bool(rip.RipSetAbortProc));
        CHECK(rip.RipSetAbortProc(context, Answer, this) == RIP_OK);
    }

    int Fill(const KXPPath& path, const KXPPath* clip) const {
        const KXPMix plain{};
        return rip.RipDrawPath(context, &path, nullptr, &kBlackBrush, nullptr, nullptr, nullptr, clip, &plain);
    }

    int questions = 0;

    const RasterLibrary& rip;
    RipContext* const context;

private:
    static int WINAPI Answer(void* page) {
        auto& self = *static_cast<PlugInPage*>(page);
        return ++self.questions == self.stopAt_;
    }

    int stopAt_ = 0;
};

// What GDI itself makes of each fill through its clip, one after the other, on the transform that the plug-ins set.
void DrawByGdi(Canvas& canvas, std::initializer_list<std::pair<const KXPPath*, const KXPPath*>> fills) {
    canvas.Clear();
    const HDC dc = canvas.dc();
    const ScopedSaveDC saved(dc);
    SetGraphicsMode(dc, GM_ADVANCED);
    const XFORM scaling{.eM11 = 1.0f / kUnit, .eM22 = 1.0f / kUnit};
    SetWorldTransform(dc, &scaling);
    const ScopedSelect brush(dc, GetStockObject(BLACK_BRUSH));
    const auto build = [dc](const KXPPath& shape) {
        const KXPSubPath& figure = shape.subpaths[0];
        std::vector<POINT> points;
        for (const KXPPoint& point : PointsOf(figure)) {
            points.push_back({point.x, point.y});
        }
        SetPolyFillMode(dc, shape.flags & KXP_PATH_WINDING ? WINDING : ALTERNATE);
        BeginPath(dc);
        Polygon(dc, points.data(), std::ssize(points));
        EndPath(dc);
    };
    for (const auto& [path, clip] : fills) {
        const ScopedSaveDC within(dc);
        build(*clip);
        SelectClipPath(dc, RGN_AND);
        build(*path);
        FillPath(dc);
    }
}

}  // namespace

TEST_CASE("a shape that crosses itself everywhere paints what GDI paints, through itself as the clip") {
    MESSAGE("seed ", kSeed);
    Canvas expected(kSide, kSide), seen(kSide, kSide);
    for (const size_t points : {1000u, 8000u}) {
        for (const uint16_t rule : {uint16_t{}, KXP_PATH_WINDING}) {
            const OwnedPath tangle = Tangle(points, InUnits({20, 20, 180, 180}), kSeed + points, rule);
            DrawByGdi(expected, {{tangle.get(), tangle.get()}});
            const int painted = CountOf(expected, expected.Bounds(), kBlack);
            CAPTURE(points);
            CAPTURE(rule);
            CHECK(painted > 10'000);
            for (const wchar_t* plugIn : {L"GdiRaster.dll", L"VectorRaster.dll"}) {
                CAPTURE(WideToAnsi(plugIn));
                PlugInPage(plugIn, seen).Fill(*tangle, tangle.get());
                if (points < kManyPoints && plugIn[0] == L'V') {
                    // Fewer edges are smoothed: only the clip has GDI's hard edges.
                    CHECK(CountOf(seen, seen.Bounds(), kWhite) >= kSide * kSide - painted);
                } else {
                    CHECK(Differences(seen, expected) == 0);
                }
            }
        }
    }
}

TEST_CASE("objects that share a heavy clip, and those after them within another, paint what GDI paints") {
    const OwnedPath first = Tangle(8'000, InUnits({20, 20, 180, 180}), kSeed, 0);
    const OwnedPath second = Tangle(8'000, InUnits({20, 20, 180, 180}), kSeed + 1, 0);
    const OwnedPath left = Polygon({{0, 0}, {400, 0}, {400, 800}, {0, 800}});
    const OwnedPath right = Polygon({{400, 0}, {800, 0}, {800, 800}, {400, 800}});
    const std::initializer_list<std::pair<const KXPPath*, const KXPPath*>> fills = {
        {left.get(), first.get()}, {right.get(), first.get()}, {left.get(), second.get()}, {right.get(), first.get()}};
    Canvas expected(kSide, kSide), seen(kSide, kSide);
    DrawByGdi(expected, fills);
    for (const wchar_t* plugIn : {L"GdiRaster.dll", L"VectorRaster.dll"}) {
        CAPTURE(WideToAnsi(plugIn));
        {
            const PlugInPage page(plugIn, seen);
            for (const auto& [path, clip] : fills) {
                CHECK(page.Fill(*path, clip) == RIP_OK);
            }
        }
        CHECK(Differences(seen, expected) == 0);
    }
}

TEST_CASE("many points that do not cross keep smooth edges") {
    std::vector<KXPPoint> round;
    for (int i = 0; i < 4'000; ++i) {
        const double angle = i * 2 * 3.14159265358979 / 4'000;
        round.push_back({std::lround(400 + 300 * std::cos(angle)), std::lround(400 + 300 * std::sin(angle))});
    }
    Canvas canvas(kSide, kSide);
    PlugInPage(L"VectorRaster.dll", canvas).Fill(*Polygon(round), nullptr);
    const int black = CountOf(canvas, canvas.Bounds(), kBlack);
    const int white = CountOf(canvas, canvas.Bounds(), kWhite);
    CHECK(black == doctest::Approx(3.14159 * 75 * 75).epsilon(0.02));
    CHECK(kSide * kSide - black - white > 200);  // shades along the edge
}

TEST_CASE("a heavy shape stops in its middle when the caller asks, and is whole when nobody does") {
    const OwnedPath tangle = Tangle(8'000, InUnits({20, 20, 180, 180}), kSeed, 0);
    Canvas canvas(kSide, kSide);
    for (const wchar_t* plugIn : {L"GdiRaster.dll", L"VectorRaster.dll"}) {
        CAPTURE(WideToAnsi(plugIn));
        for (const bool clipped : {false, true}) {
            CAPTURE(clipped);
            const auto draw = [&](int stopAt) {
                PlugInPage page(plugIn, canvas);
                page.StopAt(stopAt);
                CHECK(page.Fill(*tangle, clipped ? tangle.get() : nullptr) == RIP_OK);
                return page.questions;
            };
            CHECK(draw(1) == 1);
            CHECK(canvas.InkBounds() == RECT{});
            CHECK(draw(0) > 3);
            const int whole = CountOf(canvas, canvas.Bounds(), kBlack);
            CHECK(whole > 10'000);
            CHECK(draw(3) == 3);
            CHECK(CountOf(canvas, canvas.Bounds(), kBlack) < whole);
        }
    }
}
