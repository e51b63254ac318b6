#include "companions/vectorraster/typeface.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>

#include "companions/vectorraster/page_image.h"
#include "core/text_run.h"
#include "core/utf16.h"
#include "platform/win/text.h"

namespace {

// Bold and italic are made from the stored outlines with the same figures as in PDF output.
constexpr double kBoldness = 0.03;
constexpr int kDefaultSlant = 200;  // tenths of a degree
constexpr int kSteepestSlant = 450;

// Where the top of an ideograph's em square lies above the baseline.
constexpr double kIdeographTop = 0.86;
constexpr double kBlankAdvance = 0.28;

// Installed outlines are asked for at a size at which hinting and rounding no longer show.
constexpr int kInstalledEm = 2048;

// Boxes of one glyph at any weight differ by less than this, in ems.
constexpr double kSameBoxSize = 0.05;

bool IsAmong(char32_t character, std::span<const std::pair<char32_t, char32_t>> ranges) {
    return std::ranges::any_of(ranges,
                               [&](auto range) { return character >= range.first && character <= range.second; });
}

// In vertical writing, where the font has no vertical form for it. Brackets, dashes and marks of length turn with the
// line.
bool StaysUpright(char32_t character) {
    constexpr std::pair<char32_t, char32_t> kTurned[] = {
        {0x3008, 0x3011}, {0x3014, 0x301C}, {0x3030, 0x3030}, {0x30A0, 0x30A0}, {0x30FC, 0x30FC},
        {0xFE58, 0xFE5E}, {0xFF08, 0xFF09}, {0xFF0D, 0xFF0D}, {0xFF1C, 0xFF1E}, {0xFF3B, 0xFF3B},
        {0xFF3D, 0xFF3D}, {0xFF3F, 0xFF3F}, {0xFF5B, 0xFF60}, {0xFFE3, 0xFFE3}};
    return IsFullWidth(character) && !IsAmong(character, kTurned);
}

double SlantOf(const KXFontDesc& font) {
    const int angle = font.italicAngle ? static_cast<int16_t>(font.italicAngle) : kDefaultSlant;
    return std::tan(std::min(std::abs(angle), kSteepestSlant) * std::numbers::pi / 1800);
}

Point Between(Point a, Point b, double share) {
    return {a.x + (b.x - a.x) * share, a.y + (b.y - a.y) * share};
}

// TrueType curves are quadratic, and between two control points lies a point of the curve that is left out.
void AddContour(Shape& shape, std::span<const KXGlyphPoint> contour) {
    const auto at = [&](size_t i) { return contour[i % contour.size()]; };
    const auto place = [&](size_t i) { return PointOf({at(i).X(), -at(i).Y()}); };
    const auto curvePoint = [&](size_t i, size_t control) {
        return at(i).IsControl() ? Between(place(i), place(control), 0.5) : place(i);
    };

    Point pen = at(0).IsControl() ? curvePoint(contour.size() - 1, 0) : place(0);
    shape.MoveTo(pen);
    for (size_t i = 0; i < contour.size(); ++i) {
        if (at(i).IsControl()) {
            const Point end = curvePoint(i + 1, i);
            shape.CurveTo(Between(pen, place(i), 2.0 / 3), Between(end, place(i), 2.0 / 3), end);
            pen = end;
        } else if (place(i) != pen) {
            shape.LineTo(pen = place(i));
        }
    }
}

Shape ShapeOf(std::span<const KXGlyphPoint> points) {
    Shape shape;
    while (!points.empty()) {
        const auto last = std::find_if(points.begin(), points.end() - 1, std::mem_fn(&KXGlyphPoint::EndsContour));
        const size_t count = last - points.begin() + 1;
        if (count > 2) AddContour(shape, points.first(count));
        points = points.subspan(count);
    }
    return shape;
}

Shape CurrentPathOf(HDC dc) {
    const int count = std::max(GetPath(dc, nullptr, nullptr, 0), 0);
    std::vector<POINT> points(count);
    std::vector<BYTE> kinds(count);
    Shape shape;
    if (count == 0 || GetPath(dc, points.data(), kinds.data(), count) != count || kinds[0] != PT_MOVETO) return shape;
    for (int i = 0; i < count; ++i) {
        const int kind = kinds[i] & ~PT_CLOSEFIGURE;
        if (kind == PT_MOVETO) {
            shape.MoveTo(PointOf(points[i]));
        } else if (kind == PT_BEZIERTO && i + 2 < count) {
            shape.CurveTo(PointOf(points[i]), PointOf(points[i + 1]), PointOf(points[i + 2]));
            i += 2;
        } else {
            shape.LineTo(PointOf(points[i]));
        }
    }
    return shape;
}

UniqueFont CreateInstalledFont(const KXFontDesc& font, uint16_t style) {
    LOGFONTW wanted{.lfHeight = -kInstalledEm,
                    .lfWeight = style & KXP_TEXT_BOLD ? FW_BOLD : FW_NORMAL,
                    .lfItalic = (style & KXP_TEXT_ITALIC) != 0,
                    .lfCharSet = DEFAULT_CHARSET,
                    .lfOutPrecision = OUT_OUTLINE_PRECIS};
    WcsCopy(wanted.lfFaceName, FaceNameOf(font, style));
    return UniqueFont(CreateFontIndirectW(&wanted));
}

}  // namespace

