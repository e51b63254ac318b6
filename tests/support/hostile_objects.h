// Hands a raster plug-in objects of every kind, with numbers that no sane document holds.
#pragma once

#include "platform/win/bindings.h"

// The surface is enabled and the font registered.
void DrawHostileObjects(const RasterLibrary& rip, RipContext* context, int fontId, unsigned seed);
