// Small square images, side by side in one bitmap.
#pragma once

#include <string>

#include "platform/win/gdi.h"

// A bitmap of 32 bits brings its own transparency; in any other, magenta is transparent.
class ImageStrip {
public:
    ImageStrip() = default;
    // Both are empty when the bitmap cannot be loaded.
    static ImageStrip FromResource(UINT id);
    static ImageStrip FromFile(const std::wstring& path);

    int Count() const { return count_; }
    // In the middle of the rectangle, made smaller if it does not fit.
    void Draw(HDC dc, const RECT& within, int index, bool enabled = true) const;

private:
    explicit ImageStrip(UniqueBitmap source);

    UniqueBitmap pixels_;  // premultiplied; below the images, their greyed forms
    int side_ = 0;
    int count_ = 0;
};

struct Image {
    const ImageStrip* strip = nullptr;
    int index = 0;

    explicit operator bool() const { return strip && index >= 0 && index < strip->Count(); }
    void Draw(HDC dc, const RECT& within, bool enabled = true) const {
        if (*this) strip->Draw(dc, within, index, enabled);
    }
};
