#include "viewovd/print/tiles.h"

#include "tests/support/test.h"

TEST_CASE("a page is laid out as it is, turned, split, or not at all") {
    constexpr Paper kA4{600, 600, 4960, 7016};
    const auto page = [](uint32_t width, uint32_t height, uint16_t dpiX = 300, uint16_t dpiY = 300) {
        return KXPPageInfo{{}, width, height, dpiX, dpiY};
    };
    const auto at = [](int x, int y, bool remnant = false) { return PrintTile{300, 300, 0, x, y, remnant}; };
    const struct {
        const char* what;
        KXPPageInfo page;
        PrintSettings settings;
        std::vector<PrintTile> tiles;
    } cases[] = {
        {"fits just", page(2481, 3509), {.align = 3}, {at(0, 0)}},
        {"offsets", page(2480, 3508), {.hOffset = 1, .vOffset = 2.55}, {at(118, 301)}},
        {"centred one way", page(1001, 1000), {.align = kCentreAcross, .hOffset = 5, .vOffset = 1}, {at(740, 118)}},
        {"a unit too wide", page(2482, 3508), {}, {}},
        {"turned", page(3000, 2000), {.align = 3}, {{300, 300, 90, 240, 254}}},
        {"turned, with two resolutions", page(1100, 1600, 100, 200), {.align = 3}, {{200, 100, 90, 27, 35}}},
        {"may not be turned", page(3508, 2480), {.rotation = 0}, {}},
        {"tall", page(1000, 8000), {.align = kCentreAcross}, {at(740, 0), at(740, -3509), at(740, -7018)}},
        {"tall, not centred", page(1000, 8000), {}, {}},
        {"narrower by an inch of paper", page(2180, 4000), {.align = kCentreAcross}, {at(150, 0), at(150, -3509)}},
        {"narrower by less", page(2181, 4000), {.align = kCentreAcross}, {}},
        {"a rest of half an inch", page(1000, 3509 + 150), {.align = kCentreAcross}, {at(740, 0), at(740, -3509)}},
        {"a narrower rest", page(1000, 3509 + 149), {.align = kCentreAcross}, {at(740, 0), at(740, -3509, true)}},
        {"wide, with a narrow rest",
         page(5000, 1000),
         {.align = kCentreDown},
         {at(0, 1254), at(-2481, 1254), at(-4962, 1254, true)}},
        {"wide, centred both ways", page(4000, 1000), {.align = 3}, {at(0, 1254), at(-2481, 1254)}},
        {"pushed onto another sheet",
         page(1000, 7000),
         {.align = 1, .vOffset = 1},
         {at(740, 118), at(740, -3391), at(740, -6900, true)}},
        {"endless", page(1000, UINT32_MAX), {.align = kCentreAcross}, {}},
        {"without a resolution", page(10, 10, 0), {}, {}},
    };
    for (const auto& test : cases) {
        INFO(std::string(test.what));
        CHECK(LayoutTiles(kA4, test.page, test.settings) == test.tiles);
    }
    CHECK(LayoutTiles(kA4, page(1000, 3509 * 12), {.align = kCentreAcross}).size() == 12);
}
