// Converting between a page's units and the pixels of a device.
#pragma once

#include <initializer_list>

#include "api/drawing.h"

enum class Conversion { ToDevice, ToPage };

// Converts values that are x and y by turns. The arithmetic is unsigned and 32 bits wide, and truncates. False, with
// nothing written, when the zoom or a resolution is zero.
bool ConvertCoordinates(Conversion conversion, const KXPPageInfo& page, const int dpi[2], int zoom,
                        std::initializer_list<int> values, int* out);
