// KXMon: through the spooler where it can, else with the test in the spooler's place.
#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <filesystem>
#include <list>
#include <map>

#include "api/printer_data.h"
#include "platform/win/library.h"
#include "platform/win/spooler.h"
#include "platform/win/thread.h"
#include "tests/support/files.h"
#include "tests/support/test.h"
// After winspool.h, on which it relies.
#include <winsplp.h>

#include <winternl.h>

extern "C" BOOL WINAPI InitializeRouter();
extern "C" NTSTATUS WINAPI NtCreateSymbolicLinkObject(HANDLE*, ACCESS_MASK, OBJECT_ATTRIBUTES*, UNICODE_STRING*);

namespace {

std::atomic<int> g_jobsSent = 0;

BOOL WINAPI CountSentJobs(HANDLE printer, DWORD, DWORD, BYTE*, DWORD command) {
    g_jobsSent += printer && command == JOB_CONTROL_SENT_TO_PRINTER;
    return TRUE;
}

// Wine's own DefineDosDevice overruns its stack with a name that is longer than a drive's.
BOOL WINAPI DefineDevice(DWORD flags, const wchar_t* device, const wchar_t* target) {
    static std::map<std::wstring, UniqueHandle> links;
    const std::wstring path = LR"(\DosDevices\)" + std::wstring(device);
    if (flags == DDD_REMOVE_DEFINITION) return links.erase(path);
    UNICODE_STRING from, to;
    RtlInitUnicodeString(&from, path.c_str());
    RtlInitUnicodeString(&to, target);
    OBJECT_ATTRIBUTES attributes{.Length = sizeof attributes, .ObjectName = &from};
    HANDLE link = nullptr;
    if (flags != DDD_RAW_TARGET_PATH || NtCreateSymbolicLinkObject(&link, GENERIC_ALL, &attributes, &to)) return FALSE;
    links[path].reset(link);
    return TRUE;
}

// No device here has time-outs.
COMMTIMEOUTS g_timeouts;

BOOL WINAPI GetTimeouts(HANDLE, COMMTIMEOUTS* timeouts) {
    *timeouts = g_timeouts;
    return TRUE;
}

BOOL WINAPI SetTimeouts(HANDLE device, COMMTIMEOUTS* timeouts) {
    g_timeouts = *timeouts;
    return GetFileType(device) == FILE_TYPE_PIPE;
}

struct MonitorLibrary : Library {
    MonitorLibrary() : Library(BinPath(L"KXMon.dll")) {
        ReplaceImport(L"winspool.drv", "SetJobW", CountSentJobs);
        ReplaceImport(L"kernel32.dll", "DefineDosDeviceW", DefineDevice);
        ReplaceImport(L"kernel32.dll", "GetCommTimeouts", GetTimeouts);
        ReplaceImport(L"kernel32.dll", "SetCommTimeouts", SetTimeouts);
    }

    LIBRARY_EXPORT(InitializePrintMonitor2);

private:
    template <class Function>
    void ReplaceImport(const wchar_t* library, const char* name, Function standIn) const {
        const auto base = reinterpret_cast<BYTE*>(Module());
        const auto& headers =
            *reinterpret_cast<IMAGE_NT_HEADERS*>(base + reinterpret_cast<IMAGE_DOS_HEADER*>(base)->e_lfanew);
        const IMAGE_DATA_DIRECTORY table = headers.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IAT];
        const std::span imports(reinterpret_cast<void**>(base + table.VirtualAddress), table.Size / sizeof(void*));
        std::ranges::replace(imports, reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(library), name)),
                             reinterpret_cast<void*>(standIn));
    }
};

// What a monitor finds in the spooler's process.
struct RouterLibrary : Library {
    RouterLibrary() : Library(L"spoolss.dll") { InitializeRouter(); }

    LIBRARY_EXPORT(InitializeRouter);
};
const RouterLibrary g_router;

DWORD ErrorOf(BOOL succeeded) {
    return succeeded ? ERROR_SUCCESS : GetLastError();
}

