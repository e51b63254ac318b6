#include <algorithm>
#include <cmath>
#include <numbers>

#include "gdiraster/drawing/drawing.h"
#include "gdiraster/drawing/shape.h"
#include "platform/win/text.h"

namespace {

constexpr size_t kMaxKeptFonts = 64;
constexpr size_t kMaxCharsPerCall = 256;

// Larger characters are filled as outlines: as bitmaps they would take too much memory.
constexpr double kMaxBitmapEmPixels = 1024;

// Characters that are stretched further overflow the font scaler.
constexpr double kMaxWidthToHeight = 16;
// Below this, a stretch changes no pixel.
constexpr double kNegligibleStretch = 1.0 / 4096;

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

// GDI draws an underline or a strike-out under the whole of a call. Drawn as it would under a call for each
// character, the lines leave open the gaps of spaced and justified text. Geometry in device pixels, as GDI's.
class CharacterLines {
public:
    CharacterLines(HDC dc, const TextRun& run, int escapement) : ink_(CreateSolidBrush(run.text.colour)) {
        SIZE space{};
        GetTextExtentPoint32W(dc, L" ", 1, &space);
        joinable_ = std::max(static_cast<int>(1 / DeviceScaleOf(dc)), static_cast<int>(space.cx / 2));
        const double angle = escapement * std::numbers::pi / 1800;
        sin_ = std::sin(angle);
        cos_ = std::cos(angle);
        OUTLINETEXTMETRICW metrics{.otmSize = sizeof metrics};
        TEXTMETRICW plain{};
        const bool outline = GetOutlineTextMetricsW(dc, sizeof metrics, &metrics) != 0;
        if (!outline) GetTextMetricsW(dc, &plain);
        const auto line = [&](short position, UINT size, int fallback) {
            if (!outline) return Line{fallback, DeviceHeight(dc, plain.tmAscent) / 20 + 1};
            const int offset = DeviceHeight(dc, position);
            return Line{position < 0 ? -offset : offset, std::max(DeviceHeight(dc, size), 1)};
        };
        if (run.Has(KXP_TEXT_UNDERLINE))
            lines_.push_back(line(metrics.otmsUnderscorePosition, metrics.otmsUnderscoreSize, 0));
        if (run.Has(KXP_TEXT_STRIKEOUT)) {
            lines_.push_back(
                line(metrics.otmsStrikeoutPosition, metrics.otmsStrikeoutSize, DeviceHeight(dc, plain.tmAscent) / 2));
        }
    }

    // Under characters that one call has drawn from the pen, each advances from the one before. One call draws all.
    void Draw(HDC dc, POINT pen, std::span<const wchar_t> codes, std::span<const int> advances) const {
        std::vector<POINT> ends;
        for (const auto& [from, to] : SpansOf(dc, codes, advances)) {
            ends.push_back(Along(pen, from));
            ends.push_back(Along(pen, to));
        }
        if (ends.empty()) return;
        LPtoDP(dc, ends.data(), ends.size());
        std::vector<POINT> corners;
        for (size_t i = 0; i < ends.size(); i += 2) {
            for (const Line& line : lines_) {
                const double above = line.offset + line.thickness / 2;
                const POINT start = Shifted(ends[i], -above);
                const POINT end = Shifted(ends[i + 1], -above);
                corners.insert(corners.end(),
                               {start, end, Shifted(end, line.thickness), Shifted(start, line.thickness)});
            }
        }
        DPtoLP(dc, corners.data(), corners.size());
        const std::vector<INT> counts(corners.size() / 4, 4);
        const ScopedSelect noPen(dc, GetStockObject(NULL_PEN));
        const ScopedSelect ink(dc, ink_.get());
        PolyPolygon(dc, corners.data(), counts.data(), counts.size());
    }

private:
    struct Line {
        int offset;  // of its middle above the baseline
        int thickness;
    };

