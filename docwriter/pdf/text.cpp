#include "docwriter/pdf/text.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/utf16.h"

namespace {

constexpr int32_t kFixedOne = 0x10000;
constexpr int kDefaultSlant = 200;  // tenths of a degree

constexpr int kWidthsPerEm = 1000;
constexpr double kMinFontSize = 1;
constexpr size_t kMaxRunLength = 1000;  // well within what a PDF string may hold

// In points: a run that is this near its length needs no spacing, and this near the last spacing is not a new one.
constexpr double kLengthTolerance = 0.1;
constexpr double kSpacingTolerance = 0.01;
constexpr double kSpacingStep = 0.001;  // more digits would only make the file larger

// In ems.
constexpr double kPlaceTolerance = 0.03;
constexpr double kBoldStroke = 0.03;
constexpr double kRuleThickness = 0.06;
constexpr double kUnderlineHeight = -0.13;
constexpr double kStrikeOutHeight = 0.26;

int64_t Fixed(double value) {
    return static_cast<int64_t>(value * kFixedOne);
}

double LengthOf(PdfVector vector) {
    return std::sqrt(vector.x * vector.x + vector.y * vector.y);
}

// The sides of the em square on the page.
struct EmSquare {
    PdfVector along;
    PdfVector up;
    bool isUpright;
};

EmSquare EmSquareOf(const PdfPage& page, const KXFontInfo& font, const KXPMix* mix) {
    // The transform is what sizes the em; without one a run would be an em of emSize page units high.
    if (!mix || !(mix->flags & KXP_MIX_XFORM)) throw PdfError(WRT_UNSUPPORTED, "the text has no transform");
    const int32_t* m = mix->xform;
    if (font.emSize == 0 || int64_t{m[0]} * m[3] == int64_t{m[1]} * m[2]) {
        throw PdfError(WRT_UNSUPPORTED, "the text has no size");
    }
    const double scale = static_cast<double>(font.emSize) / kFixedOne;
    return {.along = page.DistanceOf(m[0], m[1]) * scale,
            .up = page.DistanceOf(m[2], m[3]) * -scale,
            .isUpright = m[0] > 0 && m[3] > 0 && m[1] == 0 && m[2] == 0};
}

PdfVector SlantedUp(const EmSquare& em, const KXFontInfo& font) {
    const int tenths = font.italicAngle ? static_cast<int16_t>(font.italicAngle) : kDefaultSlant;
    return em.up + em.along * (std::tan(tenths * std::numbers::pi / 1800) * LengthOf(em.up) / LengthOf(em.along));
}

struct Character {
    const PdfGlyph* glyph;
    int64_t x;  // the pen, in page units
    int64_t y;
    bool isBlank;
};

using Run = std::span<const Character>;

std::vector<Character> CharactersOf(PdfFontEntry& face, const KXPText& text) {
    const std::wstring_view string = text.text;
    std::vector<Character> characters;
    characters.reserve(string.size());
    int64_t x = text.x;
    int64_t y = text.y;
    for (size_t i = 0; i < string.size(); ++i) {
        x += text.steps[i].dx;
        y += text.steps[i].dy;
        const auto pair = i + 1 < string.size() ? JoinedPair(string[i], string[i + 1]) : std::nullopt;
        const char32_t character = pair.value_or(string[i]);
        characters.push_back({&face.GlyphOf(character), x, y, character <= L' '});
        if (!pair) continue;
        // A pair is one glyph at the pen of its first unit. The second unit still has a step, which moves the pen
        // on for what follows, as GDI moves it.
        ++i;
        x += text.steps[i].dx;
        y += text.steps[i].dy;
    }
    return characters;
}

// The first word with the blanks after it. Its letters may come from several fonts of the face.
Run PdfNextRun(Run rest) {
    const size_t limit = std::min(rest.size(), kMaxRunLength);
    size_t length = 1;
    while (length < limit && (rest[length].isBlank || !rest[length - 1].isBlank)) {
        ++length;
    }
    return rest.first(length);
}

// The first characters that are in one font.
Run SameFont(Run rest) {
    size_t length = 1;
    while (length < rest.size() && rest[length].glyph->font == rest[0].glyph->font) {
        ++length;
    }
    return rest.first(length);
}

// Writes the text objects of one call. The font size is the em's height on the page, as far as the library allows,
// and the text matrix does the rest; so no number depends on the units in which the driver counts the em.
class Typesetter {
public:
    Typesetter(const PdfPage& page, PdfVector along, PdfVector up, double emHeight)
        : page_(page),
          size_(std::clamp<double>(emHeight, kMinFontSize, HPDF_MAX_FONTSIZE)),
          along_(along * (1 / size_)),
          up_(up * (1 / size_)),
          unitsPerTextUnit_(along_.x / page.DistanceOf(1, 0).x),
          emWidth_(Fixed(size_ * unitsPerTextUnit_)),
          placeTolerance_(Fixed(std::max(kPlaceTolerance * size_ * unitsPerTextUnit_, 1.0))) {}

    // For upright text: one string, spaced out so that it spans its pens.
    void WriteRun(Run run) {
        const double spacing = SpacingFor(run);
        if (!LandsOnPens(run, spacing)) return WriteEach(run);
        HPDF_Page_BeginText(page_.get());
        if (spacing != spacing_) HPDF_Page_SetCharSpace(page_.get(), spacing);
        spacing_ = spacing;
        Show(run, true);
        HPDF_Page_EndText(page_.get());
    }

