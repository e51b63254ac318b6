// A white bitmap to draw on and read back.
#pragma once

#include <string>

#include "platform/win/gdi.h"

class Canvas {
public:
    Canvas(int width, int height);
    // What the screen shows of a window.
    explicit Canvas(HWND window);
    // A copy of part of a device context.
    Canvas(HDC source, const RECT& area);

    HDC dc() const { return dc_; }
    RECT Bounds() const { return {0, 0, width_, height_}; }
    void Clear();

    COLORREF At(int x, int y) const;
    // The smallest box around the pixels that are not white; empty when there are none.
    RECT InkBounds() const;
    void SaveBmp(const std::wstring& path) const;

private:
    int width_;
    int height_;
    uint32_t* pixels_ = nullptr;
    UniqueBitmap bitmap_;
    BitmapDC dc_;
};

// The largest difference between the channels of two colours.
int ColourDistance(COLORREF a, COLORREF b);

// How many pixels of the box have just that colour.
int CountOf(const Canvas& canvas, const RECT& box, COLORREF colour);

// In how many pixels two canvases of one size differ by more than rounding.
int Differences(const Canvas& a, const Canvas& b);

// How many GDI objects this process has. Under Wine the count can be narrowed to one OBJ_* type.
int LiveGdiObjects(DWORD type = 0);
