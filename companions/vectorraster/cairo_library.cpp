#include "companions/vectorraster/cairo_library.h"

#include <new>

#include "platform/win/gdi.h"

// What Cairo's own DllMain calls when it is built as a library of its own.
extern "C" void _cairo_mutex_initialize();
extern "C" void _cairo_mutex_finalize();

namespace {

// Linked statically, Cairo makes its locks on first use, and two threads can get there together. So they are made
// while this library loads.
const struct CairoLifetime {
    CairoLifetime() { _cairo_mutex_initialize(); }
    ~CairoLifetime() {
        cairo_debug_reset_static_data();
        _cairo_mutex_finalize();
    }
} cairoLifetime;

}  // namespace

UniqueImage CreateImage(cairo_format_t format, const RECT& area) {
    UniqueImage image(cairo_image_surface_create(format, Width(area), Height(area)));
    if (cairo_surface_status(image.get()) != CAIRO_STATUS_SUCCESS) throw std::bad_alloc();
    cairo_surface_set_device_offset(image.get(), -area.left, -area.top);
    return image;
}
