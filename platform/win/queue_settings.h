// Opening the settings of our print queue, for the programs that offer a short cut to them.
#pragma once

#include <windows.h>

#include <optional>

// Returns when the user has closed them. False when the queue is not installed.
bool ShowQueueSettings();

// The window whose menu this thread has open, which may be null. Nothing when the system does not tell.
std::optional<HWND> MenuOwner();
