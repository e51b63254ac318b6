// What GDI trusts in a metafile, checked before GDI sees it: not every system's GDI checks the header against the
// records, nor the counts, offsets and indices of a record before it plays it.
#pragma once

#include <string>
#include <vector>

#include "companions/printdriver/record.h"
#include "core/bytes.h"

// Deeper than this, GDI's saved states take memory and time without bound.
constexpr LONG kMostSavedStates = 1 << 14;

// The header against the records, the size and place of each record, and the end. Mends in place what can be mended
// without changing what is drawn, and answers what it mended, in words for the user. Throws Malformed for the rest.
std::vector<std::string> MendFrame(ByteBuffer& file);

// Throws Malformed for a shape, an object, a region or a clip that would lead GDI outside the record or the table of
// objects, and for a transform, an extent, a palette, a font or a blended bitmap that GDI cannot take. Text and the
// other bitmaps are checked where they are read.
void CheckRecord(const Record& record);
