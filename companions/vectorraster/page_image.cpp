#include "companions/vectorraster/page_image.h"

#include "core/path.h"

namespace {

constexpr int64_t kMostPixels = 64 << 20;
constexpr LONG kLongestSide = 32'767;  // Cairo's limit

// The pixels are scaled already.
class WithoutTransform : ScopedSaveDC {
public:
    explicit WithoutTransform(HDC dc) : ScopedSaveDC(dc) { ModifyWorldTransform(dc, nullptr, MWT_IDENTITY); }
};

RECT VisiblePart(const Surface& surface) {
    const WithoutTransform plain(surface.dc);
    RECT clip{};
    GetClipBox(surface.dc, &clip);
    return Intersection(
        clip, {0, 0, RoundPixel(surface.pageWidth * surface.scaleX), RoundPixel(surface.pageHeight * surface.scaleY)});
}

}  // namespace

PageImage::PageImage(const Surface& surface) : target_(surface.dc), area_(VisiblePart(surface)) {
    Allocate();
    if (!bitmap_) return;

    const Point density{static_cast<double>(size_.cx) / Width(area_), static_cast<double>(size_.cy) / Height(area_)};
    scale_ = {surface.scaleX * density.x, surface.scaleY * density.y};
    origin_ = {-area_.left * density.x, -area_.top * density.y};
    image_.reset(cairo_image_surface_create_for_data(reinterpret_cast<uint8_t*>(pixels_), CAIRO_FORMAT_RGB24, size_.cx,
                                                     size_.cy, size_.cx * sizeof(Pixel)));

    const WithoutTransform plain(target_);
    const BitmapDC copy(bitmap_.get());
    SetStretchBltMode(copy, COLORONCOLOR);
    // A printer cannot be read, and is white.
    if (!IsDisplay(target_) || !StretchBlt(copy, 0, 0, size_.cx, size_.cy, target_, area_.left, area_.top, Width(area_),
                                           Height(area_), SRCCOPY)) {
        PatBlt(copy, 0, 0, size_.cx, size_.cy, WHITENESS);
    }
    GdiFlush();
}

// A page too large for memory is drawn coarser rather than not at all.
void PageImage::Allocate() {
    for (SIZE size{Width(area_), Height(area_)}; size.cx > 0 && size.cy > 0; size = {size.cx / 2, size.cy / 2}) {
        if (std::max(size.cx, size.cy) > kLongestSide || int64_t{size.cx} * size.cy > kMostPixels) continue;
        bitmap_ = CreateRgbBitmap(size.cx, size.cy, &pixels_);
        if (bitmap_) {
            size_ = size;
            return;
        }
    }
}

void PageImage::Present() const {
    if (!bitmap_) return;
    const WithoutTransform plain(target_);
    SetStretchBltMode(target_, COLORONCOLOR);
    StretchBlt(target_, area_.left, area_.top, Width(area_), Height(area_), BitmapDC(bitmap_.get()), 0, 0, size_.cx,
               size_.cy, SRCCOPY);
}

Shape PageImage::ToPixels(const KXPPath& path) const {
    Shape shape;
    ToPixels(path, shape);
    return shape;
}

void PageImage::ToPixels(const KXPPath& path, Shape& shape) const {
    shape.Assign(path);
    shape.Map([this](Point point) { return ToPixels(point); });
}
