// Both plug-ins, loaded as the engine loads them, on the lines of a fine drawing.
#include <algorithm>
#include <cmath>
#include <functional>

#include "core/path.h"
#include "platform/win/bindings.h"
#include "tests/support/canvas.h"
#include "tests/support/files.h"
#include "tests/support/test.h"

namespace {

constexpr uint16_t kDpi = 600;
constexpr COLORREF kInk = RGB(0, 0, 0);
constexpr KXPBrush kInkBrush{KXP_BRUSH_SOLID, {kInk}};
constexpr int kZooms[] = {25, 71, 100, 400};
constexpr LONG kLength = 1500;  // page units

constexpr const wchar_t* kPlugins[] = {L"GdiRaster.dll", L"VectorRaster.dll"};

double ScaleAt(int zoom) {
    return zoom * kScreenDpi / (kDpi * 100.0);
}

// A fresh canvas for each object, which is all that it shows.
class LonePage : public Canvas {
public:
    LonePage(const wchar_t* plugin, int zoom)
        : Canvas(std::lround((kLength + 200) * ScaleAt(zoom)) + 8, std::lround((kLength + 200) * ScaleAt(zoom)) + 8),
          rip_(BuiltPlugIn(plugin)),
          zoom_(zoom) {}

    void Draw(const KXPPath& path, const KXPPen* pen, const KXPBrush* brush) {
        Clear();
        RipContext* context = rip_.RipCreate();
        const KXPPageInfo info{.width = 20'000, .height = 20'000, .dpiX = kDpi, .dpiY = kDpi};
        REQUIRE(rip_.RipSurfaceEnable(context, &info, 0, dc(), zoom_) == RIP_OK);
        CHECK(rip_.RipDrawPath(context, &path, pen, brush, nullptr, nullptr, nullptr, nullptr, nullptr) == RIP_OK);
        rip_.RipSurfaceDisable(context);
        rip_.RipDestroy(context);
    }

    bool IsInk(int x, int y) const {
        const COLORREF pixel = At(x, y);
        return std::max<int>({GetRValue(pixel), GetGValue(pixel), GetBValue(pixel)}) < 200;
    }

    // The columns strictly inside a span of the page, and the rows with ink in each of them.
    std::vector<int> InkRowsOfColumns(LONG from, LONG to) const {
        std::vector<int> rows;
        const double scale = ScaleAt(zoom_);
        for (int x = std::floor(from * scale) + 1; x < std::ceil(to * scale) - 1; ++x) {
            int count = 0;
            for (int y = 0; y < Bounds().bottom; ++y) {
                count += IsInk(x, y);
            }
            rows.push_back(count);
        }
        return rows;
    }

private:
    const RasterLibrary& rip_;
    int zoom_;
};

OwnedPath Figure(std::vector<KXPPoint> points) {
    OwnedPath path;
    path.AddFigure(std::move(points));
    return path;
}

// One page unit thick, from (x, y) and rising by so much along its length.
OwnedPath ThinQuad(LONG x, LONG y, LONG rise) {
    return Figure({{x, y}, {x + kLength, y + rise}, {x + kLength, y + rise + 1}, {x, y + 1}});
}

// A quarter of a circle one page unit thick, from its top going right and down.
OwnedPath ThinArc(LONG x, LONG y) {
    constexpr double kControl = 0.5523;
    const LONG outer = kLength;
    const LONG inner = kLength - 1;
    const auto along = [](LONG radius) { return static_cast<LONG>(std::lround(radius * kControl)); };
    return Figure({{x, y},
                   ControlPoint(x + along(outer), y),
                   ControlPoint(x + outer, y + outer - along(outer)),
                   {x + outer, y + outer},
                   {x + inner, y + outer},
                   ControlPoint(x + inner, y + outer - along(inner)),
                   ControlPoint(x + along(inner), y + 1),
                   {x, y + 1}});
}

// A fresh page of each plug-in at each zoom.
void OnEveryPage(const std::function<void(LonePage& page, int zoom)>& check) {
    for (const wchar_t* plugin : kPlugins) {
        for (const int zoom : kZooms) {
            CAPTURE(std::string(plugin, plugin + wcslen(plugin)));
            CAPTURE(zoom);
            LonePage page(plugin, zoom);
            check(page, zoom);
        }
    }
}

}  // namespace

