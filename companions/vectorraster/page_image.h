// The pixels of one page. They are copied from the caller's device context, drawn on, and copied back, which works
// alike for every kind of device context, with its origin and its clip.
#pragma once

#include <algorithm>

#include "companions/vectorraster/pixel.h"
#include "companions/vectorraster/shape.h"
#include "platform/win/gdi.h"
#include "raster/plug_in.h"

class PageImage : Pinned {
public:
    explicit PageImage(const Surface& surface);

    // Shows what has been drawn.
    void Present() const;

    // Empty when nothing of the page can be seen.
    RECT Bounds() const { return {0, 0, size_.cx, size_.cy}; }
    cairo_surface_t* Image() const { return image_.get(); }
    Pixel* Row(int y) const { return pixels_ + y * size_.cx; }

    // Pixels for a page unit.
    Point Scale() const { return scale_; }
    Point ToPixels(Point page) const { return {page.x * scale_.x + origin_.x, page.y * scale_.y + origin_.y}; }
    Shape ToPixels(const KXPPath& path) const;
    void ToPixels(const KXPPath& path, Shape& shape) const;

private:
    void Allocate();

    HDC target_;
    RECT area_;  // of the target, in its logical units
    Point scale_{};
    Point origin_{};
    SIZE size_{};
    Pixel* pixels_ = nullptr;
    UniqueBitmap bitmap_;
    UniqueImage image_;
};

inline Point PointOf(POINT point) {
    return {static_cast<double>(point.x), static_cast<double>(point.y)};
}

inline Box BoxOf(const RECT& rect) {
    return {PointOf({rect.left, rect.top}), PointOf({rect.right, rect.bottom})};
}

// Empty when they do not meet.
inline RECT Intersection(const RECT& a, const RECT& b) {
    const RECT both{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                    std::min(a.bottom, b.bottom)};
    return both.left < both.right && both.top < both.bottom ? both : RECT{};
}