    void WriteEach(Run run) {
        HPDF_Page_BeginText(page_.get());
        for (size_t i = 0; i < run.size(); ++i) {
            Show(run.subspan(i, 1), i == 0);
        }
        HPDF_Page_EndText(page_.get());
    }

private:
    // As PDF has it: before the text matrix.
    double SpacingFor(Run run) const {
        if (run.size() == 1) return spacing_;
        const size_t gaps = run.size() - 1;
        int width = 0;
        for (const Character& character : run.first(gaps)) {
            width += character.glyph->width;
        }
        const double excess = (run.back().x - run.front().x) / unitsPerTextUnit_ - width * size_ / kWidthsPerEm;
        if (std::abs(excess) <= kLengthTolerance) return 0;
        const double spacing = std::round(excess / gaps / kSpacingStep) * kSpacingStep;
        return std::abs(spacing - spacing_) > kSpacingTolerance ? spacing : spacing_;
    }

    // Even spacing cannot follow kerning, tabulated digits or steps off the baseline.
    bool LandsOnPens(Run run, double spacing) const {
        if (spacing < HPDF_MIN_CHARSPACE || spacing > HPDF_MAX_CHARSPACE) return false;
        const int64_t gap = Fixed(spacing * unitsPerTextUnit_);
        int64_t place = run.front().x * kFixedOne;
        for (const Character& character : run) {
            const bool isOff = std::abs(character.x * kFixedOne - place) > placeTolerance_;
            if ((isOff || character.y != run.front().y) && !character.isBlank) return false;
            place += character.glyph->width * emWidth_ / kWidthsPerEm + gap;
        }
        return true;
    }

    // A string for each font, one after the other in the same text object, so that readers find one word.
    void Show(Run run, bool startsObject) {
        PdfSetFont(run.front().glyph->font);
        PdfSetTextMatrix(page_.PlaceOf(run.front().x, run.front().y), startsObject);
        for (Run rest = run; !rest.empty();) {
            const Run piece = SameFont(rest);
            PdfSetFont(piece.front().glyph->font);
            codes_.clear();
            for (const Character& character : piece) {
                if (character.glyph->isCid) codes_ += static_cast<char>(HIBYTE(character.glyph->code));
                codes_ += static_cast<char>(LOBYTE(character.glyph->code));
            }
            // The library's own operation ends a string at a zero byte, and leaves out one that has no width.
            const HPDF_Stream contents = page_.Contents()->stream;
            HPDF_Stream_WriteEscapeText2(contents, codes_.data(), codes_.size());
            HPDF_Stream_WriteStr(contents, " Tj\n");
            rest = rest.subspan(piece.size());
        }
    }

    void PdfSetFont(HPDF_Font font) {
        if (font != font_) HPDF_Page_SetFontAndSize(page_.get(), font, size_);
        font_ = font;
    }

    void PdfSetTextMatrix(PdfVector pen, bool startsObject) {
        // A text object starts with the unit matrix at the page's corner, so most text needs only a move.
        const auto isUnit = [](double a, double b) { return static_cast<float>(a) == 1 && b == 0; };
        if (startsObject && isUnit(along_.x, along_.y) && isUnit(up_.y, up_.x)) {
            HPDF_Page_MoveTextPos(page_.get(), pen.x, pen.y);
        } else {
            HPDF_Page_SetTextMatrix(page_.get(), along_.x, along_.y, up_.x, up_.y, pen.x, pen.y);
        }
    }

    const PdfPage& page_;
    double size_;
    PdfVector along_;
    PdfVector up_;
    // Along an upright line, in page units; the last two in fixed point.
    double unitsPerTextUnit_;
    int64_t emWidth_;
    int64_t placeTolerance_;
    HPDF_Font font_ = nullptr;
    double spacing_ = 0;
    std::string codes_;
};

// An underline or a strike-out, so many ems above the baseline.
void DrawRule(PdfPage& page, Run run, const EmSquare& em, COLORREF colour, double height) {
    const PdfVector from = page.PlaceOf(run.front().x, run.front().y) + em.up * height;
    const PdfVector lastAdvance = em.along * (static_cast<double>(run.back().glyph->width) / kWidthsPerEm);
    const PdfVector to = page.PlaceOf(run.back().x, run.back().y) + lastAdvance + em.up * height;
    page.SetLine(colour, kRuleThickness * LengthOf(em.up));
    HPDF_Page_MoveTo(page.get(), from.x, from.y);
    HPDF_Page_LineTo(page.get(), to.x, to.y);
    HPDF_Page_Stroke(page.get());
}

}  // namespace

void DrawPdfText(PdfPage& page, PdfFontEntry& face, const KXPText& text, const KXFontInfo& font, const KXPPath* clip,
                 const KXPMix* mix) {
    const EmSquare em = EmSquareOf(page, font, mix);
    const std::vector<Character> characters = CharactersOf(face, text);
    if (characters.empty()) return;

    const PdfPage::SavedState saved(page);
    page.Clip(clip);
    page.SetFillColour(text.colour);
    if (text.flags & KXP_TEXT_BOLD) {
        page.SetLine(text.colour, kBoldStroke * LengthOf(em.along));
        HPDF_Page_SetTextRenderingMode(page.get(), HPDF_FILL_THEN_STROKE);
    }

    Typesetter typesetter(page, em.along, text.flags & KXP_TEXT_ITALIC ? SlantedUp(em, font) : em.up, LengthOf(em.up));
    if (em.isUpright) {
        for (Run rest = characters; !rest.empty();) {
            const Run run = PdfNextRun(rest);
            typesetter.WriteRun(run);
            rest = rest.subspan(run.size());
        }
    } else {
        typesetter.WriteEach(characters);
    }

    if (text.flags & KXP_TEXT_UNDERLINE) DrawRule(page, characters, em, text.colour, kUnderlineHeight);
    if (text.flags & KXP_TEXT_STRIKEOUT) DrawRule(page, characters, em, text.colour, kStrikeOutHeight);
}
