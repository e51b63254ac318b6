// The records that paint a region.
#pragma once

#include "companions/printdriver/metafile.h"
#include "companions/printdriver/surface.h"

// False for a record of another kind.
bool PrintRegion(Surface& surface, const Record& record);

// Has GDI paint the region of such a record, which it would make in time that grows with the square of the count of
// its rectangles.
void PlayRegion(HDC dc, const Record& record);
