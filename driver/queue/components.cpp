#include "driver/queue/components.h"

#include "api/printer_data.h"
#include "driver/queue/system_files.h"
#include "platform/win/library.h"
#include "platform/win/scope.h"
#include "platform/win/spooler.h"

namespace {

constexpr wchar_t kMonitorFile[] = L"KXMon.dll";
constexpr wchar_t kPanelFile[] = L"DrvPanel.dll";
constexpr wchar_t kPagesFile[] = L"SheetHost.dll";
// What a rendering driver loads from its own folder.
constexpr const wchar_t* kWriterFiles[] = {L"DocWriter.dll", L"ImgKit.dll"};

constexpr const wchar_t* kDriverName = kQueueName;
constexpr DWORD kUserModeDriver = 3;

// The spooler's records and functions take texts that are not const, and do not change them.
wchar_t* Text(const wchar_t* text) {
    return const_cast<wchar_t*>(text);
}

template <class Record>
BYTE* AsBytes(Record& record) {
    return reinterpret_cast<BYTE*>(&record);
}

bool HasMonitorFile() {
    return IsFile(SystemFolder() + kMonitorFile);
}

void AddMonitorFile() {
    InstallFile(BesideModule(kMonitorFile), SystemFolder() + kMonitorFile);
}

void RemoveMonitorFile() {
    RemoveFile(SystemFolder() + kMonitorFile);
}

bool HasMonitor() {
    return SpoolerList<MONITOR_INFO_1W>(EnumMonitorsW, nullptr, 1).Find(kMonitorName);
}

void AddPortMonitor() {
    MONITOR_INFO_2W monitor{.pName = Text(kMonitorName), .pDLLName = Text(kMonitorFile)};
    ThrowLastErrorUnless(HasMonitor() || AddMonitorW(nullptr, 2, AsBytes(monitor)));
}

void RemovePortMonitor() {
    ThrowLastErrorUnless(!HasMonitor() || DeleteMonitorW(nullptr, nullptr, Text(kMonitorName)));
}

bool HasPort() {
    return SpoolerList<PORT_INFO_1W>(EnumPortsW, nullptr, 1).Find(kPortName);
}

// The monitor starts with its port, so this has work only after somebody has deleted that.
void AddMonitorPort() {
    if (HasPort()) return;
    const UniquePrinter monitor =
        OpenPrinterNamed((L",XcvMonitor " + std::wstring(kMonitorName)).c_str(), SERVER_ACCESS_ADMINISTER);
    DWORD needed = 0;
    DWORD status = ERROR_SUCCESS;
    ThrowLastErrorUnless(monitor && XcvDataW(monitor.get(), L"AddPort", reinterpret_cast<BYTE*>(Text(kPortName)),
                                             sizeof kPortName, nullptr, 0, &needed, &status));
    ThrowIfError(status);
}

// The path of the installed driver's rendering file; empty when the driver is not installed.
std::wstring InstalledRenderer() {
    const SpoolerList<DRIVER_INFO_2W> drivers(EnumPrinterDriversW, nullptr, nullptr, 2);
    const DRIVER_INFO_2W* driver = drivers.Find(kDriverName);
    return driver ? driver->pDriverPath : L"";
}

bool HasDriver() {
    return !InstalledRenderer().empty();
}

// The spooler takes a new driver's files from its driver folder, and keeps copies of its own.
class StagedFiles : Pinned {
public:
    ~StagedFiles() {
        for (const std::wstring& path : paths_) {
            DeleteFileW(path.c_str());
        }
    }

    // Answers the name by which the spooler finds the file.
    std::wstring Add(const std::wstring& source) {
        const std::wstring staged = folder_ + FileOfPath(source);
        // What was there before may be the source itself.
        if (!IsFile(staged)) paths_.push_back(staged);
        InstallFile(source, staged);
        return FileOfPath(source);
    }

private:
    std::wstring folder_ = DriverFolder();
    std::vector<std::wstring> paths_;
};

// The spooler insists on a rendering file and a data file. Where there is none, DrvPanel stands in.
void AddDriver(std::wstring renderer) {
    if (renderer.empty()) renderer = InstalledRenderer();
    StagedFiles staged;
    std::wstring panel = staged.Add(BesideModule(kPanelFile));
    std::wstring dependents = staged.Add(BesideModule(kPagesFile)) + L'\0';
    if (renderer.empty() || EqualsNoCase(FileOfPath(renderer), panel)) {
        renderer = panel;
    } else {
        renderer = staged.Add(renderer);
        for (const wchar_t* file : kWriterFiles) {
            dependents += staged.Add(BesideModule(file)) + L'\0';
        }
    }
    DRIVER_INFO_3W driver{.cVersion = kUserModeDriver,
                          .pName = Text(kDriverName),
                          .pDriverPath = renderer.data(),
                          .pDataFile = panel.data(),
                          .pConfigFile = panel.data(),
                          .pDependentFiles = dependents.data(),
                          .pDefaultDataType = Text(L"RAW")};
    ThrowLastErrorUnless(AddPrinterDriverExW(nullptr, 3, AsBytes(driver), APD_COPY_ALL_FILES));
}

void RemoveDriver() {
    if (!HasDriver()) return;
    if (DeletePrinterDriverExW(nullptr, nullptr, Text(kDriverName), DPD_DELETE_UNUSED_FILES, 0)) return;
    // Not every spooler can delete a driver's files. The rendering file then stays, as other drivers may share it.
    ThrowLastErrorUnless(DeletePrinterDriverW(nullptr, nullptr, Text(kDriverName)));
    const std::wstring folder = DriverFolder() + std::to_wstring(kUserModeDriver) + L'\\';
    for (const wchar_t* file : {kPanelFile, kPagesFile, kWriterFiles[0], kWriterFiles[1]}) {
        RemoveFile(folder + file);
    }
}

bool HasQueue() {
    return OpenPrinterNamed(kQueueName) != nullptr;
}

void AddQueue() {
    if (HasQueue()) return;
    // Raw only: jobs are then rendered in the printing program, where DocWriter can ask the user for a file name.
    PRINTER_INFO_2W queue{.pPrinterName = Text(kQueueName),
                          .pPortName = Text(kPortName),
                          .pDriverName = Text(kDriverName),
                          .pPrintProcessor = Text(L"WinPrint"),
                          .pDatatype = Text(L"RAW"),
                          .Attributes = PRINTER_ATTRIBUTE_LOCAL | PRINTER_ATTRIBUTE_RAW_ONLY};
    ThrowLastErrorUnless(UniquePrinter(AddPrinterW(nullptr, 2, AsBytes(queue))) != nullptr);
}

void RemoveQueue() {
    if (!HasQueue()) return;
    const UniquePrinter queue = OpenPrinterNamed(kQueueName, PRINTER_ALL_ACCESS);
    ThrowLastErrorUnless(queue && DeletePrinter(queue.get()));
}

}  // namespace

std::vector<Component> QueueComponents(const std::wstring& renderingDriver) {
    const auto goesWithItsMonitor = [] {};
    return {
        {L"the monitor's file", HasMonitorFile, AddMonitorFile, RemoveMonitorFile},
        {L"the monitor", HasMonitor, AddPortMonitor, RemovePortMonitor},
        {L"the port", HasPort, AddMonitorPort, goesWithItsMonitor},
        {L"the driver", HasDriver, [=] { AddDriver(renderingDriver); }, RemoveDriver},
        {L"the queue", HasQueue, AddQueue, RemoveQueue},
    };
}
