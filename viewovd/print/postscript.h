// PostScript printers, which draw with Combining::ClipsOnly.
#pragma once

#include <windows.h>

bool IsPostScript(HDC dc);
