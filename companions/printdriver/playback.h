// Having GDI carry out a record. Some of them not every system plays, or not at the page's scale; they are helped
// along.
#pragma once

#include "companions/printdriver/metafile.h"
#include "companions/printdriver/surface.h"

// On the surface's device context. The record has been checked.
void Play(Surface& surface, const Record& record, bool inPath);

// Whether an EMR_EXTCREATEPEN paints with a bitmap. It is played as a grey pen.
bool MakesPatternedPen(const Record& record);
