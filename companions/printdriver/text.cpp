#include "companions/printdriver/text.h"

#include <algorithm>
#include <numbers>
#include <numeric>

#include "companions/printdriver/dc_state.h"
#include "companions/printdriver/painting.h"

namespace {

constexpr double kFixedOne = 65536;
constexpr double kDefaultCellHeight = 16;  // of a font that names no height

bool RunsFromTheRight(wchar_t unit) {
    return (unit >= 0x0590 && unit <= 0x08FF) || (unit >= 0xFB1D && unit <= 0xFDFF) ||
           (unit >= 0xFE70 && unit <= 0xFEFC);
}

// Whether the glyph of a character depends on its neighbours, or its script runs from the right.
bool NeedsShaping(wchar_t unit) {
    return RunsFromTheRight(unit) || (unit >= 0x0900 && unit <= 0x109F) || (unit >= 0x1780 && unit <= 0x18AF);
}

bool IsBlank(wchar_t unit) {
    return unit <= L' ';
}

// The end of the word that starts there, and of the blanks after it.
size_t EndOfWord(std::wstring_view text, size_t first) {
    const auto blanks = std::find_if(text.begin() + first, text.end(), IsBlank);
    return std::find_if_not(blanks, text.end(), IsBlank) - text.begin();
}

struct Stretch {
    size_t first;
    size_t end;
};

// What GDI shapes, and orders by the direction of its script, in whole words: each word with a character that needs
// it, and after one that runs from the right, every word without a letter of the other direction (numbers, signs),
// which GDI orders among it. A text that reads from the right puts even its other words in another order.
std::vector<Stretch> ShapedWords(std::wstring_view text, bool readsFromTheRight) {
    const auto isOtherLetter = [](wchar_t unit) { return IsCharAlphaW(unit) && !RunsFromTheRight(unit); };
    std::vector<Stretch> words;
    bool afterTheRight = false;
    for (size_t first = 0, end = 0; first < text.size(); first = end) {
        end = EndOfWord(text, first);
        const auto word = text.substr(first, end - first);
        if (std::ranges::any_of(word, NeedsShaping) || (afterTheRight && !std::ranges::any_of(word, isOtherLetter))) {
            words.push_back({first, end});
        }
        for (const wchar_t unit : word) {
            if (RunsFromTheRight(unit) || isOtherLetter(unit)) afterTheRight = RunsFromTheRight(unit);
        }
    }
    if (readsFromTheRight && !words.empty()) return {{0, text.size()}};
    return words;
}

Matrix Turning(double tenthsOfDegree) {
    const double angle = tenthsOfDegree * std::numbers::pi / 1800;
    return {{std::cos(angle), -std::sin(angle)}, {std::sin(angle), std::cos(angle)}};
}

// Two maps onto the page, both with x along the baseline and y downwards.
struct TextSpace {
    Matrix advances;  // from logical units
    Matrix glyphs;    // from the font's units
};

TextSpace SpaceOf(const Surface& surface, const TextCall& call, const LOGFONTW& font, const Face& face) {
    const TEXTMETRICW& metrics = face.Metrics().otmTextMetrics;
    const double cellHeight = font.lfHeight ? font.lfHeight : kDefaultCellHeight;
    const double unit = cellHeight < 0 ? -cellHeight / face.Metrics().otmEMSquare : cellHeight / metrics.tmHeight;
    const double unitAcross = font.lfWidth ? std::abs(1.0 * font.lfWidth) / face.AverageWidth() : unit;
    const Matrix size = Matrix::Scaling(unitAcross, unit);

    Matrix toPage = TransformOf(surface.Dc());
    toPage.origin = {};
    if (!call.compatibleMode || !toPage.KeepsAxes()) {
        const Matrix advances = Turning(font.lfEscapement).Then(toPage);
        return {advances, size.Then(advances)};
    }
    // In this mode a mapping neither mirrors letters nor stretches them, and GDI fits a font to the proportions of the
    // device's pixels, so that its letters keep their shape on paper: only a width of the font's own stretches them.
    const Matrix turn = Turning(toPage.Determinant() < 0 ? -font.lfEscapement : font.lfEscapement);
    const double across = std::abs(toPage.xAxis.x), down = std::abs(toPage.yAxis.y);
    return {turn.Then(Matrix::Scaling(across, down)),
            size.Then(Matrix::Scaling(font.lfWidth ? across : down, down)).Then(turn)};
}

// The mix that gives a run this shape; nothing for a mirrored or skewed one, which not every reader can draw.
std::optional<KXPMix> MixFor(Matrix glyphs) {
    if (glyphs.Determinant() <= 0 || !glyphs.KeepsRightAngles()) return std::nullopt;
    if (glyphs.KeepsCircles()) glyphs.xAxis = {glyphs.yAxis.y, -glyphs.yAxis.x};
    const auto fixed = [](double value) { return static_cast<int32_t>(Round(value * kFixedOne)); };
    return KXPMix{KXP_MIX_XFORM,
                  {fixed(glyphs.xAxis.x), fixed(glyphs.xAxis.y), fixed(glyphs.yAxis.x), fixed(glyphs.yAxis.y)}};
}

// One call's text, laid out on the page.
class Line {
public:
    Line(Surface& surface, const TextCall& call, Face& face, const TextSpace& space)
        : surface_(surface),
          dc_(surface.Dc()),
          call_(call),
          face_(face),
          glyphs_(space.glyphs),
          colour_(PlainColour(dc_, GetTextColor(dc_))),
          mix_(MixFor(glyphs_)),
          shaped_(Shapes() ? ShapedWords(call.text, call.options & ETO_RTLREADING) : std::vector<Stretch>{}),
          characters_(CharactersToWrite()) {
        LayOut(space.advances);
        Align();
    }