    // Where the characters' own widths reach along the baseline from the pen, in page units. Those that touch are
    // joined, and so are those that only the rounding of their widths and places keeps apart: the gaps of spaced
    // text are wider than half a space.
    std::vector<std::pair<int, int>> SpansOf(HDC dc, std::span<const wchar_t> codes,
                                             std::span<const int> advances) const {
        std::vector<int> reach(codes.size());
        SIZE whole;
        if (!GetTextExtentExPointW(dc, codes.data(), codes.size(), 0, nullptr, reach.data(), &whole)) return {};
        std::vector<std::pair<int, int>> spans;
        for (size_t i = 0, start = 0; i < codes.size(); start += advances[i++]) {
            const int end = start + reach[i] - (i ? reach[i - 1] : 0);
            if (!spans.empty() && static_cast<int>(start) - spans.back().second <= joinable_) {
                spans.back().second = std::max(spans.back().second, end);
            } else {
                spans.emplace_back(start, end);
            }
        }
        return spans;
    }

    static int DeviceHeight(HDC dc, int height) {
        POINT ends[] = {{0, 0}, {0, height}};
        LPtoDP(dc, ends, 2);
        return std::abs(ends[1].y - ends[0].y);
    }

    POINT Along(POINT pen, int distance) const {
        return {pen.x + std::lround(distance * cos_), pen.y - std::lround(distance * sin_)};
    }

    // Down from the baseline, across it.
    POINT Shifted(POINT point, double down) const {
        return {static_cast<LONG>(point.x + down * sin_), static_cast<LONG>(point.y + down * cos_)};
    }

