#include "driver/kxmon/monitor.h"

#include <algorithm>

#include "api/printer_data.h"
#include "platform/win/library.h"
#include "platform/win/spooler.h"

namespace {

constexpr size_t kMaxPortNameLength = 247;

// The spooler's own list, without a round trip through its client side.
struct SpoolerLibrary : Library {
    SpoolerLibrary() : Library(L"SPOOLSS.DLL") {}

    LIBRARY_EXPORT(EnumPortsW);
    // Why it is not there, for every later look-up.
    const DWORD failure = *this ? ERROR_SUCCESS : GetLastError();
};

auto Named(std::wstring_view name) {
    return [name](const std::wstring& port) { return EqualsNoCase(port, name); };
}

// Takes an element out under the lock. It ends outside, because that can mean waiting for a disk or a device.
template <class Element>
void Remove(Lock& lock, std::list<Element>& list, const Element& element) {
    std::list<Element> removed;
    const ScopedLock locked(lock);
    const auto found = std::ranges::find(list, &element, [](const Element& each) { return &each; });
    if (found != list.end()) removed.splice(removed.end(), list, found);
}

}  // namespace

bool IsOwnPort(std::wstring_view name) {
    return EqualsNoCase(name, kPortName);
}

bool PortKnownToSpooler(const wchar_t* server, std::wstring_view name) {
    // The spooler has it loaded for as long as the monitor lives.
    static const SpoolerLibrary spooler;
    if (!spooler) throw Win32Error(spooler.failure == ERROR_SUCCESS ? ERROR_GEN_FAILURE : spooler.failure);
    return Guarded(true, [&] {
        return SpoolerList<PORT_INFO_1W>(spooler.EnumPortsW, const_cast<wchar_t*>(server), 1).Find(name) != nullptr;
    });
}

Monitor::PortUse::PortUse(Monitor& monitor, const std::wstring& name) : monitor_(monitor) {
    const ScopedLock locked(monitor.lock_);
    if (!IsOwnPort(name) && !monitor.IsListed(name)) throw Win32Error(ERROR_UNKNOWN_PORT);
    entry_ = monitor.inUse_.insert(monitor.inUse_.end(), name);
}

Monitor::PortUse::~PortUse() {
    const ScopedLock locked(monitor_.lock_);
    monitor_.inUse_.erase(entry_);
}

Monitor::Monitor() : ports_{kPortName} {}

std::vector<std::wstring> Monitor::Ports() const {
    const ScopedLock locked(lock_);
    return ports_;
}

bool Monitor::IsListed(std::wstring_view name) const {
    const ScopedLock locked(lock_);
    return std::ranges::any_of(ports_, Named(name));
}

bool Monitor::IsInUse(std::wstring_view name) const {
    const ScopedLock locked(lock_);
    return std::ranges::any_of(inUse_, Named(name));
}

void Monitor::AddPort(const std::wstring& name) {
    if (name.empty() || name.size() > kMaxPortNameLength) throw Win32Error(ERROR_INVALID_NAME);
    const ScopedLock locked(lock_);
    if (IsListed(name)) throw Win32Error(ERROR_ALREADY_EXISTS);
    ports_.push_back(name);
}

void Monitor::DeletePort(std::wstring_view name) {
    const ScopedLock locked(lock_);
    if (!IsListed(name)) throw Win32Error(ERROR_FILE_NOT_FOUND);
    if (IsInUse(name)) throw Win32Error(ERROR_BUSY);
    std::erase_if(ports_, Named(name));
}

PortEntry& Monitor::OpenPort(const std::wstring& name) {
    const ScopedLock locked(lock_);
    return openPorts_.emplace_back(*this, name);
}

void Monitor::ClosePort(const PortEntry& port) {
    Remove(lock_, openPorts_, port);
}

XcvHandle& Monitor::OpenXcv(std::wstring objectName, ACCESS_MASK grantedAccess) {
    const ScopedLock locked(lock_);
    return xcvHandles_.emplace_back(*this, std::move(objectName), grantedAccess);
}

void Monitor::CloseXcv(const XcvHandle& handle) {
    Remove(lock_, xcvHandles_, handle);
}
