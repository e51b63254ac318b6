// Puts one object on the surface, within its clip and by its raster operation.
#pragma once

#include <functional>

#include "companions/vectorraster/coverage.h"
#include "companions/vectorraster/page_image.h"

// A raster operation's result for each pair of bits: bit number 2 * drawn + present.
using TruthTable = unsigned;
constexpr TruthTable kCopy = 0b1100;

class Painter {
public:
    // Asks the query now and then while it works out the clip, and leaves that to those who paint. The mask of a heavy
    // clip is kept in `kept` where there is one, for the next objects within that clip.
    Painter(PageImage& page, const KXPPath* clip, TruthTable operation, const StopQuery& stop,
            KeptScan<UniqueImage>* kept = nullptr);

    PageImage& Page() const { return page_; }
    const StopQuery& Stop() const { return stop_; }

    // The part of these pixels that the object can reach.
    RECT Visible(const RECT& bounds) const { return Intersection(bounds, limits_); }
    // Whether the object may simply be blended into the visible pixels.
    bool IsPlain() const { return !clip_ && operation_ == kCopy; }

    // Does nothing for an object that cannot be seen. Each call has a Cairo context of its own, because an error
    // would stick to it.
    void Paint(const RECT& bounds, const std::function<void(cairo_t*)>& draw) const;

private:
    void PaintOn(cairo_surface_t* image, const RECT& area, const std::function<void(cairo_t*)>& draw) const;
    void Combine(cairo_surface_t* layer, const RECT& area) const;

    PageImage& page_;
    TruthTable operation_;
    const StopQuery& stop_;
    RECT limits_;
    // Over the limits, unless they say it all. GDI's rules make its edges, as they do a region's.
    UniqueImage clip_;
};

inline cairo_fill_rule_t FillRuleOf(const KXPPath& path) {
    return path.flags & KXP_PATH_WINDING ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD;
}

inline void SetColour(cairo_t* cairo, COLORREF colour) {
    cairo_set_source_rgb(cairo, GetRValue(colour) / 255.0, GetGValue(colour) / 255.0, GetBValue(colour) / 255.0);
}
