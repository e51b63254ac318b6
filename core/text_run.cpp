#include "core/text_run.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr int kQuarterTurn = 900;
constexpr int kFullTurn = 4 * kQuarterTurn;

// The length of one of the transform's axes, applied to the em. The 16 bits of fraction go in two steps.
LONG ScaleEm(uint16_t emSize, int64_t a, int64_t b) {
    const uint64_t scale = IntHypot(std::abs(a) >> 6, std::abs(b) >> 6);
    return std::min<uint64_t>(emSize * scale >> 10, INT16_MAX);
}

// Coordinates from a damaged file may overflow; they wrap.
LONG Moved(LONG position, int distance) {
    return static_cast<uint32_t>(position) + distance;
}

std::vector<PlacedChar> PlaceChars(const KXPText& text) {
    std::vector<PlacedChar> chars(text.text && text.steps ? wcslen(text.text) : 0);
    POINT pen{text.x, text.y};
    for (size_t i = 0; i < chars.size(); ++i) {
        pen = {Moved(pen.x, text.steps[i].dx), Moved(pen.y, text.steps[i].dy)};
        chars[i] = {text.text[i], pen};
    }
    return chars;
}

}  // namespace

uint32_t IntHypot(uint32_t a, uint32_t b) {
    if (a == 0 || b == 0) return a | b;
    const uint64_t square = uint64_t{a} * a + uint64_t{b} * b;
    const auto root = static_cast<uint32_t>(std::sqrt(static_cast<double>(square)));
    return uint64_t{root} * root < square ? root + 1 : root;
}

std::wstring FaceNameOf(const KXFontDesc& font, uint16_t textFlags) {
    std::wstring name = textFlags & KXP_TEXT_VERTICAL ? L"@" : L"";
    return name.append(font.name1).substr(0, LF_FACESIZE - 1);
}

std::optional<TextRun> TextRun::Resolve(const TextObject& object, const FontTable& fonts) {
    const CKXFont* font = fonts.Find(object.fontId);
    if (!(object.mix.flags & KXP_MIX_XFORM) || !font || !font->GetDescriptor()) return std::nullopt;
    const uint16_t emSize = font->GetDescriptor()->emSize;
    const auto& m = object.mix.xform;
    return TextRun{object, *font, {ScaleEm(emSize, m[0], m[1]), ScaleEm(emSize, m[2], m[3])}, PlaceChars(object.text)};
}

int TextRun::Escapement() const {
    const int64_t m11 = mix.xform[0], m12 = mix.xform[1], m21 = mix.xform[2], m22 = mix.xform[3];
    if (m12 == 0 && m21 == 0) return m11 < 0 && m22 < 0 ? 2 * kQuarterTurn : 0;
    if (m11 == 0 && m22 == 0 && m12 > 0 && m21 < 0) return 3 * kQuarterTurn;
    if (m11 == 0 && m22 == 0 && m12 < 0 && m21 > 0) return kQuarterTurn;

    // These are in proportion to the cosine and the sine. The page's y runs downwards, so the angle is clockwise.
    const int64_t x = m11 + m22;
    const int64_t y = m12 - m21;
    if (x == 0 || y == 0) return 0;
    const double clockwise = std::atan2(y, x) * (2 * kQuarterTurn) / std::numbers::pi;
    return static_cast<int>(y > 0 ? kFullTurn - clockwise : -clockwise);
}

int TextRun::Ascent() const {
    // Stored files lack the ascent of a font that only one run has used.
    const uint32_t ascent = font.GetMetric(Has(KXP_TEXT_VERTICAL)).ascent;
    return ascent ? ascent * cell.cy / font.GetDescriptor()->emSize : cell.cy * 4 / 5;
}

double TextRun::Stretch() const {
    const auto& m = mix.xform;
    return std::hypot<double>(m[0], m[1]) / std::hypot<double>(m[2], m[3]);
}

ViewObjInfo TextRun::Describe(const PlacedChar& placed) const {
    return {.kind = 0,
            .ch = placed.code,
            .x = placed.pen.x,
            .y = Moved(placed.pen.y, -Ascent()),
            .width = static_cast<int16_t>(cell.cx),
            .height = static_cast<int16_t>(cell.cy)};
}