    UniqueBrush ink_;
    int joinable_;  // the widest gap between characters that a line bridges, in page units
    double sin_;
    double cos_;
    std::vector<Line> lines_;
};

// Draws as many of the characters as one call can place, and answers their number.
size_t DrawLeadingChars(HDC dc, std::span<const PlacedChar> chars, POINT baseline, const CharacterLines* lines,
                        bool glyphs) {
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
    if (glyphs) {
        ExtTextOutW(dc, chars[0].pen.x, chars[0].pen.y, latin ? ETO_IGNORELANGUAGE : 0, nullptr, codes, count,
                    advances);
    }
    if (lines) lines->Draw(dc, chars[0].pen, std::span(codes, count), std::span(advances, count));
    return count;
}

// The characters that can be drawn: a space leaves no mark but its share of a line, and every character costs GDI time.
std::vector<PlacedChar> DrawnChars(HDC dc, std::span<const PlacedChar> placed, bool lined) {
    const LONG limit = CoordinateLimitOf(dc);
    std::vector<PlacedChar> chars(placed.begin(), placed.end());
    std::erase_if(chars, [=](const PlacedChar& placed) {
        const auto [x, y] = placed.pen;
        return (placed.code == L' ' && !lined) || std::min(x, y) < -limit || std::max(x, y) > limit;
    });
    return chars;
}

// With the glyphs, or only the lines under and through them.
void DrawChars(HDC dc, const TextRun& run, std::span<const PlacedChar> placed, int escapement, bool glyphs = true) {
    const bool lined = run.Has(KXP_TEXT_UNDERLINE | KXP_TEXT_STRIKEOUT);
    const std::optional<CharacterLines> lines =
        lined ? std::optional<CharacterLines>(std::in_place, dc, run, escapement) : std::nullopt;
    if (!glyphs && !lines) return;
    const std::vector<PlacedChar> chars = DrawnChars(dc, placed, lined);
    for (std::span<const PlacedChar> rest(chars); !rest.empty();) {
        rest = rest.subspan(DrawLeadingChars(dc, rest, BaselineOf(escapement), lines ? &*lines : nullptr, glyphs));
    }
}

// GDI's path of an upright character of a vertical face may lie elsewhere than where GDI draws the character, which is
// where the glyph's metrics put it. Each character's outline is moved there, in device pixels, when the two boxes are
// plainly the same size.
void AddUprightOutlines(HDC dc, std::span<const PlacedChar> chars, std::vector<POINT>& points,
                        std::vector<BYTE>& types) {
    constexpr MAT2 kIdentity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    for (const PlacedChar& placed : chars) {
        BeginPath(dc);
        ExtTextOutW(dc, placed.pen.x, placed.pen.y, 0, nullptr, &placed.code, 1, nullptr);
        EndPath(dc);
        const int count = GetPath(dc, nullptr, nullptr, 0);
        if (count <= 0) continue;
        const size_t first = points.size();
        points.resize(first + count);
        types.resize(first + count);
        const std::span<POINT> outline(points.data() + first, count);
        GetPath(dc, outline.data(), types.data() + first, count);
        LPtoDP(dc, outline.data(), count);
        POINT pen = placed.pen;
        LPtoDP(dc, &pen, 1);
        GLYPHMETRICS metrics;
        if (GetGlyphOutlineW(dc, placed.code, GGO_METRICS, &metrics, 0, nullptr, &kIdentity) == GDI_ERROR) continue;
        RECT box{outline[0].x, outline[0].y, outline[0].x, outline[0].y};
        for (const POINT point : outline) {
            box = {std::min(box.left, point.x), std::min(box.top, point.y), std::max(box.right, point.x),
                   std::max(box.bottom, point.y)};
        }
        const LONG margin = std::max<LONG>(2, std::max(metrics.gmBlackBoxX, metrics.gmBlackBoxY) / 20);
        if (std::abs(Width(box) - LONG(metrics.gmBlackBoxX)) > margin ||
            std::abs(Height(box) - LONG(metrics.gmBlackBoxY)) > margin) {
            continue;
        }
        const POINT shift{pen.x + metrics.gmptGlyphOrigin.x - box.left, pen.y - metrics.gmptGlyphOrigin.y - box.top};
        for (POINT& point : outline) {
            point = {point.x + shift.x, point.y + shift.y};
        }
    }
}

void FillOutlines(HDC dc, const TextRun& run, std::span<const PlacedChar> placed, int escapement) {
    const UniqueBrush brush(CreateSolidBrush(run.text.colour));
    const ScopedSelect selected(dc, brush.get());
    const ScopedSetting rule(SetPolyFillMode, dc, WINDING);
    if (!run.Has(KXP_TEXT_VERTICAL)) {
        BeginPath(dc);
        DrawChars(dc, run, placed, escapement);
        EndPath(dc);
        FillPath(dc);
        return;
    }
    std::vector<POINT> points;
    std::vector<BYTE> types;
    AddUprightOutlines(dc, DrawnChars(dc, placed, false), points, types);
    if (!points.empty()) {
        const ScopedSaveDC saved(dc);
        ModifyWorldTransform(dc, nullptr, MWT_IDENTITY);
        BeginPath(dc);
        PolyDraw(dc, points.data(), types.data(), points.size());
        EndPath(dc);
        FillPath(dc);
    }
    DrawChars(dc, run, placed, escapement, false);
}

// GDI stretches a font's characters by a width in whole pixels of the device, which at a screen's sizes is a tenth of
// an average character. So a stretched run is drawn as GDI draws a page made for a device whose pixels are not square:
// with a font of about the em's height in pixels, which GDI fits to the pixels as it would on that device, and a world
// transform that brings it to the cell's exact size and stretches it along the baseline. The characters' places are
// moved to match, about the first of them.
class StretchedSpace : Pinned {
public:
    StretchedSpace(HDC dc, const TextRun& run, int escapement) : dc_(dc), height_(SquareHeight(dc, run.cell.cy)) {
        const double stretch = std::clamp(run.Stretch(), 1 / kMaxWidthToHeight, kMaxWidthToHeight);
        if (std::abs(stretch - 1) < kNegligibleStretch || run.chars.empty() || !GetWorldTransform(dc, &previous_)) {
            return;
        }
        const LONG height = std::max(1L, std::lround(run.cell.cy * DeviceScaleOf(dc)));
        const double unit = static_cast<double>(run.cell.cy) / height;  // page units for each of the font's
        const double angle = escapement * std::numbers::pi / 1800;
        const double ux = std::cos(angle), uy = -std::sin(angle);  // along the baseline on the page
        const auto [x0, y0] = run.chars.front().pen;
        // Into the page from the drawing's units, which are measured from the first character.
        const XFORM toPage{.eM11 = static_cast<FLOAT>(unit * (1 + (stretch - 1) * ux * ux)),
                           .eM12 = static_cast<FLOAT>(unit * (stretch - 1) * ux * uy),
                           .eM21 = static_cast<FLOAT>(unit * (stretch - 1) * ux * uy),
                           .eM22 = static_cast<FLOAT>(unit * (1 + (stretch - 1) * uy * uy)),
                           .eDx = static_cast<FLOAT>(x0),
                           .eDy = static_cast<FLOAT>(y0)};
        for (const PlacedChar& placed : run.chars) {
            const double x = placed.pen.x - x0, y = placed.pen.y - y0;
            const double along = (1 / stretch - 1) * (ux * x + uy * y);
            chars_.push_back(
                {placed.code, {std::lround((x + along * ux) / unit), std::lround((y + along * uy) / unit)}});
        }
        changed_ = ModifyWorldTransform(dc, &toPage, MWT_LEFTMULTIPLY);
        if (changed_) height_ = height;
    }
    ~StretchedSpace() {
        if (changed_) SetWorldTransform(dc_, &previous_);
    }

