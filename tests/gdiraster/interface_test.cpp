// What every raster plug-in has from the shared exports, seen through GdiRaster.
#include "tests/gdiraster/gdi_page.h"
#include "tests/support/hostile_objects.h"

TEST_CASE("only a living context is accepted") {
    const RasterLibrary& rip = GdiRaster();
    RipContext* const destroyed = rip.RipCreate();
    CHECK(rip.RipDestroy(destroyed) == RIP_OK);
    const TestRun run(0, 0, L"A");
    ViewObjInfo record;
    for (const uintptr_t value : {uintptr_t{0}, 0x3FFFFFu, 0x80000000u, reinterpret_cast<uintptr_t>(destroyed)}) {
        auto* const context = reinterpret_cast<RipContext*>(value);
        for (const int result :
             {rip.RipRegFonts(context, nullptr, 0), rip.RipSurfaceEnable(context, &kA4Page, 0, nullptr, 100),
              rip.RipSurfaceDisable(context), rip.RipSetClipWindow(context, nullptr),
              rip.RipDrawText(context, run.text.get(), kSansId, nullptr, &run.mix),
              rip.RipDrawPath(context, {}, {}, {}, {}, {}, {}, {}, {}),
              rip.RipDrawImage(context, {}, {}, {}, {}, {}, {}), rip.RipDestroy(context)}) {
            CHECK(result == RIP_BADCONTEXT);
        }
        CHECK(rip.RipDrawTextGetInfo(context, run.text.get(), kSansId, &run.mix, &record, 1) == 0);
    }
}

TEST_CASE("the plug-in describes itself") {
    const RipCaps& caps = *GdiRaster().RipGetCaps();
    CHECK(std::string(caps.name) + "/" + caps.maker == "GDI Engine/Orvela");
    CHECK(caps.bottomUp == 1);
    CHECK(caps.formats == 0x1F);
}

TEST_CASE("a surface is scaled while it is enabled") {
    const GdiPage page(300, 200);
    XFORM transform;
    GetWorldTransform(page.dc(), &transform);
    CHECK(std::pair(transform.eM11, transform.eM22) == std::pair(0.64f, 0.64f));
    GdiRaster().RipSurfaceDisable(page.context);
    GetWorldTransform(page.dc(), &transform);
    CHECK(transform.eM11 == 1);
    CHECK(GetGraphicsMode(page.dc()) == GM_COMPATIBLE);
}

TEST_CASE("text is not drawn, and says so, without a surface or on one that was refused") {
    const GdiPage page;
    const TestRun run(10, 60, L"A");
    RipContext* const fresh = GdiRaster().RipCreate();
    const ByteBuffer data = SansFontData();
    const RipFontEntry font{kSansId, data.data(), std::ssize(data)};
    GdiRaster().RipRegFonts(fresh, &font, 1);
    CHECK(GdiRaster().RipDrawText(fresh, run.text.get(), kSansId, nullptr, &run.mix) == RIP_NOTDRAWN);
    GdiRaster().RipDestroy(fresh);

    for (const auto& [dpi, zoom] : {std::pair(kScreenDpi, 0), {kScreenDpi, -100}, {0, 100}}) {
        CAPTURE(dpi);
        CAPTURE(zoom);
        const KXPPageInfo info{.width = 200, .height = 200, .dpiX = uint16_t(dpi), .dpiY = kScreenDpi};
        CHECK(GdiRaster().RipSurfaceEnable(page.context, &info, 0, page.dc(), zoom) == RIP_OK);
        CHECK(page.Draw(run) == RIP_NOTDRAWN);
    }
    CHECK(page.InkBounds() == RECT{});
    const KXPPageInfo good{.width = 200, .height = 200, .dpiX = kScreenDpi, .dpiY = kScreenDpi};
    CHECK(GdiRaster().RipSurfaceEnable(page.context, &good, 0, page.dc(), 100) == RIP_OK);
    CHECK(page.Draw(run) == RIP_OK);
    CHECK(page.InkBounds().bottom == 60);
}