ByteBuffer Name(const std::wstring& name) {
    return Copy(BytesAt(name.c_str(), (name.size() + 1) * sizeof(wchar_t)));
}

std::vector<uintmax_t> JobFileSizes() {
    std::vector<uintmax_t> sizes;
    for (const auto& file : std::filesystem::directory_iterator(std::filesystem::temp_directory_path())) {
        if (file.path().filename().native().starts_with(L"KXM")) sizes.push_back(file.file_size());
    }
    std::ranges::sort(sizes);
    return sizes;
}

// The far end of the device "PLOT", for one opening.
UniqueHandle ListenAsPlotter() {
    return OwnFile(CreateNamedPipeW(LR"(\\.\pipe\plotter)", PIPE_ACCESS_DUPLEX, 0, 2, 64, 64, 0, nullptr));
}

struct Spooler {
    Spooler() { g_jobsSent = 0; }
    ~Spooler() { table.pfnShutdown(monitor); }

    HANDLE Open(std::wstring name = kPortName) const {
        HANDLE port = nullptr;
        return table.pfnOpenPort(monitor, name.data(), &port) ? port : nullptr;
    }

    DWORD Start(HANDLE port, std::wstring printer = kQueueName) const {
        DOC_INFO_1W info{};
        return ErrorOf(table.pfnStartDocPort(port, printer.data(), 1, 1, reinterpret_cast<BYTE*>(&info)));
    }

    DWORD Write(HANDLE port, ByteBuffer data) const {
        DWORD written = 0;
        return ErrorOf(table.pfnWritePort(port, data.data(), data.size(), &written));
    }

    DWORD Command(const wchar_t* name, ByteBuffer input, ACCESS_MASK access = SERVER_ACCESS_ADMINISTER,
                  const wchar_t* object = nullptr) const {
        HANDLE xcv = nullptr;
        REQUIRE(table.pfnXcvOpenPort(monitor, object, access, &xcv));
        const ScopeExit close([&] { table.pfnXcvClosePort(xcv); });
        DWORD needed = 0;
        return table.pfnXcvDataPort(xcv, name, input.data(), input.size(), nullptr, 0, &needed);
    }

    void AddPlotter() const {
        DefineDevice(DDD_REMOVE_DEFINITION, L"PLOT", nullptr);
        REQUIRE(DefineDevice(DDD_RAW_TARGET_PATH, L"PLOT", LR"(\Device\NamedPipe\plotter)"));
        REQUIRE(Command(L"AddPort", Name(L"PLOT:")) == 0);
    }

    bool Lists(std::wstring_view name) const {
        return SpoolerList<PORT_INFO_1W>(table.pfnEnumPorts, monitor, nullptr, 1).Find(name);
    }

    const MonitorLibrary library;
    MONITORINIT init{.cbSize = sizeof init, .bLocal = TRUE};
    HANDLE monitor = nullptr;
    const MONITOR2& table = *library.InitializePrintMonitor2(&init, &monitor);
};

}  // namespace

TEST_CASE("the spooler lists the port with its monitor") {
    BYTE buffer[8192];
    DWORD needed = 0, count = 0;
    REQUIRE(EnumPortsW(nullptr, 2, buffer, sizeof buffer, &needed, &count));
    const std::span ports(reinterpret_cast<PORT_INFO_2W*>(buffer), count);
    const auto port = std::ranges::find(ports, std::wstring(L"OVD:"), &PORT_INFO_2W::pPortName);
    REQUIRE(port != ports.end());
    CHECK(port->pMonitorName == std::wstring(L"KXMon"));
    CHECK(port->pDescription == std::wstring(L"KXMon"));
    CHECK(port->fPortType == PORT_TYPE_WRITE);
}

