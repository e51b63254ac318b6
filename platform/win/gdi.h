// Changes to a device context that undo themselves, and a bitmap to draw on.
#pragma once

#include <cstdint>

#include "platform/win/handle.h"
#include "platform/win/scope.h"

class ScopedSelect : Pinned {
public:
    ScopedSelect(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
    ~ScopedSelect() {
        if (previous_) SelectObject(dc_, previous_);
    }

private:
    HDC dc_;
    HGDIOBJ previous_;
};

// For a setter that answers the earlier value: ScopedSetting mode(SetBkMode, dc, TRANSPARENT).
template <class Value>
class ScopedSetting : Pinned {
public:
    using Setter = Value(WINAPI*)(HDC, Value);

    ScopedSetting(Setter set, HDC dc, std::type_identity_t<Value> value)
        : set_(set), dc_(dc), previous_(set(dc, value)) {}
    ~ScopedSetting() { set_(dc_, previous_); }

private:
    Setter set_;
    HDC dc_;
    Value previous_;
};

// Restores the whole state, clip and transform included. Declare it after the objects that get selected.
class ScopedSaveDC : Pinned {
public:
    explicit ScopedSaveDC(HDC dc) : dc_(dc), level_(SaveDC(dc)) {}
    ~ScopedSaveDC() {
        if (level_) RestoreDC(dc_, level_);
    }

private:
    HDC dc_;
    int level_;
};

// The device context of a window's client area, or of the screen.
class WindowDC : Pinned {
public:
    explicit WindowDC(HWND window = nullptr) : window_(window), dc_(GetDC(window)) {}
    ~WindowDC() { ReleaseDC(window_, dc_); }

    operator HDC() const { return dc_; }

private:
    HWND window_;
    HDC dc_;
};

// A memory device context with a bitmap selected that it does not own.
class BitmapDC {
public:
    explicit BitmapDC(HBITMAP bitmap, HDC compatibleWith = nullptr)
        : dc_(CreateCompatibleDC(compatibleWith)), selected_(dc_.get(), bitmap) {}

    operator HDC() const { return dc_.get(); }

private:
    UniqueDC dc_;
    ScopedSelect selected_;
};

// Whether the device context has pixels as a screen does. That of a printer or a metafile only records.
inline bool IsDisplay(HDC dc) {
    return GetDeviceCaps(dc, TECHNOLOGY) == DT_RASDISPLAY && GetObjectType(dc) != OBJ_ENHMETADC;
}

// A device-independent bitmap of 32-bit pixels (0x00RRGGBB), top row first. Null when it cannot be made.
inline UniqueBitmap CreateRgbBitmap(int width, int height, uint32_t** pixels = nullptr) {
    if (width <= 0 || height <= 0 || int64_t{width} * height > INT32_MAX / 4) return nullptr;
    const BITMAPINFO info{.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB}};
    void* bits = nullptr;
    UniqueBitmap bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (pixels) *pixels = static_cast<uint32_t*>(bits);
    return bitmap;
}

constexpr LONG Width(const RECT& rect) {
    return rect.right - rect.left;
}

constexpr LONG Height(const RECT& rect) {
    return rect.bottom - rect.top;
}