TEST_CASE("a line thinner than a pixel keeps ink in every column, level, slanted or curved, filled or stroked") {
    OnEveryPage([](LonePage& page, int) {
        const auto allColumnsInked = [&](LONG from, LONG to) {
            const std::vector<int> rows = page.InkRowsOfColumns(from, to);
            const auto inked = std::ranges::count_if(rows, [](int count) { return count > 0; });
            CAPTURE(inked);
            CAPTURE(rows.size());
            CHECK(inked == std::ssize(rows));
            return rows;
        };
        for (int i = 0; i < 20; ++i) {
            CAPTURE(i);
            const LONG x = 40 + 5 * i;
            const LONG y = 50 + 3 * i;
            page.Draw(*ThinQuad(x, y, 0), nullptr, &kInkBrush);
            const std::vector<int> level = allColumnsInked(x, x + kLength);
            CHECK(std::ranges::max(level) <= 2);  // it does not grow to a heavy line
            page.Draw(*ThinQuad(x, y, kLength * (i + 1) / 20), nullptr, &kInkBrush);
            allColumnsInked(x, x + kLength);
        }
        page.Draw(*ThinArc(60, 50), nullptr, &kInkBrush);
        allColumnsInked(60, 60 + kLength);
        for (const uint16_t width : {0, 1}) {
            CAPTURE(width);
            const KXPPen pen{.width = width, .colour = kInk};
            page.Draw(*Figure({{47, 61}, {47 + kLength, 61 + kLength / 3}}), &pen, nullptr);
            allColumnsInked(47, 47 + kLength);
        }
    });
}

TEST_CASE("a shape of a pixel or more keeps its weight, and a large fill its edges") {
    for (const wchar_t* plugin : kPlugins) {
        CAPTURE(std::string(plugin, plugin + wcslen(plugin)));
        LonePage page(plugin, 100);
        const LONG fourPixels = std::lround(4 / ScaleAt(100));
        page.Draw(*Figure({{40, 50},
                           {40 + kLength, 50 + kLength / 4},
                           {40 + kLength, 50 + kLength / 4 + fourPixels},
                           {40, 50 + fourPixels}}),
                  nullptr, &kInkBrush);
        for (const int rows : page.InkRowsOfColumns(40, 40 + kLength)) {
            CHECK(rows >= 4);
            CHECK(rows <= 5);
        }
        const RECT box{100, 100, 1300, 1300};
        page.Draw(*Figure({{box.left, box.top}, {box.right, box.top}, {box.right, box.bottom}, {box.left, box.bottom}}),
                  nullptr, &kInkBrush);
        const double scale = ScaleAt(100);
        CHECK(page.InkBounds() == RECT{std::lround(box.left * scale), std::lround(box.top * scale),
                                       std::lround(box.right * scale), std::lround(box.bottom * scale)});
    }
}

TEST_CASE("a pen is as many pixels wide as its width comes to, and never less than one") {
    OnEveryPage([](LonePage& page, int zoom) {
        for (const uint16_t width : {0, 1, 2, 5}) {
            CAPTURE(width);
            const KXPPen pen{.width = width, .colour = kInk};
            page.Draw(*Figure({{47, 61}, {47 + kLength, 61}}), &pen, nullptr);
            const double pixels = std::max(1.0, width * KXP_PEN_SCALE * ScaleAt(zoom));
            for (const int rows : page.InkRowsOfColumns(47 + 2 * width * KXP_PEN_SCALE, 47 + kLength)) {
                CHECK(rows >= std::floor(pixels));
                CHECK(rows <= std::ceil(pixels) + 1);
            }
        }
    });
}
