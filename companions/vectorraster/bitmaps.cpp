#include "companions/vectorraster/bitmaps.h"

#include <stdexcept>

#include "core/pattern.h"

namespace {

// Stretched bitmaps are painted in strips of about this many pixels.
constexpr int kStripPixels = 1 << 18;
constexpr int64_t kMostTilePixels = 16 << 20;
constexpr int kWidestBitmap = 1 << 20;

// One axis of a placement. The part of the source that lies outside the bitmap is left out, with its destination.
Stretch StretchOf(double sourceFrom, double sourceTo, int size, double from, double to) {
    if (sourceFrom > sourceTo) return StretchOf(sourceTo, sourceFrom, size, to, from);
    const double begin = std::clamp<double>(sourceFrom, 0, size);
    const double end = std::clamp<double>(sourceTo, 0, size);
    if (begin == end || size > kWidestBitmap) return {};
    const double scale = (to - from) / (sourceTo - sourceFrom);
    const auto [low, high] = SnapSpan(from + (begin - sourceFrom) * scale, to - (sourceTo - end) * scale);
    return {static_cast<int>(begin), static_cast<int>(end), low, high, from > to};
}

// A bitmap at its place on the surface.
class PlacedBitmap {
public:
    PlacedBitmap(const PageImage& page, const PixelSource& source, const KXPBltPos& position) : source_(source) {
        const Box box = BoxOf(position.dst);
        const Point from = page.ToPixels(box.from);
        const Point to = page.ToPixels(box.to);
        across_ = StretchOf(position.src.left, position.src.right, source.Bitmap().width, from.x, to.x);
        down_ = StretchOf(position.src.top, position.src.bottom, source.Bitmap().height, from.y, to.y);
    }

    RECT Bounds() const { return {across_.begin, down_.begin, across_.end, down_.end}; }

    // The strips must lie within the bounds, one below the other.
    UniquePattern Strip(const RECT& strip) {
        if (!resampler_) resampler_.emplace(source_, across_, down_, strip);
        const UniqueImage image = CreateImage(CAIRO_FORMAT_ARGB32, strip);
        const ImageRows<Pixel> rows(image.get());
        for (int y = 0; y < Height(strip); ++y) {
            resampler_->ReadRow(strip.top + y, rows[y]);
        }
        return UniquePattern(cairo_pattern_create_for_surface(image.get()));
    }

private:
    PixelSource source_;
    Stretch across_;
    Stretch down_;
    std::optional<Resampler> resampler_;
};

bool LiesOn(const Mask& mask, const KXPBitmap& picture, const KXPBltPos& position) {
    const auto& [dst, src] = mask.position.stretch;
    return !(mask.position.flags & KXP_MASKPOS_PATTERN) && mask.bitmap.width == picture.width &&
           mask.bitmap.height == picture.height && EqualRect(&dst, &position.dst) && EqualRect(&src, &position.src);
}

// Paints the area, strip by strip, with what `setSource` chooses for each.
void PaintThrough(const Painter& painter, RECT area, const std::optional<Mask>& mask,
                  const std::function<void(cairo_t*, const RECT& strip)>& setSource) {
    UniquePattern stencil;
    std::optional<PlacedBitmap> stretched;
    if (mask && mask->position.flags & KXP_MASKPOS_PATTERN) {
        stencil = CreateTiles(painter.Page(), mask->bitmap, Tiling::Mask, mask->position.origin, area);
    } else if (mask) {
        stretched.emplace(painter.Page(), PixelSource::Mask(mask->bitmap), mask->position.stretch);
        area = Intersection(area, stretched->Bounds());
    }

    area = painter.Visible(area);
    for (RECT strip = area; strip.top < area.bottom; strip.top = strip.bottom) {
        strip.bottom = std::min(area.bottom, strip.top + kStripPixels / Width(area));
        if (stretched) stencil = stretched->Strip(strip);
        painter.Paint(strip, [&](cairo_t* cairo) {
            setSource(cairo, strip);
            stencil ? cairo_mask(cairo, stencil.get()) : cairo_paint(cairo);
        });
    }
}

}  // namespace

UniquePattern CreateTiles(const PageImage& page, const KXPBitmap& bitmap, Tiling tiling, POINT origin,
                          const RECT& box) {
    if (int64_t{bitmap.width} * bitmap.height > kMostTilePixels) throw std::length_error("a pattern is too large");
    const Point scale = page.Scale();
    const Point offset = page.ToPixels(Point{0, 0});
    const RECT visible = Intersection(box, page.Bounds());
    const auto shown = PatternOnDevice(bitmap, origin, {scale.x, scale.y, offset.x, offset.y}, &visible, true);
    if (!shown) return UniquePattern(cairo_pattern_create_rgba(0, 0, 0, 0));

    const KXPBitmap& pixels = *shown->pixels;
    const UniqueImage tile = CreateImage(CAIRO_FORMAT_ARGB32, {0, 0, pixels.width, pixels.height});
    const ImageRows<Pixel> rows(tile.get());
    ByteBuffer row(size_t(pixels.width) * 3);
    for (int y = 0; y < pixels.height; ++y) {
        ConvertRow(pixels, y, row);
        for (int x = 0; x < pixels.width; ++x) {
            const COLORREF colour = RGB(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
            // A mask lets through what is black, and shows nothing of its own colour.
            rows[y][x] = tiling == Tiling::Brush ? PixelOf(colour) : Pixel{255u - GetGValue(colour)} << 24;
        }
    }
    cairo_matrix_t matrix;
    cairo_matrix_init_translate(&matrix, -shown->at.x, -shown->at.y);
    UniquePattern tiles(cairo_pattern_create_for_surface(tile.get()));
    cairo_pattern_set_matrix(tiles.get(), &matrix);
    cairo_pattern_set_extend(tiles.get(), CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_filter(tiles.get(), CAIRO_FILTER_NEAREST);
    return tiles;
}

void PaintPicture(const Painter& painter, const PixelSource& picture, const KXPBltPos& position,
                  const std::optional<Mask>& mask) {
    // Applied before the filter, a mask keeps what it hides from bleeding into what it shows.
    if (mask && LiesOn(*mask, picture.Bitmap(), position)) {
        return PaintPicture(painter, picture.Through(mask->bitmap), position, std::nullopt);
    }
    PlacedBitmap placed(painter.Page(), picture, position);
    PaintThrough(painter, placed.Bounds(), mask,
                 [&](cairo_t* cairo, const RECT& strip) { cairo_set_source(cairo, placed.Strip(strip).get()); });
}

void PaintStencil(const Painter& painter, const RECT& box, COLORREF colour, const Mask& mask) {
    const auto [from, to] = BoxOf(box);
    const RECT area = SnapBox({painter.Page().ToPixels(from), painter.Page().ToPixels(to)});
    PaintThrough(painter, area, mask, [&](cairo_t* cairo, const RECT&) { SetColour(cairo, colour); });
}
