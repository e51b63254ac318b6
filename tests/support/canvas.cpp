#include "tests/support/canvas.h"

#include <algorithm>

#include "tests/support/files.h"

namespace {

RECT ScreenAreaOf(HWND window) {
    RECT area{};
    GetWindowRect(window, &area);
    return area;
}

}  // namespace

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), bitmap_(CreateRgbBitmap(width, height, &pixels_)), dc_(bitmap_.get()) {
    if (!bitmap_) throw std::runtime_error("cannot make a canvas");
    Clear();
}

Canvas::Canvas(HWND window) : Canvas(WindowDC(), ScreenAreaOf(window)) {}

Canvas::Canvas(HDC source, const RECT& area) : Canvas(Width(area), Height(area)) {
    BitBlt(dc_, 0, 0, width_, height_, source, area.left, area.top, SRCCOPY);
}

void Canvas::Clear() {
    PatBlt(dc_, 0, 0, width_, height_, WHITENESS);
}

COLORREF Canvas::At(int x, int y) const {
    if (x < 0 || x >= width_ || y < 0 || y >= height_) throw std::out_of_range("a pixel outside the canvas");
    const uint32_t pixel = pixels_[y * width_ + x];
    return RGB(pixel >> 16, pixel >> 8, pixel);
}

RECT Canvas::InkBounds() const {
    RECT ink{width_, height_, 0, 0};
    for (LONG y = 0; y < height_; ++y) {
        for (LONG x = 0; x < width_; ++x) {
            if (At(x, y) == RGB(255, 255, 255)) continue;
            ink = {std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x + 1), y + 1};
        }
    }
    return ink.bottom ? ink : RECT{};
}

void Canvas::SaveBmp(const std::wstring& path) const {
    const DWORD headers = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
    const DWORD count = width_ * height_;
    ByteWriter out;
    out.Put(BITMAPFILEHEADER{.bfType = 'B' | 'M' << 8, .bfSize = headers + 4 * count, .bfOffBits = headers});
    out.Put(BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), width_, -height_, 1, 32, BI_RGB});
    // GDI leaves the fourth byte of what it draws zero, which some viewers take for transparent.
    std::vector<uint32_t> opaque(pixels_, pixels_ + count);
    for (uint32_t& pixel : opaque) {
        pixel |= 0xFF000000;
    }
    out.PutMany(opaque.data(), count);
    SaveFile(path, out.Finish());
}

int ColourDistance(COLORREF a, COLORREF b) {
    return std::max({std::abs(GetRValue(a) - GetRValue(b)), std::abs(GetGValue(a) - GetGValue(b)),
                     std::abs(GetBValue(a) - GetBValue(b))});
}

int CountOf(const Canvas& canvas, const RECT& box, COLORREF colour) {
    int count = 0;
    for (int i = 0; i < Width(box) * Height(box); ++i) {
        count += canvas.At(box.left + i % Width(box), box.top + i / Width(box)) == colour;
    }
    return count;
}

int Differences(const Canvas& a, const Canvas& b) {
    const RECT box = a.Bounds();
    int count = 0;
    for (int i = 0; i < box.right * box.bottom; ++i) {
        count += ColourDistance(a.At(i % box.right, i / box.right), b.At(i % box.right, i / box.right)) > 2;
    }
    return count;
}

// Wine does not count them for GetGuiResources, but it knows an object by its bare index.
int LiveGdiObjects(DWORD type) {
    int count = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    for (uintptr_t index = 1; index <= UINT16_MAX; ++index) {
        const DWORD found = GetObjectType(reinterpret_cast<HGDIOBJ>(index));
        count += found != 0 && (type == 0 || found == type);
    }
    return count;
}
