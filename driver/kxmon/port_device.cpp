#include "driver/kxmon/port_device.h"

#include <winsplp.h>

#include "platform/win/error.h"
#include "platform/win/text.h"

namespace {

constexpr wchar_t kMappedPrefix[] = L"NONSPOOLED_";
constexpr wchar_t kDeviceNamespace[] = LR"(\\.\)";
constexpr wchar_t kSpoolerPipePrefix[] = LR"(\Device\NamedPipe\Spooler\)";
constexpr size_t kTargetsCapacity = 2 * MAX_PATH;

// The spooler's threads act as the user who prints; device names are defined in the spooler's own name.
class AsSpooler : Pinned {
public:
    AsSpooler() : client_(RevertToPrinterSelf()) {}
    ~AsSpooler() {
        if (client_) ImpersonatePrinterClient(client_);
    }

private:
    HANDLE client_;
};

std::wstring BuildString(std::wstring_view prefix, std::wstring_view name) {
    if (prefix.size() + name.size() >= MAX_PATH) throw Win32Error(ERROR_BUFFER_OVERFLOW);
    return std::wstring(prefix).append(name);
}

}  // namespace

DeviceMapping::DeviceMapping(std::wstring name, const std::wstring& target) : name_(std::move(name)) {
    const AsSpooler asSpooler;
    DefineDosDeviceW(DDD_REMOVE_DEFINITION, name_.c_str(), nullptr);
    ThrowLastErrorUnless(DefineDosDeviceW(DDD_RAW_TARGET_PATH, name_.c_str(), target.c_str()));
}

DeviceMapping::~DeviceMapping() {
    const AsSpooler asSpooler;
    DefineDosDeviceW(DDD_REMOVE_DEFINITION, name_.c_str(), nullptr);
}

UniqueHandle DeviceMapping::Open() const {
    return OpenForJob(BuildString(kDeviceNamespace, name_), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ);
}

std::unique_ptr<DeviceMapping> MapPortDevice(std::wstring_view portName) {
    if (portName.ends_with(L':')) portName.remove_suffix(1);
    const std::wstring device(portName);
    // A list of texts, ended by an empty one for which there is always room.
    wchar_t targets[kTargetsCapacity + 2] = L"";
    if (device.empty() || !QueryDosDeviceW(device.c_str(), targets, kTargetsCapacity)) return nullptr;

    const std::wstring pipe = BuildString(kSpoolerPipePrefix, device);
    const wchar_t* target = targets;
    while (EqualsNoCase(target, pipe)) {
        target += pipe.size() + 1;
    }
    if (!*target) throw Win32Error(ERROR_FILE_NOT_FOUND);
    return std::make_unique<DeviceMapping>(BuildString(kMappedPrefix, device), target);
}

UniqueHandle OpenForJob(const std::wstring& path, DWORD access, DWORD sharing) {
    UniqueHandle file = OwnFile(CreateFileW(path.c_str(), access, sharing, nullptr, OPEN_ALWAYS,
                                            FILE_FLAG_SEQUENTIAL_SCAN | FILE_ATTRIBUTE_NORMAL, nullptr));
    ThrowLastErrorUnless(file != nullptr);
    SetEndOfFile(file.get());  // a device has no end to set
    return file;
}
