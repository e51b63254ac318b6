// Pattern brushes at the device's own pixels.
#pragma once

#include "core/pattern.h"
#include "gdiraster/drawing/drawing.h"
#include "gdiraster/drawing/stretch.h"

// The pixels that show a pattern over a box of the page, scaled with the page as the world transform has it, and
// repeating from the pattern's origin on the page. Nothing when no part of the box is visible. Without raster
// operations they are one period, rounded to whole pixels where need be, because such drivers copy a brush whole.
std::optional<DevicePattern> PatternFor(HDC dc, const KXPBitmap& pattern, POINT origin, const RECT& box,
                                        Shrinking shrinking, Combining combining);

// Fills the current clip with pictures of the pattern, a pixel of it to a page unit, for devices that have no
// patterns in colour.
void FillWithPictures(HDC dc, const KXPBitmap& pattern, POINT origin);

// Makes the pixels repeat from their place when they are the device context's brush.
void AlignBrush(HDC dc, const DevicePattern& pattern);
