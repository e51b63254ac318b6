#include "driver/kxmon/commands.h"

#include <algorithm>
#include <cstring>

#include "platform/win/error.h"

namespace {

constexpr wchar_t kUserInterfaceLibrary[] = L"DDKLocalUI.dll";
constexpr DWORD kRetryTimeoutSeconds = 45;

// The input as a text, which must end within it.
std::wstring NameIn(const XcvCall& call) {
    std::wstring name(call.input.size() / sizeof(wchar_t), L'\0');
    std::ranges::copy(call.input.first(name.size() * sizeof(wchar_t)), reinterpret_cast<BYTE*>(name.data()));
    const size_t end = name.find(L'\0');
    if (end == name.npos) throw Win32Error(ERROR_INVALID_PARAMETER);
    return name.erase(end);
}

void NeedOutput(const XcvCall& call, size_t size) {
    call.needed = size;
    if (call.output.size() < size) throw Win32Error(ERROR_INSUFFICIENT_BUFFER);
}

template <class Value>
void Answer(const XcvCall& call, const Value& value) {
    NeedOutput(call, sizeof value);
    std::memcpy(call.output.data(), &value, sizeof value);
}

void AddPortNamed(const XcvCall& call) {
    const std::wstring name = NameIn(call);
    if (PortKnownToSpooler(nullptr, name)) throw Win32Error(ERROR_ALREADY_EXISTS);
    call.handle.owner.AddPort(name);
}

void DeletePortNamed(const XcvCall& call) {
    call.handle.owner.DeletePort(NameIn(call));
}

void TellWhetherPortExists(const XcvCall& call) {
    NeedOutput(call, sizeof(DWORD));
    Answer(call, DWORD{PortKnownToSpooler(nullptr, NameIn(call))});
}

void CheckPortName(const XcvCall& call) {
    if (!IsOwnPort(NameIn(call))) throw Win32Error(ERROR_INVALID_NAME);
}

void SetCommDefaults(const XcvCall& call) {
    if (call.input.size() < sizeof(COMMCONFIG)) throw Win32Error(ERROR_INVALID_PARAMETER);
    std::vector<BYTE> copy(call.input.begin(), call.input.end());
    auto& config = *reinterpret_cast<COMMCONFIG*>(copy.data());
    const bool fits = config.dwSize >= sizeof config && config.dwSize <= copy.size() &&
                      uint64_t{config.dwProviderOffset} + config.dwProviderSize <= copy.size();
    std::wstring device = call.handle.objectName;
    if (!fits || !device.ends_with(L':')) throw Win32Error(ERROR_INVALID_PARAMETER);
    device.pop_back();
    ThrowLastErrorUnless(SetDefaultCommConfigW(device.c_str(), &config, config.dwSize));
}

void GetCommDefaults(const XcvCall& call) {
    NeedOutput(call, sizeof(COMMCONFIG));
    const std::wstring device = NameIn(call);
    auto& config = *reinterpret_cast<COMMCONFIG*>(call.output.data());
    config.dwProviderSubType = PST_RS232;
    call.needed = call.output.size();
    ThrowLastErrorUnless(GetDefaultCommConfigW(device.c_str(), &config, &call.needed));
}

enum class Access { Anyone, Administrator };

struct Command {
    std::wstring_view name;
    Access access;
    void (*run)(const XcvCall& call);
};

constexpr Command kCommands[] = {
    {L"MonitorUI", Access::Anyone, [](const XcvCall& call) { Answer(call, kUserInterfaceLibrary); }},
    {L"ConfigureLPTPortCommandOK", Access::Administrator, [](const XcvCall&) {}},
    {L"AddPort", Access::Administrator, AddPortNamed},
    {L"DeletePort", Access::Administrator, DeletePortNamed},
    {L"PortExists", Access::Anyone, TellWhetherPortExists},
    {L"PortIsValid", Access::Anyone, CheckPortName},
    {L"GetTransmissionRetryTimeout", Access::Anyone, [](const XcvCall& call) { Answer(call, kRetryTimeoutSeconds); }},
    {L"SetDefaultCommConfig", Access::Administrator, SetCommDefaults},
    {L"GetDefaultCommConfig", Access::Anyone, GetCommDefaults},
};

}  // namespace

void RunCommand(std::wstring_view name, const XcvCall& call) {
    const Command* command = std::ranges::find(kCommands, name, &Command::name);
    if (command == std::end(kCommands)) throw Win32Error(ERROR_INVALID_PARAMETER);
    const bool administers = call.handle.grantedAccess & SERVER_ACCESS_ADMINISTER;
    if (command->access == Access::Administrator && !administers) throw Win32Error(ERROR_ACCESS_DENIED);
    command->run(call);
}
