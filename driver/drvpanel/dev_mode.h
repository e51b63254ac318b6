// The driver's device mode, which has no private part.
#pragma once

#include <windows.h>

const DEVMODEW& DefaultDevMode();

// Fills a whole DEVMODEW from the given mode, or from the default without one. The two may be the same record.
// Throws Win32Error.
void CopyDevMode(const DEVMODEW* source, DEVMODEW& target);
