// The table of functions through which the spooler uses the monitor.
#include "driver/kxmon/commands.h"
#include "driver/kxmon/port_listing.h"
#include "platform/win/error.h"
// After winspool.h, on which it relies.
#include <winsplp.h>

namespace {

// The size that Windows XP knows; later versions have appended members.
constexpr DWORD kTableSize = 80;
constexpr DWORD kAnyPortLevel = 0xFFFFFFFF;

template <class Object>
Object& Behind(HANDLE handle) {
    if (!handle) throw Win32Error(ERROR_INVALID_HANDLE);
    return *static_cast<Object*>(handle);
}

template <class Value>
Value& Required(Value* pointer) {
    if (!pointer) throw Win32Error(ERROR_INVALID_PARAMETER);
    return *pointer;
}

// A buffer that is missing is empty, whatever size is claimed for it.
std::span<BYTE> Buffer(BYTE* data, DWORD size) {
    return {data, data ? size : 0};
}

BOOL WINAPI ListPorts(HANDLE monitor, wchar_t*, DWORD level, BYTE* buffer, DWORD size, DWORD* needed, DWORD* count) {
    return SucceedsOrSetsLastError([&] {
        const std::vector<std::wstring> ports = Behind<Monitor>(monitor).Ports();
        WritePortListing(ports, level, Buffer(buffer, size), Required(needed));
        Required(count) = ports.size();
    });
}

BOOL WINAPI OpenPort(HANDLE monitor, wchar_t* name, HANDLE* port) {
    return SucceedsOrSetsLastError([&] {
        HANDLE& opened = Required(port);
        opened = &Behind<Monitor>(monitor).OpenPort(&Required(name));
    });
}

BOOL WINAPI StartDocPort(HANDLE port, wchar_t* printerName, DWORD jobId, DWORD, BYTE* docInfo) {
    return SucceedsOrSetsLastError([&] { Behind<PortEntry>(port).StartDoc(printerName, jobId, docInfo != nullptr); });
}

BOOL WINAPI WritePort(HANDLE port, BYTE* data, DWORD size, DWORD* written) {
    return SucceedsOrSetsLastError([&] { Behind<PortEntry>(port).Write(Buffer(data, size), Required(written)); });
}

BOOL WINAPI ReadPort(HANDLE, BYTE*, DWORD, DWORD*) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
}

BOOL WINAPI EndDocPort(HANDLE port) {
    return SucceedsOrSetsLastError([&] { Behind<PortEntry>(port).EndDoc(); });
}

BOOL WINAPI ClosePort(HANDLE port) {
    return SucceedsOrSetsLastError([&] {
        const PortEntry& entry = Behind<PortEntry>(port);
        entry.Owner().ClosePort(entry);
    });
}

BOOL WINAPI AddPortFromRecord(HANDLE monitor, wchar_t* server, DWORD level, BYTE* record, wchar_t*) {
    return SucceedsOrSetsLastError([&] {
        if (level != 1 && level != kAnyPortLevel) throw Win32Error(ERROR_INVALID_LEVEL);
        const wchar_t* name = Required(reinterpret_cast<PORT_INFO_1W*>(record)).pName;
        if (!name || PortKnownToSpooler(server, name)) throw Win32Error(ERROR_INVALID_PARAMETER);
        Behind<Monitor>(monitor).AddPort(name);
    });
}

BOOL WINAPI GetPrinterDataFromPort(HANDLE port, DWORD control, wchar_t*, wchar_t* input, DWORD inputSize,
                                   wchar_t* output, DWORD outputSize, DWORD* returned) {
    return SucceedsOrSetsLastError([&] {
        if (control == 0) throw Win32Error(ERROR_INVALID_PARAMETER);
        ThrowLastErrorUnless(DeviceIoControl(Behind<PortEntry>(port).Device(), control, input, inputSize, output,
                                             outputSize, &Required(returned), nullptr));
    });
}

BOOL WINAPI SetPortTimeOuts(HANDLE port, COMMTIMEOUTS* wanted, DWORD reserved) {
    return SucceedsOrSetsLastError([&] {
        if (reserved != 0 || !wanted) throw Win32Error(ERROR_INVALID_PARAMETER);
        const HANDLE device = Behind<PortEntry>(port).Device();
        COMMTIMEOUTS timeouts;
        ThrowLastErrorUnless(GetCommTimeouts(device, &timeouts));
        timeouts.ReadIntervalTimeout = wanted->ReadIntervalTimeout;
        timeouts.ReadTotalTimeoutConstant = wanted->ReadTotalTimeoutConstant;
        ThrowLastErrorUnless(SetCommTimeouts(device, &timeouts));
    });
}

BOOL WINAPI XcvOpenPort(HANDLE monitor, const wchar_t* objectName, ACCESS_MASK grantedAccess, HANDLE* xcv) {
    return SucceedsOrSetsLastError([&] {
        HANDLE& opened = Required(xcv);
        opened = &Behind<Monitor>(monitor).OpenXcv(objectName ? objectName : L"", grantedAccess);
    });
}

DWORD WINAPI XcvDataPort(HANDLE xcv, const wchar_t* command, BYTE* input, DWORD inputSize, BYTE* output,
                         DWORD outputSize, DWORD* needed) {
    return ErrorCodeOf([&] {
        DWORD unasked = 0;
        RunCommand(&Required(command), {Behind<XcvHandle>(xcv), Buffer(input, inputSize), Buffer(output, outputSize),
                                        needed ? *needed : unasked});
    });
}

BOOL WINAPI XcvClosePort(HANDLE xcv) {
    return SucceedsOrSetsLastError([&] {
        const XcvHandle& handle = Behind<XcvHandle>(xcv);
        handle.owner.CloseXcv(handle);
    });
}

void WINAPI Shutdown(HANDLE monitor) {
    delete static_cast<Monitor*>(monitor);
}

MONITOR2 g_table{
    .cbSize = kTableSize,
    .pfnEnumPorts = ListPorts,
    .pfnOpenPort = OpenPort,
    .pfnStartDocPort = StartDocPort,
    .pfnWritePort = WritePort,
    .pfnReadPort = ReadPort,
    .pfnEndDocPort = EndDocPort,
    .pfnClosePort = ClosePort,
    .pfnAddPortEx = AddPortFromRecord,
    .pfnGetPrinterDataFromPort = GetPrinterDataFromPort,
    .pfnSetPortTimeOuts = SetPortTimeOuts,
    .pfnXcvOpenPort = XcvOpenPort,
    .pfnXcvDataPort = XcvDataPort,
    .pfnXcvClosePort = XcvClosePort,
    .pfnShutdown = Shutdown,
};

}  // namespace

MONITOR2* WINAPI InitializePrintMonitor2(MONITORINIT* init, HANDLE* monitor) {
    const BOOL started = SucceedsOrSetsLastError([&] {
        if (!Required(init).bLocal) throw Win32Error(ERROR_NOT_SUPPORTED);
        HANDLE& made = Required(monitor);
        made = new Monitor;
    });
    return started ? &g_table : nullptr;
}

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, void*) {
    if (reason == DLL_PROCESS_ATTACH) DisableThreadLibraryCalls(module);
    return TRUE;
}
