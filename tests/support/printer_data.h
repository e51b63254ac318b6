// The settings of the test's own print queue. The test says NEEDS queue.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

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

// As the spooler answers them; nothing for a value that is absent or of another type.
std::optional<uint32_t> PrinterNumber(const wchar_t* name);
std::optional<std::wstring> PrinterText(const wchar_t* name);
