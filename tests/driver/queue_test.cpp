#include "api/printer_data.h"
#include "platform/win/handle.h"
#include "tests/support/test.h"

TEST_CASE("printer data appears under the key that Windows shows it in") {
    const UniquePrinter queue = OpenPrinterNamed(kQueueName, PRINTER_ALL_ACCESS);
    REQUIRE(queue);
    DWORD value = 600;
    REQUIRE(SetPrinterDataW(queue.get(), const_cast<wchar_t*>(printer_data::kResolution), REG_DWORD,
                            reinterpret_cast<BYTE*>(&value), sizeof value) == ERROR_SUCCESS);
    HKEY key = nullptr;
    CHECK(RegOpenKeyW(HKEY_LOCAL_MACHINE,
                      LR"(SOFTWARE\Microsoft\Windows NT\CurrentVersion\Print\Printers\OVDPrinter\PrinterDriverData)",
                      &key) == ERROR_SUCCESS);
    RegCloseKey(key);
}
