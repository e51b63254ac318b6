// The list of ports in the form that the spooler passes on: records from the start of a buffer, texts from its end.
#pragma once

#include <windows.h>

#include <span>
#include <string>

// Sets what is needed also when the buffer is too small. Throws Win32Error.
void WritePortListing(std::span<const std::wstring> ports, DWORD level, std::span<BYTE> buffer, DWORD& needed);