    // The font's em in the drawing's units, and where the characters are drawn.
    LONG Height() const { return height_; }
    const std::vector<PlacedChar>& Chars(const TextRun& run) const { return changed_ ? chars_ : run.chars; }

private:
    // GDI scales a square cell's font itself, to the whole pixels of its height in page units times the world
    // transform, cut down or rounded: a cell that should be 16 pixels high may get 15. This height in page units comes
    // to the whole number of pixels nearest to the cell's either way, where a page unit is small enough for that.
    static LONG SquareHeight(HDC dc, LONG height) {
        constexpr double kMargin = 0.05;  // of a pixel, for the precision of the transform
        const double scale = DeviceScaleOf(dc);
        if (scale > 0.5 - kMargin) return height;
        return std::lround(std::ceil((std::lround(height * scale) + kMargin) / scale));
    }

    HDC dc_;
    LONG height_;
    XFORM previous_{};
    std::vector<PlacedChar> chars_;
    bool changed_ = false;
};

UniqueFont CreateFontFor(const TextRun& run, int escapement, LONG height) {
    LOGFONTW font{.lfHeight = -height,
                  .lfEscapement = escapement,
                  .lfOrientation = escapement,
                  .lfWeight = run.Has(KXP_TEXT_BOLD) ? FW_BOLD : FW_NORMAL,
                  .lfItalic = run.Has(KXP_TEXT_ITALIC),
                  .lfCharSet = DEFAULT_CHARSET,
                  .lfPitchAndFamily = TMPF_TRUETYPE};
    WcsCopy(font.lfFaceName, FaceNameOf(*run.font.GetDescriptor(), run.text.flags));
    return UniqueFont(CreateFontIndirectW(&font));
}

}  // namespace

HFONT GdiText::FontFor(const TextRun& run, int escapement, LONG height) {
    const FontKey key{run.fontId, height, escapement, run.text.flags};
    if (const auto kept = fonts_.find(key); kept != fonts_.end()) return kept->second.get();
    if (fonts_.size() >= kMaxKeptFonts) fonts_.clear();
    return fonts_.emplace(key, CreateFontFor(run, escapement, height)).first->second.get();
}

void GdiText::Draw(HDC dc, const TextRun& run) {
    if (run.cell.cy == 0) return;  // GDI would take it for a default size
    const int escapement = run.Escapement();

    // Saving the whole device context takes longer than drawing a line of text.
    std::optional<ScopedClip> clip;
    if (run.clip) clip.emplace(dc, run.clip);
    const bool huge = std::max(run.cell.cx, run.cell.cy) * DeviceScaleOf(dc) > kMaxBitmapEmPixels;
    const StretchedSpace space(dc, run, escapement);
    const ScopedSelect selected(dc, FontFor(run, escapement, space.Height()));
    const ScopedSetting colour(SetTextColor, dc, run.text.colour);
    const ScopedSetting background(SetBkMode, dc, TRANSPARENT);
    const ScopedSetting alignment(SetTextAlign, dc, TA_BASELINE | TA_LEFT);
    const ScopedSetting operation(SetROP2, dc, BinaryRasterOperation(run.mix));
    const auto& chars = space.Chars(run);
    huge ? FillOutlines(dc, run, chars, escapement) : DrawChars(dc, run, chars, escapement);
}