bool IsFullWidth(char32_t character) {
    constexpr std::pair<char32_t, char32_t> kRanges[] = {{0x1100, 0x11FF}, {0x2460, 0x24FF}, {0x25A0, 0x27BF},
                                                         {0x2E80, 0xA4CF}, {0xAC00, 0xD7AF}, {0xF900, 0xFAFF},
                                                         {0xFE10, 0xFE6F}, {0xFF01, 0xFF60}, {0xFFE0, 0xFFE7}};
    return IsAmong(character, kRanges);
}

Typeface::Typeface(const CKXFont& font, uint16_t style) : font_(font), style_(style) {}

GlyphOutline Typeface::Outline(char32_t character) {
    if (character <= U' ') return {.advance = kBlankAdvance};
    const bool vertical = style_ & KXP_TEXT_VERTICAL;
    const auto* verticalForm = vertical ? FindStored(character, true) : nullptr;
    const auto* glyph = verticalForm ? verticalForm : FindStored(character, false);
    if (glyph && !(verticalForm || (vertical && StaysUpright(character)))) return Stored(*glyph, false);
    GlyphOutline outline = glyph ? Stored(*glyph, true) : Installed(character);
    if (vertical) StandWhereGdiDoes(outline, character, glyph == nullptr);
    return outline;
}

LetterHeights Typeface::Heights() {
    return {TopOfAny(U"xzvwyu"), TopOfAny(U"HTEIFLPBDRNM")};
}

// A document holds only the characters that it uses, so any letter with a flat top has to do.
double Typeface::TopOfAny(std::u32string_view letters) {
    const auto stored = std::ranges::find_if(letters, [&](char32_t letter) { return FindStored(letter, false); });
    if (stored == letters.end() && font_.GetGlyphCount() > 0) return 0;
    const GlyphOutline outline = Outline(stored == letters.end() ? letters[0] : *stored);
    const auto extent = outline.shape.Extent();
    return extent ? -extent->from.y : 0;
}

const CKXFont::Glyph* Typeface::FindStored(char32_t character, bool verticalForm) const {
    return character <= 0xFFFF ? font_.FindGlyph(character, verticalForm) : nullptr;
}

