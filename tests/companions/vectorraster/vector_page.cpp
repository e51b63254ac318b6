#include "tests/companions/vectorraster/vector_page.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/font.h"
#include "platform/win/text.h"
#include "tests/support/files.h"

namespace {

constexpr int kEmSize = 1000;

const RasterLibrary& VectorRaster() {
    return BuiltPlugIn(L"VectorRaster.dll");
}

KXTtfOutline Contour(std::initializer_list<POINT> points, bool control) {
    KXTtfOutline outline;
    for (const POINT& point : points) {
        outline.push_back(KXGlyphPoint::Make(point.x, point.y, control, &point == points.end() - 1));
    }
    return outline;
}

ByteBuffer FontData(const wchar_t* face, bool withOutlines) {
    KXFontDesc descriptor{.emSize = kEmSize};
    WcsCopy(descriptor.name1, face);
    CKXFont font;
    font.SetDescriptor(descriptor);
    if (withOutlines) {
        const auto block = Contour({{0, 0}, {0, 800}, {250, 800}, {250, 400}, {500, 400}, {500, 0}}, false);
        font.AddGlyph(L'L', false, 1, block);
        font.AddGlyph(0x4E2D, false, 1, block);
        font.AddGlyph(0xFF08, false, 1, block);
        font.AddGlyph(0x300C, true, 1, block);
        font.AddGlyph(L'o', false, 1, Contour({{0, 0}, {0, 500}, {500, 500}, {500, 0}}, true));
    }
    return font.Save();
}

}  // namespace

OwnedPath Polygon(std::vector<KXPPoint> points, uint16_t flags) {
    OwnedPath path(flags);
    path.AddFigure(std::move(points));
    return path;
}

OwnedBitmap Bilevel(std::initializer_list<std::string_view> rows) {
    constexpr COLORREF kPalette[] = {kWhite, kBlack};
    OwnedBitmap bitmap(rows.begin()->size(), rows.size(), 1, 0, kPalette);
    for (int y = 0; y < bitmap->height; ++y) {
        for (int x = 0; x < bitmap->width; ++x) {
            SetIndexAt(bitmap.Row(y), x, 1, rows.begin()[y][x] == '#');
        }
    }
    return bitmap;
}

VectorPage::VectorPage(HDC dc, int zoom, uint32_t side) : rip(VectorRaster()), context(rip.RipCreate()) {
    RegisterFonts(kStoredFont, kInstalledFont);
    const KXPPageInfo info{.width = side, .height = side, .dpiX = kScreenDpi * kUnit, .dpiY = kScreenDpi * kUnit};
    rip.RipSurfaceEnable(context, &info, 0, dc, zoom);
}

VectorPage::~VectorPage() {
    rip.RipSurfaceDisable(context);
    rip.RipDestroy(context);
}

void VectorPage::RegisterFonts(int storedId, int installedId) {
    const ByteBuffer stored = FontData(L"Not Installed", true);
    const ByteBuffer installed = FontData(L"Liberation Serif", false);
    const RipFontEntry fonts[] = {{storedId, stored.data(), std::ssize(stored)},
                                  {installedId, installed.data(), std::ssize(installed)}};
    rip.RipRegFonts(context, fonts, std::size(fonts));
}

void VectorPage::Fill(const KXPPath& path, COLORREF colour, const KXPPath* clip, uint32_t rop4) {
    const KXPBrush brush{KXP_BRUSH_SOLID, {colour}};
    const KXPMix mix = MixOf(rop4);
    rip.RipDrawPath(context, &path, nullptr, &brush, nullptr, nullptr, nullptr, clip, &mix);
}

void VectorPage::Text(const TextSpec& spec) {
    const double angle = spec.degrees * std::numbers::pi / 180;
    const double across = spec.em * kUnit * std::cos(angle);
    const double down = spec.em * kUnit * std::sin(angle);
    const auto fixed = [](double length) { return std::lround(length * 65536 / kEmSize); };
    KXPMix mix = MixOf(spec.rop4);
    mix.flags |= KXP_MIX_XFORM;
    std::ranges::copy(std::array{fixed(across), fixed(down), -fixed(down), fixed(across)}, mix.xform);

    std::vector<KXPCharStep> steps(wcslen(spec.text), {int16_t(std::lround(across)), int16_t(std::lround(down))});
    steps[0] = {};
    const KXPText text{.text = spec.text,
                       .x = spec.pen.x * kUnit,
                       .y = spec.pen.y * kUnit,
                       .steps = steps.data(),
                       .colour = kBlue,
                       .flags = spec.flags};
    rip.RipDrawText(context, &text, spec.font, spec.clip, &mix);
}

void VectorPage::Image(const KXPBitmap& image, const RECT& pixels, const KXPMix& mix) {
    const KXPBltPos position{InUnits(pixels), {0, 0, image.width, image.height}};
    rip.RipDrawImage(context, &image, &position, nullptr, nullptr, nullptr, &mix);
}
