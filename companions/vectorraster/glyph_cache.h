// Glyphs at the size at which they are drawn, kept from run to run and from page to page.
#pragma once

#include <array>
#include <map>
#include <unordered_map>

#include "companions/vectorraster/typeface.h"

// What an em along the baseline and an em downwards become, in pixels.
struct EmAxes {
    Point along;
    Point down;

    Point operator()(Point em) const { return {em.x * along.x + em.y * down.x, em.x * along.y + em.y * down.y}; }
};

// How much of each pixel within its bounds a glyph covers, row by row.
using Coverage = std::vector<uint8_t>;

// A typeface at one size and angle.
class Strike {
public:
    // A pen stands on a grid of this many steps to the pixel, so that letters keep their spacing.
    static constexpr int kPhases = 4;

    struct Glyph {
        Shape shape;  // in pixels from the pen
        double boldness;
        double advance;                  // in ems
        RECT bounds;                     // of the shape at any phase
        bool large;                      // it has no images, and is filled as a path
        std::map<int, Coverage> images;  // by phase
    };

    // The bytes that it takes are added to `used`.
    Strike(const CKXFont& font, uint16_t style, const EmAxes& axes, size_t& used);

    const EmAxes& Axes() const { return axes_; }
    // The pen's position in phases. A level or upright baseline is put between two rows of pixels.
    POINT Place(Point pen) const;

    // Valid until the next call.
    Glyph& Get(char32_t character);
    const Coverage& CoverageOf(Glyph& glyph, POINT phase);

private:
    void FindLevels();
    double FitHeight(double height) const;

    Typeface typeface_;
    EmAxes axes_;
    size_t& used_;
    std::vector<std::pair<double, double>> levels_;  // heights of the design and where they are drawn, in ems
    std::unordered_map<char32_t, Glyph> glyphs_;
};

// Paints a glyph with Cairo's current source.
void PaintGlyph(cairo_t* cairo, const Strike::Glyph& glyph, Point pen);

class GlyphCache {
public:
    // Valid until the next call.
    Strike& Get(const CKXFont& font, uint16_t flags, const EmAxes& axes);
    void Clear();

private:
    using Key = std::tuple<const CKXFont*, uint16_t, std::array<double, 4>>;

    std::map<Key, Strike> strikes_;
    size_t used_ = 0;
};
