// What a GDI pen means on the page.
#pragma once

#include "companions/printdriver/stroker.h"
#include "platform/win/handle.h"

struct Pen {
    LineStyle style;  // in page units
    Matrix nib;       // what makes its round tip an oval of the same area
    COLORREF colour;
    std::optional<COLORREF> gapColour;  // between the dashes
    std::optional<ULONG_PTR> hatch;     // HS_*

    // The lines that it travels along a path, before the nib shapes them, and the area that it covers on them.
    Outline LinesAlong(const Outline& path) const { return CentreLines(Transformed(path, nib.Inverse()), style); }
    Outline AreaOf(const Outline& lines) const { return Transformed(Widen(lines, style), nib); }

    // How far from its path it may paint.
    LONG Reach() const;
    // In page units, as GDI draws it: one for a cosmetic pen.
    double Width() const;
};

// Nothing for a pen that does not draw. Its width and dashes are those that GDI gives it on the page's own device.
std::optional<Pen> SelectedPen(HDC dc);

// The logical width of a selected pen of the style PS_INSIDEFRAME; 0 for any other.
double InsideFrameWidth(HDC dc);

// Null unless the selected pen is wider on the page than `widest` page units. Otherwise the same pen as wide as that,
// for GDI: the time that it takes to draw a line grows without bound with the line's width.
UniquePen NarrowedPen(HDC dc, double widest);

// As WidenPath, which not on every system scales the pen or follows its dashes.
void WidenPathOf(HDC dc);
