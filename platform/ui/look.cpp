#include "platform/ui/look.h"

#include <cstdint>

namespace {

constexpr Palette kBlue = {
    .dock = RGB(203, 221, 246),
    .workspace = RGB(144, 157, 181),
    .border = RGB(114, 146, 196),
    .light = RGB(255, 255, 255),
    .menu = RGB(251, 252, 254),
    .text = RGB(20, 32, 54),
    .greyText = RGB(141, 146, 156),
    .highlightText = RGB(20, 32, 54),
    .highlightBorder = RGB(200, 140, 50),
    .accent = RGB(43, 104, 196),
    .bar = {RGB(238, 245, 255), RGB(180, 204, 238)},
    .hot = {RGB(255, 248, 218), RGB(255, 222, 160)},
    .checked = {RGB(255, 226, 162), RGB(255, 194, 112)},
    .pressed = {RGB(252, 168, 96), RGB(255, 211, 142)},
};

Palette SystemPalette() {
    const auto flat = [](int index) { return Gradient{GetSysColor(index), GetSysColor(index)}; };
    return {
        .dock = GetSysColor(COLOR_BTNFACE),
        .workspace = GetSysColor(COLOR_APPWORKSPACE),
        .border = GetSysColor(COLOR_BTNSHADOW),
        .light = GetSysColor(COLOR_BTNFACE),
        .menu = GetSysColor(COLOR_BTNFACE),
        .text = GetSysColor(COLOR_BTNTEXT),
        .greyText = GetSysColor(COLOR_GRAYTEXT),
        .highlightText = GetSysColor(COLOR_HIGHLIGHTTEXT),
        .highlightBorder = GetSysColor(COLOR_BTNTEXT),
        .accent = GetSysColor(COLOR_HOTLIGHT),
        .bar = flat(COLOR_BTNFACE),
        .hot = flat(COLOR_HIGHLIGHT),
        .checked = flat(COLOR_HIGHLIGHT),
        .pressed = flat(COLOR_HIGHLIGHT),
    };
}

Palette ChoosePalette() {
    HIGHCONTRASTW contrast{sizeof contrast};
    SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0);
    const bool plain = (contrast.dwFlags & HCF_HIGHCONTRASTON) || GetDeviceCaps(WindowDC(), BITSPIXEL) <= 8;
    return plain ? SystemPalette() : kBlue;
}

Look LoadLook() {
    NONCLIENTMETRICSW metrics{sizeof metrics};
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    LOGFONTW bold = metrics.lfMenuFont;
    bold.lfWeight = FW_BOLD;
    LOGFONTW sideways = metrics.lfMenuFont;
    sideways.lfEscapement = sideways.lfOrientation = 2700;
    sideways.lfOutPrecision = OUT_TT_ONLY_PRECIS;  // raster fonts cannot turn

    Look look{ChoosePalette(), UniqueFont(CreateFontIndirectW(&metrics.lfMenuFont)),
              UniqueFont(CreateFontIndirectW(&bold)), UniqueFont(CreateFontIndirectW(&sideways))};
    const WindowDC dc;
    const ScopedSelect font(dc, look.font.get());
    TEXTMETRICW text{};
    GetTextMetricsW(dc, &text);
    look.lineHeight = text.tmHeight;
    return look;
}

Look& TheLook() {
    static Look look = LoadLook();
    return look;
}

TRIVERTEX Vertex(LONG x, LONG y, COLORREF colour) {
    const auto wide = [](int channel) { return static_cast<COLOR16>(channel << 8); };
    return {x, y, wide(GetRValue(colour)), wide(GetGValue(colour)), wide(GetBValue(colour)), 0};
}

// Rows of pixels, the leftmost in the highest bit. In the order of Glyph.
constexpr int kGlyphSize = 9;
constexpr uint16_t kGlyphs[][kGlyphSize] = {
    {0, 0b011000011, 0b001100110, 0b000111100, 0b000011000, 0b000111100, 0b001100110, 0b011000011, 0},
    {0b001111100, 0b001001100, 0b001001100, 0b001001100, 0b001001100, 0b011111110, 0b000010000, 0b000010000,
     0b000010000},
    {0, 0b000100000, 0b000111111, 0b000100001, 0b111100001, 0b000111111, 0b000111111, 0b000100000, 0},
    {0, 0, 0, 0b011111110, 0b001111100, 0b000111000, 0b000010000, 0, 0},
    {0, 0b000000010, 0b000000110, 0b010001110, 0b011011100, 0b011111000, 0b001110000, 0b000100000, 0},
    {0, 0, 0b000111000, 0b001111100, 0b001111100, 0b001111100, 0b000111000, 0, 0},
    {0, 0b000100000, 0b000110000, 0b000111000, 0b000111100, 0b000111000, 0b000110000, 0b000100000, 0},
};

}  // namespace

const Look& CurrentLook() {
    return TheLook();
}

void ReloadColours() {
    TheLook().colours = ChoosePalette();
}

void Fill(HDC dc, const RECT& rect, COLORREF colour) {
    const ScopedSetting background(SetBkColor, dc, colour);
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
}

void Fill(HDC dc, const RECT& rect, Gradient gradient, bool fromLeft) {
    TRIVERTEX corners[] = {Vertex(rect.left, rect.top, gradient.from), Vertex(rect.right, rect.bottom, gradient.to)};
    GRADIENT_RECT mesh{0, 1};
    GradientFill(dc, corners, 2, &mesh, 1, fromLeft ? GRADIENT_FILL_RECT_H : GRADIENT_FILL_RECT_V);
}

void Outline(HDC dc, const RECT& rect, COLORREF colour) {
    for (const Side side : kSides) {
        Fill(dc, StripOf(rect, side, 1), colour);
    }
}

COLORREF DrawHighlight(HDC dc, const RECT& rect, Highlight highlight) {
    const Palette& colours = Colours();
    if (highlight == Highlight::None) return colours.text;
    Fill(dc, rect,
         highlight == Highlight::Hot       ? colours.hot
         : highlight == Highlight::Checked ? colours.checked
                                           : colours.pressed);
    Outline(dc, rect, colours.highlightBorder);
    return colours.highlightText;
}

void DrawGlyph(HDC dc, const RECT& within, Glyph glyph, COLORREF colour) {
    const RECT box = Centred(within, {kGlyphSize, kGlyphSize});
    for (int y = 0; y < kGlyphSize; ++y) {
        for (int x = 0; x < kGlyphSize; ++x) {
            const bool ink = kGlyphs[static_cast<size_t>(glyph)][y] >> (kGlyphSize - 1 - x) & 1;
            if (ink) SetPixelV(dc, box.left + x, box.top + y, colour);
        }
    }
}

void DrawLabel(HDC dc, RECT rect, std::wstring_view text, COLORREF colour, UINT format, HFONT font) {
    const ScopedSelect selected(dc, font ? font : CurrentLook().font.get());
    const ScopedSetting mode(SetBkMode, dc, TRANSPARENT);
    const ScopedSetting ink(SetTextColor, dc, colour);
    DrawTextW(dc, text.data(), text.size(), &rect, format | DT_SINGLELINE | DT_VCENTER);
}

int LabelWidth(std::wstring_view text, UINT format, HFONT font) {
    const WindowDC dc;
    const ScopedSelect selected(dc, font ? font : CurrentLook().font.get());
    RECT rect{};
    DrawTextW(dc, text.data(), text.size(), &rect, format | DT_SINGLELINE | DT_CALCRECT);
    return rect.right;
}
