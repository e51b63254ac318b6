// Reading what GDI keeps in the device context on which a page is played. Its pixels are the page's units.
#pragma once

#include <functional>

#include "companions/printdriver/outline.h"

// From logical coordinates to the page.
Matrix TransformOf(HDC dc);

// The finished path on the page, with the fill rule in force. The path stays where it is.
Outline PathOf(HDC dc);

// Replaces the finished path. Curves are flattened.
void SetPath(HDC dc, const Outline& onPage);

// The figures that a drawing function would put on the page. They are not drawn, but the current position moves.
Outline OutlineDrawnBy(HDC dc, const std::function<void()>& draw);

// Red, green and blue, also of a colour that names an entry of the palette.
COLORREF PlainColour(HDC dc, COLORREF colour);

Outline OutlineOf(HRGN region);
