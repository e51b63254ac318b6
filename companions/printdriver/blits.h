// The records that put pixels on the page: block transfers of every kind, and gradients.
#pragma once

#include "companions/printdriver/metafile.h"
#include "companions/printdriver/surface.h"

// False for a record of another kind.
bool PrintBlit(Surface& surface, const Record& record);

// On a backdrop. Not every system takes a mask without a colour table, as Windows records it, or plays a colour key.
void PlayMaskedBlit(const Record& record);
void PlayKeyedBlit(HDC dc, const Record& record);
