// Not every system's GDI checks the counts, offsets and indices of a record before it plays it.
#pragma once

#include "companions/printdriver/metafile.h"

// Throws Malformed for a shape, an object or a clip that would lead GDI outside the record or the table of objects.
// Text, bitmaps and painted regions are checked where they are read.
void CheckRecord(const Record& record);
