#include <algorithm>

#include "gdiraster/drawing/drawing.h"
#include "gdiraster/drawing/shape.h"

namespace {

constexpr size_t kMaxKeptFonts = 64;
constexpr size_t kMaxCharsPerCall = 256;

// Larger characters are filled as outlines: as bitmaps they would take too much memory.
constexpr double kMaxBitmapEmPixels = 1024;

// Characters that are stretched further overflow the font scaler.
constexpr LONG kMaxWidthToHeight = 16;

// Below this lie the Latin letters, which no language processing would change.
constexpr wchar_t kFirstCombiningMark = 0x0300;

// The scripts that GDI would reorder or join if it saw their characters together. The document has placed them already.
bool IsComplexScript(wchar_t code) {
    return (code >= 0x0590 && code < 0x1E00) || (code >= 0x200C && code <= 0x200F) ||
           (code >= 0x202A && code <= 0x202E) || (code >= 0xFB1D && code < 0xFE00) || (code >= 0xFE70 && code < 0xFF00);
}

// The direction of the baseline where it follows an axis, else zero.
POINT BaselineOf(int escapement) {
    switch (escapement) {
        case 0:
            return {1, 0};
        case 900:
            return {0, -1};
        case 1800:
            return {-1, 0};
        case 2700:
            return {0, 1};
        default:
            return {0, 0};
    }
}

// How far the next character lies along the baseline; nothing when it cannot go to GDI in the same call.
std::optional<int> Advance(const PlacedChar& from, const PlacedChar& to, POINT baseline) {
    const int dx = to.pen.x - from.pen.x;
    const int dy = to.pen.y - from.pen.y;
    const int along = dx * baseline.x + dy * baseline.y;
    if (along < 0 || dx != along * baseline.x || dy != along * baseline.y) return std::nullopt;
    if (IsComplexScript(from.code) || IsComplexScript(to.code)) return std::nullopt;
    return along;
}

// Draws as many of the characters as one call can place, and answers their number.
size_t DrawLeadingChars(HDC dc, std::span<const PlacedChar> chars, POINT baseline, bool lined) {
    wchar_t codes[kMaxCharsPerCall];
    int advances[kMaxCharsPerCall];
    size_t count = 0;
    bool latin = true;
    for (bool more = true; more; ++count) {
        const bool room = count + 1 < std::min(chars.size(), kMaxCharsPerCall);
        const auto advance = room ? Advance(chars[count], chars[count + 1], baseline) : std::nullopt;
        codes[count] = chars[count].code;
        advances[count] = advance.value_or(0);
        latin &= codes[count] < kFirstCombiningMark;
        more = advance.has_value();
    }
    // An underline or a strike-out reaches as far as the advances do.
    if (SIZE last; lined && GetTextExtentPoint32W(dc, &codes[count - 1], 1, &last)) advances[count - 1] = last.cx;
    ExtTextOutW(dc, chars[0].pen.x, chars[0].pen.y, latin ? ETO_IGNORELANGUAGE : 0, nullptr, codes, count, advances);
    return count;
}

void DrawChars(HDC dc, const TextRun& run, int escapement) {
    const bool lined = run.Has(KXP_TEXT_UNDERLINE | KXP_TEXT_STRIKEOUT);
    const LONG limit = CoordinateLimitOf(dc);
    std::vector<PlacedChar> chars = run.chars;
    std::erase_if(chars, [=](const PlacedChar& placed) {
        const auto [x, y] = placed.pen;
        // Every character costs GDI time, and a space leaves no mark but its share of a line.
        return (placed.code == L' ' && !lined) || std::min(x, y) < -limit || std::max(x, y) > limit;
    });
    for (std::span<const PlacedChar> rest(chars); !rest.empty();) {
        rest = rest.subspan(DrawLeadingChars(dc, rest, BaselineOf(escapement), lined));
    }
}

void FillOutlines(HDC dc, const TextRun& run, int escapement) {
    const UniqueBrush brush(CreateSolidBrush(run.text.colour));
    const ScopedSelect selected(dc, brush.get());
    const ScopedSetting rule(SetPolyFillMode, dc, WINDING);
    BeginPath(dc);
    DrawChars(dc, run, escapement);
    EndPath(dc);
    FillPath(dc);
}

UniqueFont CreateFontFor(const TextRun& run, int escapement) {
    const auto [width, height] = run.cell;
    // GDI's width is that of an average character, half an em; 0 leaves the face its own proportions.
    const int averageWidth = width != height || run.text.flags ? std::min(width, kMaxWidthToHeight * height) / 2 : 0;
    const std::wstring face = FaceNameOf(*run.font.GetDescriptor(), run.text.flags);
    return UniqueFont(
        CreateFontW(-height, averageWidth, escapement, escapement, run.Has(KXP_TEXT_BOLD) ? FW_BOLD : FW_NORMAL,
                    run.Has(KXP_TEXT_ITALIC), run.Has(KXP_TEXT_UNDERLINE), run.Has(KXP_TEXT_STRIKEOUT), DEFAULT_CHARSET,
                    OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, TMPF_TRUETYPE, face.c_str()));
}

}  // namespace

HFONT GdiText::FontFor(const TextRun& run, int escapement) {
    const FontKey key{run.fontId, run.cell.cx, run.cell.cy, escapement, run.text.flags};
    if (const auto kept = fonts_.find(key); kept != fonts_.end()) return kept->second.get();
    if (fonts_.size() >= kMaxKeptFonts) fonts_.clear();
    return fonts_.emplace(key, CreateFontFor(run, escapement)).first->second.get();
}

void GdiText::Draw(HDC dc, const TextRun& run) {
    if (run.cell.cy == 0) return;  // GDI would take it for a default size
    const int escapement = run.Escapement();
    const HFONT font = FontFor(run, escapement);

    // Saving the whole device context takes longer than drawing a line of text.
    std::optional<ScopedClip> clip;
    if (run.clip) clip.emplace(dc, run.clip);
    const ScopedSelect selected(dc, font);
    const ScopedSetting colour(SetTextColor, dc, run.text.colour);
    const ScopedSetting background(SetBkMode, dc, TRANSPARENT);
    const ScopedSetting alignment(SetTextAlign, dc, TA_BASELINE | TA_LEFT);
    const ScopedSetting operation(SetROP2, dc, BinaryRasterOperation(run.mix));
    const bool huge = std::max(run.cell.cx, run.cell.cy) * DeviceScaleOf(dc) > kMaxBitmapEmPixels;
    huge ? FillOutlines(dc, run, escapement) : DrawChars(dc, run, escapement);
}