TEST_CASE("configuration commands answer through the spooler, and distrust their input") {
    const ByteBuffer unterminated = Hex("4F 00 56 00 44 00 3A 00 00");
    const struct {
        const wchar_t* command;
        ByteBuffer input;
        DWORD room, status, needed;
        ByteBuffer output;
    } cases[] = {
        {L"MonitorUI", {}, 30, 0, 30, Name(L"DDKLocalUI.dll")},
        {L"MonitorUI", {}, 29, ERROR_INSUFFICIENT_BUFFER, 30},
        {L"monitorui", {}, 30, ERROR_INVALID_PARAMETER},
        {L"ConfigureLPTPortCommandOK"},
        {L"GetTransmissionRetryTimeout", {}, 4, 0, 4, Hex("2D 00 00 00")},
        {L"PortExists", Name(L"lpt1:"), 4, 0, 4, Hex("01 00 00 00")},
        {L"PortExists", Name(L"NONE:"), 4, 0, 4, Hex("00 00 00 00")},
        {L"PortExists", Name(L"OVD:"), 3, ERROR_INSUFFICIENT_BUFFER, 4},
        {L"PortExists", unterminated, 4, ERROR_INVALID_PARAMETER, 4},
        {L"PortIsValid", Name(L"ovd:")},
        {L"PortIsValid", Name(L"LPT1:"), 0, ERROR_INVALID_NAME},
        {L"PortIsValid", unterminated, 0, ERROR_INVALID_PARAMETER},
        {L"AddPort", {}, 0, ERROR_INVALID_PARAMETER},
        {L"AddPort", Name(L"LPT1:"), 0, ERROR_ALREADY_EXISTS},
        {L"AddPort", Name(std::wstring(248, L'x')), 0, ERROR_INVALID_NAME},
        {L"DeletePort", unterminated, 0, ERROR_INVALID_PARAMETER},
        {L"DeletePort", Name(L"NONE:"), 0, ERROR_FILE_NOT_FOUND},
        {L"GetDefaultCommConfig", Name(L"COM1"), 51, ERROR_INSUFFICIENT_BUFFER, 52},
        {L"GetDefaultCommConfig", {}, 52, ERROR_INVALID_PARAMETER, 52},
    };
    const UniquePrinter xcv = OpenPrinterNamed(L",XcvMonitor KXMon", SERVER_ACCESS_ADMINISTER);
    REQUIRE(xcv);
    for (const auto& each : cases) {
        CAPTURE(&each - cases);
        ByteBuffer input = each.input, output(each.room);
        DWORD needed = 0, status = 0;
        REQUIRE(XcvDataW(xcv.get(), each.command, input.data(), input.size(), output.data(), output.size(), &needed,
                         &status));
        CHECK(status == each.status);
        CHECK(needed == each.needed);
        if (status == ERROR_SUCCESS) CHECK(output == each.output);
    }
}

TEST_CASE_FIXTURE(Spooler, "a serial port's defaults are set only from a whole record") {
    const auto set = [&](const COMMCONFIG& config, size_t size, const wchar_t* port = L"COM1:") {
        return Command(L"SetDefaultCommConfig", Copy(BytesAt(&config, size)), SERVER_ACCESS_ADMINISTER, port);
    };
    constexpr DWORD kSize = sizeof(COMMCONFIG);
    CHECK(set({.dwSize = kSize}, kSize) == 0);
    CHECK(set({.dwSize = kSize}, kSize - 1) == ERROR_INVALID_PARAMETER);
    CHECK(set({.dwSize = kSize + 1}, kSize) == ERROR_INVALID_PARAMETER);
    CHECK(set({.dwSize = kSize, .dwProviderOffset = 48, .dwProviderSize = 8}, kSize) == ERROR_INVALID_PARAMETER);
    CHECK(set({.dwSize = kSize}, kSize, nullptr) == ERROR_INVALID_PARAMETER);
}

