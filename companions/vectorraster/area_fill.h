// Small plain fills without Cairo: the part of each pixel that the shape covers is worked out exactly, and the colour
// is blended into the page's pixels by it, as letters are. For a shape of a few pixels, setting up a fill in Cairo
// costs several times the fill itself.
#pragma once

#include "companions/vectorraster/painter.h"

// Whether the shape is filled so, as by either fill rule: only when it is one small convex figure within the page, and
// the painter has no more to do than blend. Nothing is drawn otherwise. The bounds are the shape's own.
bool FillSmall(const Painter& painter, const Shape& shape, const RECT& bounds, COLORREF colour);
