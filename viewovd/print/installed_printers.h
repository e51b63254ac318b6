// What the spooler knows of the printers.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

// None when the spooler does not answer.
std::vector<std::wstring> LocalPrinters();

// Empty when there is none.
std::wstring DefaultPrinter();

struct PrinterDetails {
    DWORD status;
    std::wstring driver;
};

std::optional<PrinterDetails> DetailsOfPrinter(const std::wstring& name);

// The user's DEVMODEW for the printer, followed by the driver's private part. Empty when it cannot be read.
std::vector<BYTE> DefaultDeviceMode(const std::wstring& name);
