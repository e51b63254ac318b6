#include "companions/vectorraster/glyph_cache.h"

#include <algorithm>
#include <cmath>

#include "platform/win/gdi.h"

namespace {

// When the cache has outgrown either, it starts afresh. A strike can hold a font of GDI.
constexpr size_t kBudget = 8 << 20;
constexpr size_t kMostStrikes = 128;

constexpr LONG kLargestImage = 160;  // pixels a side

// The sizes, in pixels to the em, at which letters gain from being fitted to the pixel rows.
constexpr double kSmallestFitted = 7;
constexpr double kLargestFitted = 40;
// How far round letters reach beyond flat ones, in ems.
constexpr double kOvershoot = 0.015;

// Thin strokes that fall between pixels look pale on a screen. This darkens the middle shades.
constexpr auto kContrast = [] {
    std::array<uint8_t, 256> table{};
    for (int shade = 0; shade < 256; ++shade) {
        table[shade] = shade + shade * (255 - shade) * 2 / (255 * 5);
    }
    return table;
}();

}  // namespace

Strike::Strike(const CKXFont& font, uint16_t style, const EmAxes& axes, size_t& used)
    : typeface_(font, style), axes_(axes), used_(used) {
    if (!(style & KXP_TEXT_VERTICAL)) FindLevels();
}

// The tops of small letters and of capitals are moved to the nearest edge of a pixel, and the overshoot of round
// letters is flattened. That is what makes a line of small text look sharp; widths and spacing stay as designed.
void Strike::FindLevels() {
    const bool onGrid = (axes_.along.y == 0 && axes_.down.x == 0) || (axes_.along.x == 0 && axes_.down.y == 0);
    const double em = std::abs(axes_.down.x + axes_.down.y);
    if (!onGrid || em < kSmallestFitted || em > kLargestFitted) return;

    levels_ = {{-kOvershoot, 0}, {0, 0}};
    const LetterHeights heights = typeface_.Heights();
    // Small letters rather grow than shrink.
    for (const auto& [height, bias] : {std::pair{heights.small, 0.15}, std::pair{heights.capital, 0.05}}) {
        const double fitted = RoundPixel(height * em + bias) / em;
        if (height <= levels_.back().first || fitted <= levels_.back().second) continue;
        levels_.insert(levels_.end(), {{height, fitted}, {height + kOvershoot, fitted}});
    }
}

double Strike::FitHeight(double height) const {
    const auto above = std::ranges::find_if(levels_, [&](const auto& level) { return level.first > height; });
    if (above == levels_.begin()) return height - above->first + above->second;
    const auto [low, fittedLow] = above[-1];
    if (above == levels_.end()) return height - low + fittedLow;
    return fittedLow + (height - low) * (above->second - fittedLow) / (above->first - low);
}

POINT Strike::Place(Point pen) const {
    const auto place = [](double position, bool whole) {
        return whole ? RoundPixel(position) * kPhases : RoundPixel(position * kPhases);
    };
    return {place(pen.x, axes_.along.x == 0), place(pen.y, axes_.along.y == 0)};
}

Strike::Glyph& Strike::Get(char32_t character) {
    // The cache is cleared between runs, but a single run can outgrow it too.
    if (used_ > 2 * kBudget) glyphs_.clear();
    if (const auto found = glyphs_.find(character); found != glyphs_.end()) return found->second;

    auto [shape, advance, boldness] = typeface_.Outline(character);
    const bool fitted = !levels_.empty() && !IsFullWidth(character);
    shape.Map([&](Point em) {
        used_ += 2 * sizeof em;
        return axes_({em.x, fitted ? -FitHeight(-em.y) : em.y});
    });
    boldness = std::min(boldness * std::hypot(axes_.along.x, axes_.along.y), kWidestLine);
    RECT bounds = shape.Bounds(boldness / 2);
    if (!IsRectEmpty(&bounds)) bounds = {bounds.left, bounds.top, bounds.right + 1, bounds.bottom + 1};
    const bool large = std::max(Width(bounds), Height(bounds)) > kLargestImage;
    used_ += sizeof(Glyph);
    return glyphs_[character] = {std::move(shape), boldness, advance, bounds, large};
}

const Coverage& Strike::CoverageOf(Glyph& glyph, POINT phase) {
    const int key = phase.y * kPhases + phase.x;
    if (const auto found = glyph.images.find(key); found != glyph.images.end()) return found->second;

    const RECT& box = glyph.bounds;
    const UniqueImage drawn = CreateImage(CAIRO_FORMAT_A8, box);
    PaintGlyph(UniqueCairo(cairo_create(drawn.get())).get(), glyph,
               {static_cast<double>(phase.x) / kPhases, static_cast<double>(phase.y) / kPhases});
    Coverage image(Width(box) * Height(box));
    const ImageRows<uint8_t> rows(drawn.get());
    for (int y = 0; y < Height(box); ++y) {
        std::transform(rows[y], rows[y] + Width(box), image.begin() + y * Width(box),
                       [](uint8_t shade) { return kContrast[shade]; });
    }
    used_ += sizeof image + image.size();
    return glyph.images[key] = std::move(image);
}

void PaintGlyph(cairo_t* cairo, const Strike::Glyph& glyph, Point pen) {
    Shape shape = glyph.shape;
    shape.Map([&](Point point) { return Point{point.x + pen.x, point.y + pen.y}; });
    shape.Trace(cairo, glyph.boldness);
    cairo_set_fill_rule(cairo, CAIRO_FILL_RULE_WINDING);
    cairo_fill_preserve(cairo);
    if (glyph.boldness > 0) {
        cairo_set_line_width(cairo, glyph.boldness);
        cairo_set_miter_limit(cairo, 2);
        cairo_stroke(cairo);
    }
}

Strike& GlyphCache::Get(const CKXFont& font, uint16_t flags, const EmAxes& axes) {
    if (used_ > kBudget || strikes_.size() > kMostStrikes) Clear();
    const uint16_t style = flags & Typeface::kStyleFlags;
    const Key key{&font, style, {axes.along.x, axes.along.y, axes.down.x, axes.down.y}};
    return strikes_.try_emplace(key, font, style, axes, used_).first->second;
}

void GlyphCache::Clear() {
    strikes_.clear();
    used_ = 0;
}
