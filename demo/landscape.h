// The picture on the sample's cover: sunrise over a range of mountains, computed rather than stored.
#pragma once

#include "core/bitmap.h"

OwnedBitmap PaintLandscape(int width, int height);