    void Print(const LOGFONTW& font) {
        const OUTLINETEXTMETRICW& metrics = face_.Metrics();
        if (GetBkMode(dc_) == OPAQUE) {
            const TEXTMETRICW& cell = metrics.otmTextMetrics;
            surface_.Fill(Band(0, Size(), cell.tmAscent, cell.tmHeight), PlainColour(dc_, GetBkColor(dc_)));
        }
        PrintCharacters();
        // Drawn here, because not every kind of document draws a run's own rules.
        if (font.lfUnderline) PrintRule(metrics.otmsUnderscorePosition, metrics.otmsUnderscoreSize);
        if (font.lfStrikeOut) PrintRule(metrics.otmsStrikeoutPosition, metrics.otmsStrikeoutSize);
    }

private:
    size_t Size() const { return call_.text.size(); }
    bool HasGlyphIndices() const { return call_.options & ETO_GLYPH_INDEX; }
    bool Shapes() const { return !(call_.options & (ETO_GLYPH_INDEX | ETO_IGNORELANGUAGE)); }
    UINT OutlineOptions() const { return call_.options & (ETO_GLYPH_INDEX | ETO_RTLREADING | ETO_IGNORELANGUAGE); }

    // 0 for each unit that is drawn as an outline: what the face lacks, and what GDI shapes, which no document can
    // hold as it does.
    std::wstring CharactersToWrite() {
        if (!mix_) return std::wstring(Size(), 0);
        std::wstring characters = face_.CharactersOf(call_.text, HasGlyphIndices());
        for (const auto [first, end] : shaped_) {
            std::fill(characters.begin() + first, characters.begin() + end, 0);
        }
        return characters;
    }

    void LayOut(const Matrix& advances) {
        const std::vector<double> own = call_.advances.empty() ? OwnAdvances() : std::vector<double>{};
        pens_.push_back({});
        for (size_t i = 0; i < Size(); ++i) {
            pens_.push_back(pens_.back() + (own.empty() ? advances.Vector(call_.advances[i]) : glyphs_.xAxis * own[i]));
        }
    }

