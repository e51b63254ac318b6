// OVDQueue install|remove: adds or removes the print queue.
#include <cstdio>

#include "api/printer_data.h"
#include "platform/win/handle.h"
#include "platform/win/text.h"

namespace {

wchar_t* Text(const wchar_t* text) {
    return const_cast<wchar_t*>(text);
}

bool Install() {
    if (OpenPrinterNamed(kQueueName)) return true;
    DRIVER_INFO_2W driver{
        3, Text(kQueueName), nullptr, Text(L"DrvPanel.dll"), Text(L"DrvPanel.dll"), Text(L"DrvPanel.dll")};
    PRINTER_INFO_2W queue{.pPrinterName = Text(kQueueName),
                          .pPortName = Text(kPortName),
                          .pDriverName = Text(kQueueName),
                          .pPrintProcessor = Text(L"WinPrint"),
                          .pDatatype = Text(L"RAW")};
    return AddPrinterDriverW(nullptr, 2, reinterpret_cast<BYTE*>(&driver)) &&
           UniquePrinter(AddPrinterW(nullptr, 2, reinterpret_cast<BYTE*>(&queue)));
}

bool Remove() {
    const UniquePrinter queue = OpenPrinterNamed(kQueueName, PRINTER_ALL_ACCESS);
    return !queue || DeletePrinter(queue.get());
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const std::wstring_view verb = argc == 2 ? argv[1] : L"";
    if (verb != L"install" && verb != L"remove") {
        std::fputs("Usage: OVDQueue install|remove\n", stderr);
        return 2;
    }
    if (verb == L"install" ? Install() : Remove()) return 0;
    std::fprintf(stderr, "OVDQueue: %ls\n", ErrorText(GetLastError()).c_str());
    return 1;
}
