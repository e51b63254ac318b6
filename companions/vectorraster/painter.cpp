#include "companions/vectorraster/painter.h"

#include <span>

namespace {

// The coverage from which a pixel counts as drawn where there are no shades. Below a half, so that a line of one
// pixel that falls between two is not lost.
constexpr uint32_t kLeastCoverage = 96;

Pixel Apply(TruthTable table, Pixel drawn, Pixel present) {
    return (table & 1 ? ~drawn & ~present : 0) | (table & 2 ? ~drawn & present : 0) |
           (table & 4 ? drawn & ~present : 0) | (table & 8 ? drawn & present : 0);
}

// Such operations are used in pairs that cancel out, which blended edges would not do.
bool UndoesItself(TruthTable table) {
    return (table & 1) != (table >> 1 & 1) && (table >> 2 & 1) != (table >> 3 & 1);
}

Pixel WithoutAlpha(Pixel pixel) {
    const uint32_t alpha = pixel >> 24;
    if (alpha == 255) return pixel;
    const auto channel = [&](int shift) { return std::min((pixel >> shift & 0xFF) * 255 / alpha, 255u) << shift; };
    return channel(16) | channel(8) | channel(0);
}

}  // namespace

Painter::Painter(PageImage& page, const KXPPath* clip, TruthTable operation, const StopQuery& stop,
                 KeptScan<UniqueImage>* kept)
    : page_(page), operation_(operation), stop_(stop), limits_(page.Bounds()) {
    if (!clip) return;
    Shape shape = page.ToPixels(*clip);
    if (const auto rectangle = shape.AsRectangle()) {
        limits_ = Visible(*rectangle);
        return;
    }
    shape.SnapRectangles();
    limits_ = Visible(shape.Bounds());
    if (IsRectEmpty(&limits_)) return;
    const auto scan = [&] {
        Polygons polygons;
        shape.AddTo(polygons);
        return CoverageMask(polygons, clip->flags & KXP_PATH_WINDING, limits_, stop);
    };
    if (!kept || !IsHeavy(*clip)) {
        clip_ = scan();
        return;
    }
    const auto [scaleX, scaleY] = page.Scale();
    const auto [offsetX, offsetY] = page.ToPixels(Point{});
    const UniqueImage& mask = kept->Get(*clip, {scaleX, 0, 0, scaleY, offsetX, offsetY}, limits_, scan);
    clip_.reset(cairo_surface_reference(mask.get()));
}

void Painter::Paint(const RECT& bounds, const std::function<void(cairo_t*)>& draw) const {
    const RECT area = Visible(bounds);
    if (IsRectEmpty(&area)) return;
    if (operation_ == kCopy) {
        PaintOn(page_.Image(), area, draw);
    } else {
        const UniqueImage layer = CreateImage(CAIRO_FORMAT_ARGB32, area);
        PaintOn(layer.get(), area, draw);
        Combine(layer.get(), area);
    }
}

void Painter::PaintOn(cairo_surface_t* image, const RECT& area, const std::function<void(cairo_t*)>& draw) const {
    const UniqueCairo owner(cairo_create(image));
    cairo_t* cairo = owner.get();
    cairo_rectangle(cairo, area.left, area.top, Width(area), Height(area));
    cairo_clip(cairo);
    if (!clip_) return draw(cairo);
    cairo_push_group(cairo);
    draw(cairo);
    cairo_pop_group_to_source(cairo);
    cairo_mask_surface(cairo, clip_.get(), 0, 0);
}

// Cairo blends, but has no operations on bits.
void Painter::Combine(cairo_surface_t* layer, const RECT& area) const {
    const ImageRows<Pixel> rows(layer);
    const bool shaded = !UndoesItself(operation_);
    for (int y = 0; y < Height(area); ++y) {
        Pixel* present = page_.Row(area.top + y) + area.left;
        for (const Pixel drawn : std::span(rows[y], Width(area))) {
            const uint8_t coverage = drawn >> 24;
            if (coverage >= (shaded ? 1 : kLeastCoverage)) {
                *present = Blend(*present, Apply(operation_, WithoutAlpha(drawn), *present), shaded ? coverage : 255);
            }
            ++present;
        }
    }
}