GlyphOutline Typeface::Stored(const CKXFont::Glyph& glyph, bool upright) const {
    const KXFontDesc& font = *font_.GetDescriptor();
    GlyphOutline outline{ShapeOf(glyph.points), 1, style_ & KXP_TEXT_BOLD ? kBoldness : 0};
    const double unit = 1.0 / font.emSize;
    if (!upright) {
        // Advances are not stored. The space before a letter and the space after it are much the same.
        const auto extent = outline.shape.Extent();
        outline.advance = extent ? (std::max(extent->from.x, 0.0) + extent->to.x) * unit : kBlankAdvance;
    }

    const double slant = style_ & KXP_TEXT_ITALIC ? SlantOf(font) : 0;
    outline.shape.Map([&](Point point) {
        const Point em{(point.x - point.y * slant) * unit, point.y * unit};
        // The run's transform turns the line downwards, so an upright character lies on its back in the line.
        return upright ? Point{kIdeographTop + em.y, 1 - kIdeographTop - em.x} : em;
    });
    return outline;
}

// GDI stands an upright glyph of a vertical face where the glyph's metrics say, which is not always where turning it
// would: its path may even lie elsewhere. The outline's box is moved there, when GDI's glyph is plainly the same.
void Typeface::StandWhereGdiDoes(GlyphOutline& outline, char32_t character, bool installed) {
    const auto extent = outline.shape.Extent();
    const auto placed = extent ? InstalledBox(character) : std::nullopt;
    if (!placed) return;
    const auto differ = [](double a, double b) { return std::abs(a - b) > kSameBoxSize; };
    if (!installed && (differ(placed->to.x - placed->from.x, extent->to.x - extent->from.x) ||
                       differ(placed->to.y - placed->from.y, extent->to.y - extent->from.y))) {
        return;
    }
    const Point shift{placed->from.x - extent->from.x, placed->from.y - extent->from.y};
    outline.shape.Map([&](Point point) { return Point{point.x + shift.x, point.y + shift.y}; });
}

std::optional<Box> Typeface::InstalledBox(char32_t character) {
    constexpr MAT2 kIdentity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    const UniqueDC owner(CreateCompatibleDC(nullptr));
    const ScopedSelect selected(owner.get(), InstalledFont());
    GLYPHMETRICS metrics;
    if (character > 0xFFFF ||
        GetGlyphOutlineW(owner.get(), character, GGO_METRICS, &metrics, 0, nullptr, &kIdentity) == GDI_ERROR) {
        return std::nullopt;
    }
    const Point corner{static_cast<double>(metrics.gmptGlyphOrigin.x) / kInstalledEm,
                       static_cast<double>(-metrics.gmptGlyphOrigin.y) / kInstalledEm};
    return Box{corner,
               {corner.x + static_cast<double>(metrics.gmBlackBoxX) / kInstalledEm,
                corner.y + static_cast<double>(metrics.gmBlackBoxY) / kInstalledEm}};
}

HFONT Typeface::InstalledFont() {
    if (!installed_) installed_ = CreateInstalledFont(*font_.GetDescriptor(), style_);
    return installed_.get();
}

// Through a path rather than GetGlyphOutline, so that GDI takes a character that the face lacks from another.
GlyphOutline Typeface::Installed(char32_t character) {
    const UniqueDC owner(CreateCompatibleDC(nullptr));
    const HDC dc = owner.get();
    const ScopedSelect selected(dc, InstalledFont());
    const std::wstring text = Utf16Of(character);
    SetBkMode(dc, TRANSPARENT);
    SetTextAlign(dc, TA_BASELINE | TA_LEFT);
    SIZE size{};
    GetTextExtentPoint32W(dc, text.data(), text.size(), &size);
    BeginPath(dc);
    TextOutW(dc, 0, 0, text.data(), text.size());
    EndPath(dc);

    GlyphOutline outline{CurrentPathOf(dc), static_cast<double>(size.cx) / kInstalledEm};
    outline.shape.Map([](Point point) { return Point{point.x / kInstalledEm, point.y / kInstalledEm}; });
    return outline;
}