TEST_CASE("registering replaces the fonts, and skips those that are of no use") {
    const GdiPage page;
    const ByteBuffer good = SansFontData();
    const ByteBuffer withoutEm = SansFontData(0);
    const RipFontEntry fonts[] = {{1, good.data(), 0},
                                  {2, nullptr, 50},
                                  {3, good.data(), std::ssize(good) - 1},
                                  {4, withoutEm.data(), std::ssize(withoutEm)},
                                  {5, good.data(), std::ssize(good)}};
    GdiRaster().RipRegFonts(page.context, fonts, std::size(fonts));
    const TestRun run(10, 60, L"A");
    for (const int id : {1, 2, 3, 4, kSansId}) {
        CHECK(page.Draw(run, id) == RIP_NOTDRAWN);
    }
    CHECK(GdiRaster().RipDrawText(page.context, run.text.get(), 5, nullptr, nullptr) == RIP_NOTDRAWN);
    CHECK(page.InkBounds() == RECT{});
    CHECK(page.Draw(run, 5) == RIP_OK);
    CHECK(page.InkBounds().bottom == 60);
}

TEST_CASE("the clip window culls what does not overlap it") {
    const KXPPen pen{.width = 1};
    const OwnedBitmap image = Photograph(4, 4);
    OwnedPath levelLine;
    levelLine.AddFigure({{10, 50}, {40, 50}});
    const auto box = [](GdiPage& page) { page.Draw({*OwnedPath::Box({10, 10, 50, 50}), nullptr, &kOrangeBrush}); };
    const auto picture = [&](GdiPage& page) { page.Draw({*image, KXPBltPos{{10, 10, 50, 50}, {0, 0, 4, 4}}}); };
    const auto line = [&](GdiPage& page) { page.Draw({*levelLine, &pen}); };
    const auto text = [](GdiPage& page) { page.Draw({10, 50, L"A", {.size = 20}}); };
    const struct {
        std::function<void(GdiPage&)> draw;
        RECT window;
        bool drawn;
    } cases[] = {
        {box, {50, 0, 99, 99}, false},     {box, {49, 0, 99, 99}, true},     {box, {}, true},
        {picture, {0, 50, 99, 99}, false}, {picture, {0, 49, 99, 99}, true}, {line, {0, 0, 99, 99}, true},
        {line, {0, 60, 99, 99}, false},    {text, {49, 0, 99, 99}, true},    {text, {50, 0, 99, 99}, false},
    };
    for (const auto& test : cases) {
        CAPTURE(&test - cases);
        GdiPage page;
        GdiRaster().RipSetClipWindow(page.context, &test.window);
        test.draw(page);
        CHECK((page.InkBounds() != RECT{}) == test.drawn);
    }
}

TEST_CASE("drawing keeps to the caller's clip and leaves the device context as it was") {
    const GdiPage page;
    const HDC dc = page.dc();
    IntersectClipRect(dc, 0, 0, 100, 100);
    SetROP2(dc, R2_NOT);
    SetTextColor(dc, kTeal);
    const auto state = [dc] {
        RECT clip;
        POINT origin;
        GetClipBox(dc, &clip);
        GetBrushOrgEx(dc, &origin);
        return std::tuple(clip.left, clip.right, origin.x, GetROP2(dc), GetPolyFillMode(dc), GetStretchBltMode(dc),
                          GetTextColor(dc), GetTextAlign(dc), GetBkMode(dc), GetCurrentObject(dc, OBJ_FONT),
                          GetCurrentObject(dc, OBJ_PEN), GetCurrentObject(dc, OBJ_BRUSH));
    };
    const auto before = state();

    const OwnedPath shape = OwnedPath::Box({20, 20, 180, 180}, KXP_PATH_ELLIPSE | KXP_PATH_WINDING);
    const KXPPen pen{.width = 1};
    const POINT origin{3, 3};
    page.Draw({*shape, &pen, &kOrangeBrush, &origin, nullptr, nullptr, shape.get()});
    page.Draw({.image = *Photograph(4, 4), .position = {{0, 0, 200, 200}, {0, 0, 4, 4}}, .clip = shape.get()});
    page.Draw({50, 110, L"Wide", {.clip = shape.get()}});
    page.Draw({50, 110, L"Wide"});
    CHECK(state() == before);
    CHECK(page.InkBounds().right == 100);
    CHECK(page.InkBounds().bottom == 100);
}

TEST_CASE("hostile numbers neither crash nor hang, and the next object is drawn") {
    for (const int zoom : {12, 100, 400}) {
        INFO("seed ", zoom);
        const GdiPage page(300, zoom);
        DrawHostileObjects(GdiRaster(), page.context, kSansId, zoom);
        page.Draw({42747, INT32_MAX, L"Far", {.size = 134, .flags = KXP_TEXT_STRIKEOUT}});
        page.Draw({*OwnedPath::Box({0, 0, INT32_MAX, INT32_MAX}), nullptr, &kOrangeBrush});
        CHECK(CountOf(page, page.Bounds(), kOrange) == 200 * 200);
    }
}
