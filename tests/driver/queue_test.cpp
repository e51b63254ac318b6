// OVDQueue, in a prefix that starts without the queue.
#include <filesystem>
#include <set>

#include "api/printer_data.h"
#include "platform/win/spooler.h"
#include "tests/support/files.h"
#include "tests/support/process.h"
#include "tests/support/test.h"

namespace {

using Names = std::set<std::wstring>;

DWORD RunQueue(const std::wstring& arguments) {
    return Process(BinPath(L"OVDQueue.exe"), arguments).ExitCode();
}

// Everything of ours that the spooler knows or holds.
Names Installed() {
    Names found;
    if (OpenPrinterNamed(kQueueName)) found.insert(L"queue");
    if (SpoolerList<DRIVER_INFO_1W>(EnumPrinterDriversW, nullptr, nullptr, 1).Find(kQueueName)) found.insert(L"driver");
    if (SpoolerList<PORT_INFO_1W>(EnumPortsW, nullptr, 1).Find(kPortName)) found.insert(L"port");
    if (SpoolerList<MONITOR_INFO_1W>(EnumMonitorsW, nullptr, 1).Find(kMonitorName)) found.insert(L"monitor");
    if (FileExists(LR"(C:\windows\system32\KXMon.dll)")) found.insert(L"KXMon.dll");
    const std::filesystem::path drivers = LR"(C:\windows\system32\spool\drivers\w32x86)";
    for (const auto& file : std::filesystem::recursive_directory_iterator(drivers)) {
        if (file.path().extension() == L".dll") found.insert(file.path().lexically_relative(drivers));
    }
    return found;
}

const Names kWhole{L"queue", L"driver", L"port", L"monitor", L"KXMon.dll", L"3\\DrvPanel.dll", L"3\\SheetHost.dll"};

}  // namespace

TEST_CASE("installing and removing can both be repeated") {
    for (int run = 0; run < 2; ++run) {
        CHECK(RunQueue(L"install") == 0);
        CHECK(Installed() == kWhole);
    }
    for (int run = 0; run < 2; ++run) {
        CHECK(RunQueue(L"remove") == 0);
        CHECK(Installed().empty());
    }
    CHECK(RunQueue(L"remove everything") == 2);
}

TEST_CASE("a step that fails is named, and only the work of that run is undone") {
    const Process failing(BinPath(L"OVDQueue.exe"), L"install missing.dll");
    CHECK(failing.ExitCode() == 1);
    CHECK(failing.Output().starts_with("OVDQueue: cannot add the driver: "));
    CHECK(Installed().empty());

    REQUIRE(RunQueue(L"install") == 0);
    CHECK(RunQueue(L"install missing.dll") == 1);
    CHECK(Installed() == kWhole);
}

TEST_CASE("a rendering driver gets the writer beside it, and stays through a later installation") {
    SaveFile(L"Render.dll", Hex("4D 5A"));
    REQUIRE(RunQueue(L"install Render.dll") == 0);
    REQUIRE(RunQueue(L"install") == 0);
    Names expected = kWhole;
    expected.insert({L"3\\Render.dll", L"3\\DocWriter.dll", L"3\\ImgKit.dll"});
    CHECK(Installed() == expected);
    const SpoolerList<DRIVER_INFO_2W> drivers(EnumPrinterDriversW, nullptr, nullptr, 2);
    CHECK(EndsWithNoCase(drivers.Find(kQueueName)->pDriverPath, L"Render.dll"));
}
