// What a GDI pen means on the page.
#pragma once

#include "companions/printdriver/stroker.h"

struct Pen {
    LineStyle style;  // in page units
    Matrix nib;       // what makes its round tip an oval of the same area
    COLORREF colour;
    std::optional<COLORREF> gapColour;  // between the dashes
    bool solid = true;                  // it paints with its colour, and not with a hatch or a pattern

    // How far from its path it may paint.
    LONG Reach() const;
};

// Nothing for a pen that does not draw. The dashes of cosmetic pens keep the size that they have on a screen, whose
// pixel is given in page units.
std::optional<Pen> SelectedPen(HDC dc, double screenPixel);