    // Where the text gives none, in the font's units: the glyphs' own, and across what GDI shapes, the shaped ones.
    std::vector<double> OwnAdvances() const {
        std::vector<double> steps;
        for (const wchar_t unit : call_.text) {
            steps.push_back(face_.AdvanceOf(unit, HasGlyphIndices()));
        }
        for (const auto [first, end] : shaped_) {
            const auto part = steps.begin() + first, partEnd = steps.begin() + end;
            const double sum = std::accumulate(part, partEnd, 0.0);
            const double shaped =
                face_.ShapedWidthOf(std::wstring_view(call_.text).substr(first, end - first), OutlineOptions());
            for (auto step = part; step != partEnd; ++step) {
                *step = sum > 0 ? *step * shaped / sum : shaped / (end - first);
            }
        }
        return steps;
    }

    void Align() {
        const UINT alignment = GetTextAlign(dc_);
        POINT current{};
        GetCurrentPositionEx(dc_, &current);
        Point start = TransformOf(dc_)(alignment & TA_UPDATECP ? PointAt(current.x, current.y) : call_.reference);
        if ((alignment & TA_CENTER) == TA_CENTER) start = start - pens_.back() * 0.5;
        if ((alignment & TA_CENTER) == TA_RIGHT) start = start - pens_.back();
        const TEXTMETRICW& cell = face_.Metrics().otmTextMetrics;
        if ((alignment & TA_BASELINE) == TA_TOP) start = start + glyphs_.yAxis * cell.tmAscent;
        if ((alignment & TA_BASELINE) == TA_BOTTOM) start = start - glyphs_.yAxis * cell.tmDescent;
        for (Point& pen : pens_) {
            pen = pen + start;
        }
    }

    // A strip along the characters from first to before end, whose top lies that far above the baseline.
    Outline Band(size_t first, size_t end, double top, double thickness) const {
        const Point up = glyphs_.yAxis * -top, down = glyphs_.yAxis * (thickness - top);
        return {{FigureThrough({pens_[first] + up, pens_[end] + up, pens_[end] + down, pens_[first] + down})}};
    }

    void PrintRule(double top, double thickness) {
        FillSolid(surface_, Band(0, Size(), top, std::max(thickness, 1 / Length(glyphs_.yAxis))), colour_);
    }

    // Calls print(first, end) for each stretch of characters that are of one kind and can follow each other in a run.
    template <class Kind, class Print>
    void ForEachStretch(size_t first, size_t end, Kind kind, Print print) const {
        for (size_t next = first + 1; next <= end; ++next) {
            if (next < end && kind(next) == kind(first) && Follows(next)) continue;
            print(first, next);
            first = next;
        }
    }

    bool Follows(size_t index) const {
        const bool level = call_.advances.empty() || call_.advances[index - 1].y == 0;
        return level && Length(pens_[index] - pens_[index - 1]) < INT16_MAX - 1;
    }

    void PrintCharacters() {
        const auto isText = [&](size_t index) { return characters_[index] != 0; };
        ForEachStretch(0, Size(), isText, [&](size_t first, size_t end) {
            if (!isText(first)) return PrintOutlines(first, end);
            if (!Write(first, end)) PrintRefused(first, end);
        });
    }

    // The document refuses a run for a few of its words, or for all of them. The other words should stay text, and
    // each refused word is drawn whole, so that no search finds a part of it.
    void PrintRefused(size_t refusedFirst, size_t refusedEnd) {
        const std::wstring_view refused = std::wstring_view(characters_).substr(0, refusedEnd);
        for (size_t first = refusedFirst, end = 0; first != refusedEnd; first = end) {
            end = EndOfWord(refused, first);
            const bool whole = first == refusedFirst && end == refusedEnd;
            if (whole || !Write(first, end)) PrintOutlines(first, end);
        }
    }

