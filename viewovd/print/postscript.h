// Drawing for PostScript printers. They cannot combine what is drawn with what the sheet holds, as GDI's masks and
// colour keys need, and not all of their drivers have patterns in colour. Such objects become clipped plain ones.
#pragma once

#include "core/page_objects.h"

bool IsPostScript(HDC dc);

// As GdiDrawPath and GdiDrawImage.
void PostScriptDrawPath(HDC dc, const PathObject& object);
void PostScriptDrawImage(HDC dc, const ImageObject& object);