TEST_CASE_FIXTURE(Spooler, "the list of ports needs exactly its bytes, and only a local spooler gets one") {
    CHECK(table.cbSize == 80);
    REQUIRE(Open());
    BYTE buffer[14];
    DWORD needed = 0, count = 99;
    CHECK(ErrorOf(table.pfnEnumPorts(monitor, nullptr, 1, buffer, 13, &needed, &count)) == ERROR_INSUFFICIENT_BUFFER);
    CHECK((needed == 14 && count == 99));
    CHECK(table.pfnEnumPorts(monitor, nullptr, 1, buffer, 14, &needed, &count));
    CHECK(count == 1);
    CHECK(ErrorOf(table.pfnEnumPorts(monitor, nullptr, 3, buffer, 14, &needed, &count)) == ERROR_INVALID_LEVEL);

    MONITORINIT remote{.cbSize = sizeof remote};
    HANDLE other = nullptr;
    CHECK_FALSE(library.InitializePrintMonitor2(&remote, &other));
}

TEST_CASE_FIXTURE(Spooler, "each job has a file of its own, from its start to its end") {
    const HANDLE first = Open(), second = Open(L"ovd:");
    CHECK(Write(first, ByteBuffer(1)) == ERROR_INVALID_HANDLE);
    CHECK(table.pfnEndDocPort(first));
    for (const HANDLE port : {first, second, first}) {
        REQUIRE(Start(port) == 0);
        CHECK(Write(port, ByteBuffer(100)) == 0);
    }
    CHECK(JobFileSizes() == std::vector<uintmax_t>{100, 200});
    CHECK(Write(first, {}) == ERROR_TIMEOUT);

    CHECK(Command(L"DeletePort", Name(kPortName)) == ERROR_BUSY);
    CHECK(table.pfnEndDocPort(first));
    CHECK(JobFileSizes() == std::vector<uintmax_t>{100});
    CHECK(Command(L"DeletePort", Name(kPortName)) == ERROR_BUSY);

    CHECK(table.pfnClosePort(second));  // in mid-document
    CHECK(g_jobsSent == 1);
    CHECK(JobFileSizes().empty());
    CHECK(Command(L"DeletePort", Name(kPortName)) == 0);
}

TEST_CASE_FIXTURE(Spooler, "a job that cannot start leaves nothing behind") {
    const HANDLE port = Open();
    std::wstring queue = kQueueName;
    CHECK_FALSE(table.pfnStartDocPort(port, queue.data(), 1, 1, nullptr));
    CHECK(Start(port, L"No such printer") == ERROR_INVALID_PRINTER_NAME);
    CHECK(JobFileSizes().empty());
    CHECK(Command(L"DeletePort", Name(kPortName)) == 0);
}

TEST_CASE_FIXTURE(Spooler, "many jobs go through the port at once") {
    constexpr int kThreads = 6, kJobs = 20;
    std::atomic<int> sent = 0;
    std::list<Thread> threads;
    for (int thread = 0; thread < kThreads; ++thread) {
        threads.emplace_back([&] {
            for (int job = 0; job < kJobs; ++job) {
                const HANDLE port = Open();
                sent += Start(port) == 0 && Write(port, ByteBuffer(4096)) == 0 && Lists(kPortName) &&
                        table.pfnEndDocPort(port) && table.pfnClosePort(port);
            }
        });
    }
    threads.clear();
    CHECK(sent == kThreads * kJobs);
    CHECK(g_jobsSent == kThreads * kJobs);
    CHECK(JobFileSizes().empty());
}

