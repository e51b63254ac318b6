// Owners of Cairo's objects.
#pragma once

#include <cairo/cairo.h>

#include <cstdint>

#include "platform/win/handle.h"

using UniqueCairo = Unique<cairo_t*, cairo_destroy>;
using UniqueImage = Unique<cairo_surface_t*, cairo_surface_destroy>;
using UniquePattern = Unique<cairo_pattern_t*, cairo_pattern_destroy>;

// A transparent image that covers the area, so that it is drawn on and with in the area's own coordinates.
// Throws std::bad_alloc.
UniqueImage CreateImage(cairo_format_t format, const RECT& area);

// Direct access to an image's pixels, during which Cairo must not use it.
template <class Pixel>
class ImageRows {
public:
    explicit ImageRows(cairo_surface_t* image)
        : image_(image), data_(cairo_image_surface_get_data(image)), stride_(cairo_image_surface_get_stride(image)) {
        cairo_surface_flush(image);
    }
    ImageRows(const ImageRows&) = delete;
    ~ImageRows() { cairo_surface_mark_dirty(image_); }

    // Counted from the image's first row.
    Pixel* operator[](int y) const { return reinterpret_cast<Pixel*>(data_ + y * stride_); }

private:
    cairo_surface_t* image_;
    uint8_t* data_;
    int stride_;
};
