// Pattern brushes. A pixel of a pattern is a page unit, as on the page's own device, and its tiles begin at an origin
// on the page. Every other device shows it scaled with the page.
#pragma once

#include <optional>

#include "core/bitmap.h"

// Where page units land on a device, along each axis: device = page × scale + offset. The scales are positive.
struct PageToDevice {
    double scaleX;
    double scaleY;
    double offsetX;
    double offsetY;
};

// Device pixels that show the pattern when they repeat from `at`: whole periods of it where its scaled size is a whole
// number of pixels, and else the pixels of the box asked for, or without one, a period rounded to whole pixels.
struct DevicePattern {
    OwnedBitmap pixels;  // of the pattern's depth and palette unless averaged, else of 24 bits
    POINT at;            // the device pixel of their top left corner
};

// What shows of the pattern in a box of device pixels. Averaged: each pixel is the mean of the pattern under it; else
// the pattern's pixel at its centre. Periods are repeated to at least the least size. Nothing for an empty box, or a
// bitmap that is not well formed.
std::optional<DevicePattern> PatternOnDevice(const KXPBitmap& pattern, POINT origin, const PageToDevice& mapping,
                                             const RECT* box, bool averaged, SIZE least = {});