TEST_CASE_FIXTURE(Spooler, "an administrator adds and deletes other ports") {
    CHECK(Command(L"AddPort", Name(L"ONE:"), SERVER_ACCESS_ENUMERATE) == ERROR_ACCESS_DENIED);
    CHECK_FALSE(Open(L"ONE:"));
    CHECK(Command(L"AddPort", Name(L"ONE:")) == 0);
    const HANDLE port = Open(L"one:");
    REQUIRE(port);
    CHECK(Start(port) != 0);  // there is no such device
    CHECK(Command(L"DeletePort", Name(L"ONE:"), SERVER_ACCESS_ENUMERATE) == ERROR_ACCESS_DENIED);
    CHECK(Command(L"DeletePort", Name(L"ONE:")) == 0);
    CHECK(Start(port) == ERROR_UNKNOWN_PORT);

    const auto add = [&](DWORD level, std::wstring name) {
        PORT_INFO_1W record{name.data()};
        return ErrorOf(table.pfnAddPortEx(monitor, nullptr, level, reinterpret_cast<BYTE*>(&record), nullptr));
    };
    CHECK(add(2, L"TWO:") == ERROR_INVALID_LEVEL);
    CHECK(add(1, L"LPT1:") == ERROR_INVALID_PARAMETER);
    CHECK(add(1, L"TWO:") == 0);
    CHECK((Lists(L"TWO:") && !Lists(L"ONE:")));
}

TEST_CASE_FIXTURE(Spooler, "a job on another port reaches the device of that name") {
    AddPlotter();
    CHECK_FALSE(Open(L"PLOT:"));  // nobody listens yet

    const UniqueHandle tried = ListenAsPlotter();
    const HANDLE port = Open(L"PLOT:");
    REQUIRE(port);
    const UniqueHandle device = ListenAsPlotter();
    REQUIRE(Start(port) == 0);
    REQUIRE(Write(port, Hex("01 02 03")) == 0);
    ByteBuffer received(3);
    DWORD size = 0;
    CHECK(ReadFile(device.get(), received.data(), received.size(), &size, nullptr));
    CHECK(received == Hex("01 02 03"));
    CHECK(Command(L"DeletePort", Name(L"PLOT:")) == ERROR_BUSY);
    CHECK(table.pfnEndDocPort(port));
    wchar_t target[MAX_PATH];
    CHECK_FALSE(QueryDosDeviceW(L"NONSPOOLED_PLOT", target, std::size(target)));
}

TEST_CASE_FIXTURE(Spooler, "only the device of a running job takes control codes and time-outs") {
    constexpr DWORD kPeekIntoPipe = 0x11400C;  // answers four numbers, then the waiting bytes
    ByteBuffer answer;
    const auto ask = [&](HANDLE port, DWORD code) {
        answer.resize(32);
        DWORD size = 0;
        const DWORD error = ErrorOf(table.pfnGetPrinterDataFromPort(
            port, code, nullptr, nullptr, 0, reinterpret_cast<wchar_t*>(answer.data()), answer.size(), &size));
        answer.resize(size);
        return error;
    };
    COMMTIMEOUTS wanted{10, 20, 30, 40, 50};
    g_timeouts = {1, 2, 3, 4, 5};

    AddPlotter();
    const UniqueHandle tried = ListenAsPlotter();
    const HANDLE plotter = Open(L"PLOT:"), own = Open();
    REQUIRE(Start(own) == 0);
    for (const HANDLE withoutDevice : {plotter, own}) {
        CHECK(ask(withoutDevice, kPeekIntoPipe) == ERROR_INVALID_PARAMETER);
        CHECK(ErrorOf(table.pfnSetPortTimeOuts(withoutDevice, &wanted, 0)) == ERROR_INVALID_PARAMETER);
    }

    const UniqueHandle device = ListenAsPlotter();
    REQUIRE(Start(plotter) == 0);
    DWORD written = 0;
    REQUIRE(WriteFile(device.get(), "OK", 2, &written, nullptr));
    CHECK(ask(plotter, 0) == ERROR_INVALID_PARAMETER);
    REQUIRE(ask(plotter, kPeekIntoPipe) == 0);
    REQUIRE(answer.size() == 18);
    CHECK((answer[16] == 'O' && answer[17] == 'K'));

    CHECK_FALSE(table.pfnSetPortTimeOuts(plotter, &wanted, 1));
    CHECK(table.pfnSetPortTimeOuts(plotter, &wanted, 0));
    CHECK(std::bit_cast<std::array<DWORD, 5>>(g_timeouts) == std::array<DWORD, 5>{10, 2, 30, 4, 5});
}
