// Filling and stroking shapes on the page with GDI's brushes and pens.
#pragma once

#include "companions/printdriver/surface.h"

// A solid fill that stays visible on a screen even when it is a thin rule.
void FillSolid(Surface& surface, const Outline& shape, COLORREF colour);

// As PatBlt does with PATCOPY.
void FillWithBrush(Surface& surface, const Outline& shape, HGDIOBJ brush);

// As FillPath, StrokePath and StrokeAndFillPath do, in the drawing mode of the device context. The stroke is made with
// the pen that is selected there; the brush may be null.
void Paint(Surface& surface, const Outline& shape, HGDIOBJ brush, bool stroke);
