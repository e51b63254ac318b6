#include "companions/vectorraster/text.h"

#include <cmath>

#include "companions/vectorraster/paths.h"
#include "core/utf16.h"

namespace {

// A line along the text, in ems below the baseline.
struct Rule {
    uint16_t flag;
    double top;
    double bottom;
};
constexpr Rule kRules[] = {{KXP_TEXT_UNDERLINE, 0.1, 0.16}, {KXP_TEXT_STRIKEOUT, -0.29, -0.23}};

// A rule is carried on to a character that lies no further on, and no further off its baseline, than this. In ems.
constexpr double kLongestStep = 2;
constexpr double kLargestDrift = 0.2;

struct Letter {
    char32_t character;
    POINT pixel;
    POINT phase;

    Point Pen() const {
        return {pixel.x + static_cast<double>(phase.x) / Strike::kPhases,
                pixel.y + static_cast<double>(phase.y) / Strike::kPhases};
    }

    RECT Place(const RECT& box) const {
        return {box.left + pixel.x, box.top + pixel.y, box.right + pixel.x, box.bottom + pixel.y};
    }
};

EmAxes AxesOf(const TextRun& run, Point scale) {
    const double em = run.font.GetDescriptor()->emSize / 65536.0;
    const auto& m = run.mix.xform;
    return {{m[0] * em * scale.x, m[1] * em * scale.y}, {m[2] * em * scale.x, m[3] * em * scale.y}};
}

std::vector<Letter> LettersOf(std::span<const PlacedChar> chars, const PageImage& page, const Strike& strike) {
    std::vector<Letter> letters;
    letters.reserve(chars.size());
    for (size_t i = 0; i < chars.size(); ++i) {
        const POINT place = strike.Place(page.ToPixels(PointOf(chars[i].pen)));
        const POINT phase{place.x & (Strike::kPhases - 1), place.y & (Strike::kPhases - 1)};
        char32_t character = chars[i].code;
        if (const auto pair = i + 1 < chars.size() ? JoinedPair(character, chars[i + 1].code) : std::nullopt) {
            character = *pair;
            ++i;
        }
        letters.push_back(
            {character, {(place.x - phase.x) / Strike::kPhases, (place.y - phase.y) / Strike::kPhases}, phase});
    }
    return letters;
}

class RunPainter {
public:
    RunPainter(const Painter& painter, const TextRun& run, Strike& strike)
        : painter_(painter),
          strike_(strike),
          colour_(run.text.colour),
          letters_(LettersOf(run.chars, painter.Page(), strike)) {}

    void PaintLetters() { painter_.IsPlain() ? BlendLetters() : MaskLetters(); }
    void PaintRule(const Rule& rule);

private:
    void BlendLetters();
    void MaskLetters();
    bool Follows(const Letter& letter, const Letter& next) const;

    // Calls cover(pixel, coverage) for the visible pixels of a glyph; pixelAt(x, y) is where a row of them starts.
    template <class PixelAt, class Cover>
    void Stamp(const Letter& letter, Strike::Glyph& glyph, PixelAt pixelAt, Cover cover) {
        const RECT box = letter.Place(glyph.bounds);
        const RECT part = painter_.Visible(box);
        if (part.left == part.right) return;
        const uint8_t* row = strike_.CoverageOf(glyph, letter.phase).data();
        row += (part.top - box.top) * Width(box) + (part.left - box.left);
        for (int y = part.top; y < part.bottom; ++y, row += Width(box)) {
            auto* pixel = pixelAt(part.left, y);
            for (const uint8_t coverage : std::span(row, Width(part))) {
                if (coverage) cover(*pixel, coverage);
                ++pixel;
            }
        }
    }

    const Painter& painter_;
    Strike& strike_;
    COLORREF colour_;
    std::vector<Letter> letters_;
};

// Nearly all text goes this way, straight from the cache into the page.
void RunPainter::BlendLetters() {
    const PageImage& page = painter_.Page();
    for (const Letter& letter : letters_) {
        Strike::Glyph& glyph = strike_.Get(letter.character);
        if (glyph.large) {
            painter_.Paint(letter.Place(glyph.bounds), [&](cairo_t* cairo) {
                SetColour(cairo, colour_);
                PaintGlyph(cairo, glyph, letter.Pen());
            });
        } else {
            Stamp(
                letter, glyph, [&](int x, int y) { return page.Row(y) + x; },
                [ink = PixelOf(colour_)](Pixel& pixel, uint8_t coverage) { pixel = Blend(pixel, ink, coverage); });
        }
    }
}

// The whole run becomes one mask, so that its clip and its raster operation are applied once.
void RunPainter::MaskLetters() {
    RECT area{};
    for (const Letter& letter : letters_) {
        const RECT part = painter_.Visible(letter.Place(strike_.Get(letter.character).bounds));
        UnionRect(&area, &area, &part);
    }
    painter_.Paint(area, [&](cairo_t* cairo) {
        const UniqueImage mask = CreateImage(CAIRO_FORMAT_A8, area);
        for (const Letter& letter : letters_) {
            Strike::Glyph& glyph = strike_.Get(letter.character);
            if (glyph.large) {
                PaintGlyph(UniqueCairo(cairo_create(mask.get())).get(), glyph, letter.Pen());
                continue;
            }
            const ImageRows<uint8_t> rows(mask.get());
            Stamp(
                letter, glyph, [&](int x, int y) { return rows[y - area.top] + (x - area.left); },
                [](uint8_t& shade, uint8_t coverage) { shade = std::min(shade + coverage, 255); });
        }
        SetColour(cairo, colour_);
        cairo_mask_surface(cairo, mask.get(), 0, 0);
    });
}

bool RunPainter::Follows(const Letter& letter, const Letter& next) const {
    const Point along = strike_.Axes().along;
    const Point step{next.Pen().x - letter.Pen().x, next.Pen().y - letter.Pen().y};
    const double em = along.x * along.x + along.y * along.y;
    const double ahead = step.x * along.x + step.y * along.y;
    const double aside = step.y * along.x - step.x * along.y;
    return ahead >= 0 && ahead <= kLongestStep * em && std::abs(aside) <= kLargestDrift * em;
}

void RunPainter::PaintRule(const Rule& rule) {
    const auto corner = [this](const Letter& letter, Point em) {
        const Point offset = strike_.Axes()(em);
        return Point{letter.Pen().x + offset.x, letter.Pen().y + offset.y};
    };
    for (auto first = letters_.begin(); first != letters_.end();) {
        const auto last =
            std::adjacent_find(first, letters_.end(), [this](auto& a, auto& b) { return !Follows(a, b); });
        const Letter& end = last == letters_.end() ? letters_.back() : *last;
        const double advance = strike_.Get(end.character).advance;
        Shape bar;
        bar.MoveTo(corner(*first, {0, rule.top}));
        bar.LineTo(corner(end, {advance, rule.top}));
        bar.LineTo(corner(end, {advance, rule.bottom}));
        bar.LineTo(corner(*first, {0, rule.bottom}));
        FillShape(painter_, std::move(bar), colour_);
        first = last == letters_.end() ? last : last + 1;
    }
}

}  // namespace

void PaintText(const Painter& painter, const TextRun& run, GlyphCache& cache) {
    RunPainter text(painter, run, cache.Get(run.font, run.text.flags, AxesOf(run, painter.Page().Scale())));
    text.PaintLetters();
    for (const Rule& rule : kRules) {
        if (run.Has(rule.flag)) text.PaintRule(rule);
    }
}
