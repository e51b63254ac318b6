// Running the installer packages that lie beside the launcher.
#pragma once

#include <windows.h>

#include <string>

// Waits for its end. Answers ERROR_SUCCESS, or why it has not been installed.
DWORD RunPackage(const std::wstring& fileName);
