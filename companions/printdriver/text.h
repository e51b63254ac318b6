// Printing text: as runs that can be searched and copied wherever the document takes them, else as outlines.
#pragma once

#include "companions/printdriver/faces.h"
#include "companions/printdriver/surface.h"
#include "companions/printdriver/text_records.h"

// With the font, colours and alignment of the surface's device context.
void PrintText(Surface& surface, FaceCache& faces, TextCall call);
