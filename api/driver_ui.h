// DrvPanel.dll: the printer driver's user interface, as the spooler calls it. The compiler's headers lack most of it.
#pragma once

#include <windows.h>
// After windows.h, on which it relies.
#include <winddiui.h>

struct DOCUMENTPROPERTYHEADER {
    WORD cbSize;
    WORD Reserved;
    HANDLE hPrinter;
    wchar_t* pszPrinterName;
    DEVMODEW* pdmIn;
    DEVMODEW* pdmOut;
    DWORD cbOut;
    DWORD fMode;
};
static_assert(sizeof(DOCUMENTPROPERTYHEADER) == 28);

constexpr DWORD DM_NOPERMISSION = 0x20;

struct DEVICEPROPERTYHEADER {
    WORD cbSize;
    WORD Flags;
    HANDLE hPrinter;
    wchar_t* pszPrinterName;
};
static_assert(sizeof(DEVICEPROPERTYHEADER) == 12);

struct DEVQUERYPRINT_INFO {
    WORD cbSize;
    WORD Level;
    HANDLE hPrinter;
    DEVMODEW* pDevMode;
    wchar_t* pszErrorStr;
    DWORD cchErrorStr;
    DWORD cchNeeded;
};
static_assert(sizeof(DEVQUERYPRINT_INFO) == 24);

// The modes of DrvConvertDevMode.
constexpr DWORD CDM_CONVERT = 1;
constexpr DWORD CDM_CONVERT351 = 2;
constexpr DWORD CDM_DRIVER_DEFAULT = 4;

extern "C" {
LONG WINAPI DrvDocumentPropertySheets(PROPSHEETUI_INFO* info, LPARAM parameter);
LONG WINAPI DrvDevicePropertySheets(PROPSHEETUI_INFO* info, LPARAM parameter);
DWORD WINAPI DrvDeviceCapabilities(HANDLE printer, wchar_t* deviceName, WORD capability, void* output, DEVMODEW* mode);
BOOL WINAPI DrvConvertDevMode(wchar_t* printerName, DEVMODEW* in, DEVMODEW* out, LONG* outSize, DWORD conversion);
BOOL WINAPI DevQueryPrintEx(DEVQUERYPRINT_INFO* query);
}
