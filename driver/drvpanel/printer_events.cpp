// What the spooler tells the driver about the life of a printer, and of this library.
#include "api/driver_ui.h"
#include "api/printer_data.h"
#include "driver/drvpanel/resource.h"
#include "driver/drvpanel/sheets.h"
#include "platform/win/library.h"

namespace {

constexpr DWORD kLargestModelSize = 68;

void WriteModelIfAbsent(HANDLE printer, std::wstring model) {
    const auto name = const_cast<wchar_t*>(printer_data::kModel);
    BYTE stored[kLargestModelSize];
    DWORD size = 0;
    if (GetPrinterDataW(printer, name, nullptr, stored, sizeof stored, &size) == ERROR_SUCCESS) return;
    SetPrinterDataW(printer, name, REG_SZ, reinterpret_cast<BYTE*>(model.data()), (model.size() + 1) * sizeof(wchar_t));
}

}  // namespace

BOOL WINAPI DrvPrinterEvent(wchar_t* printerName, int event, DWORD, LPARAM) {
    if (event != PRINTER_EVENT_INITIALIZE) return TRUE;
    return SucceedsOrSetsLastError([&] {
        const UniquePrinter printer = OpenPrinterNamed(CheckedPrinterName(printerName), PRINTER_ALL_ACCESS);
        ThrowLastErrorUnless(printer != nullptr);
        WriteModelIfAbsent(printer.get(), LoadText(IDS_TITLE));
    });
}

// The library keeps no state, so there is nothing to set up.
extern "C" BOOL WINAPI UIDLLEntryFunc(HINSTANCE, DWORD, void*) {
    return TRUE;
}