    bool Write(size_t first, size_t end) {
        std::vector<KXPCharStep> steps(1);
        for (size_t i = first + 1; i < end; ++i) {
            steps.push_back({static_cast<int16_t>(Round(pens_[i].x) - Round(pens_[i - 1].x)),
                             static_cast<int16_t>(Round(pens_[i].y) - Round(pens_[i - 1].y))});
        }
        const std::wstring text = characters_.substr(first, end - first);
        const KXPText run{.text = text.c_str(),
                          .x = Round(pens_[first].x),
                          .y = Round(pens_[first].y),
                          .steps = steps.data(),
                          .colour = colour_,
                          .flags = face_.TextFlags()};
        return surface_.Write(run, face_.Info(), face_.File(), *mix_, InkBounds(first, end));
    }

    // Generous, because the last advance may be anything and letters lean out of their cells. A vertical face may
    // stand a glyph up to its ascent further on.
    RECT InkBounds(size_t first, size_t end) const {
        const TEXTMETRICW& cell = face_.Metrics().otmTextMetrics;
        const double em = face_.Metrics().otmEMSquare;
        const double reach = em * 1.25 + (face_.TextFlags() & KXP_TEXT_VERTICAL ? cell.tmAscent : 0);
        Points corners;
        for (size_t i = first; i < end; ++i) {
            for (const Point corner : {PointAt(-em / 4, -cell.tmAscent), PointAt(reach, -cell.tmAscent),
                                       PointAt(-em / 4, cell.tmDescent), PointAt(reach, cell.tmDescent)}) {
                corners.push_back(pens_[i] + glyphs_.Vector(corner));
            }
        }
        return BoundsOf({{FigureThrough(corners)}});
    }

    void PrintOutlines(size_t first, size_t end) {
        const Matrix toPage{glyphs_.xAxis, glyphs_.yAxis, pens_[first]}, toFont = toPage.Inverse();
        // Without advances of its own, the text goes as GDI spaces it, shaped where that is needed.
        std::vector<INT> advances;
        for (size_t i = first; i < end && !call_.advances.empty(); ++i) {
            advances.push_back(Round(toFont(pens_[i + 1]).x) - Round(toFont(pens_[i]).x));
        }
        const Outline letters =
            face_.OutlineOf(std::wstring_view(call_.text).substr(first, end - first), OutlineOptions(), advances);
        surface_.Fill(Transformed(letters, toPage), colour_);
    }

    Surface& surface_;
    HDC dc_;
    const TextCall& call_;
    Face& face_;
    Matrix glyphs_;
    COLORREF colour_;
    std::optional<KXPMix> mix_;
    std::vector<Stretch> shaped_;  // of whole words, in the order of the text
    std::wstring characters_;      // 0 for what can only be drawn as an outline
    std::vector<Point> pens_;      // on the baseline: before each character, and after the last
};

}  // namespace

void PrintText(Surface& surface, FaceCache& faces, TextCall call) {
    const HDC dc = surface.Dc();
    const Outline box = Transformed(BoxOutline(call.box), TransformOf(dc));
    if (call.options & ETO_OPAQUE) FillSolid(surface, box, PlainColour(dc, GetBkColor(dc)));
    if (call.text.empty()) return;

    std::optional<ScopedSaveDC> unclipped;
    if (call.options & ETO_CLIPPED) {
        unclipped.emplace(dc);
        surface.Clip().Narrow(call.box);
    }
    LOGFONTW font{};
    GetObjectW(GetCurrentObject(dc, OBJ_FONT), sizeof font, &font);
    Face& face = faces.For(font);
    if (!(call.options & ETO_GLYPH_INDEX)) call.text = face.WithOwnSymbols(std::move(call.text));
    if (GetTextAlign(dc) & TA_RTLREADING) call.options |= ETO_RTLREADING;
    const TextSpace space = SpaceOf(surface, call, font, face);
    if (std::isnormal(space.glyphs.Determinant())) Line(surface, call, face, space).Print(font);
}
