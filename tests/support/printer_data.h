// The settings of the test's own print queue. The test says NEEDS queue.
#pragma once

#include <windows.h>

#include <string_view>

#include "api/printer_data.h"
#include "core/bytes.h"

// Open for as long as the program runs.
HANDLE TestPrinter();

// Removes every setting.
void ClearPrinterData();

void SetPrinterValue(const wchar_t* name, DWORD type, Bytes data);
void SetPrinterNumber(const wchar_t* name, uint32_t value);
// Stored without a terminator, unless the text ends in one.
void SetPrinterText(const wchar_t* name, std::wstring_view text);
