// A page being drawn by the real VectorRaster.dll. Four page units make a pixel at a zoom of 100.
#pragma once

#include "core/bitmap.h"
#include "core/path.h"
#include "platform/win/bindings.h"
#include "tests/support/canvas.h"

constexpr int kUnit = 4;

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// Its face is not installed. 'L' is a block half an em wide and 0.8 high with the upper right quarter cut away,
// U+4E2D, U+FF08 and the vertical form of U+300C are the same, and 'o' is round and made of control points alone.
constexpr int kStoredFont = 1;
// Liberation Serif, without outlines.
constexpr int kInstalledFont = 2;

struct TextSpec {
    const wchar_t* text;
    POINT pen;  // pixels
    int em;
    uint16_t flags = 0;
    int font = kStoredFont;
    int degrees = 0;  // clockwise
    const KXPPath* clip = nullptr;
    uint32_t rop4 = 0;
};

constexpr RECT InUnits(const RECT& pixels) {
    return {pixels.left * kUnit, pixels.top * kUnit, pixels.right * kUnit, pixels.bottom * kUnit};
}

constexpr KXPMix MixOf(uint32_t rop4) {
    return {.flags = rop4 ? KXP_MIX_ROP : uint16_t{}, .rop4 = rop4};
}

OwnedPath Polygon(std::vector<KXPPoint> points, uint16_t flags = 0);
// One bit to the pixel, from rows of '#' for black and '.' for white.
OwnedBitmap Bilevel(std::initializer_list<std::string_view> rows);

class VectorPage : Pinned {
public:
    explicit VectorPage(HDC dc, int zoom = 100, uint32_t side = 400 * kUnit);
    ~VectorPage();

    void RegisterFonts(int storedId, int installedId);
    void Fill(const KXPPath& path, COLORREF colour, const KXPPath* clip = nullptr, uint32_t rop4 = 0);
    // Each character is an em after the one before.
    void Text(const TextSpec& spec);
    void Image(const KXPBitmap& image, const RECT& pixels, const KXPMix& mix = {});

    const RasterLibrary& rip;
    RipContext* const context;
};

// Draws a page on a fresh canvas.
template <class Draw>
Canvas& Drawn(Canvas& canvas, Draw draw) {
    canvas.Clear();
    VectorPage page(canvas.dc());
    draw(page);
    return canvas;
}
