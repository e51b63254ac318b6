// The dialog in which the user picks the raster plug-in.
#pragma once

#include <optional>

#include "viewovd/module.h"

// Nothing unless the dialog was ended with OK.
std::optional<RasterEngine> ViewConfigDialog(HWND parent, RasterEngine current);
