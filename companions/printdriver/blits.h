// The records that put pixels on the page: block transfers of every kind, and gradients.
#pragma once

#include "companions/printdriver/metafile.h"
#include "companions/printdriver/surface.h"

// False for a record of another kind.
bool PrintBlit(Surface& surface, const Record& record);
