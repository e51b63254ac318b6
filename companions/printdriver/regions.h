// The records that paint a region.
#pragma once

#include "companions/printdriver/metafile.h"
#include "companions/printdriver/surface.h"

// False for a record of another kind.
bool PrintRegion(Surface& surface, const Record& record);
