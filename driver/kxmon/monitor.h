// The monitor's state: its ports, which of them are in use, and the handles that the spooler holds.
#pragma once

#include <list>
#include <string>
#include <vector>

#include "driver/kxmon/port_entry.h"
#include "platform/win/thread.h"

bool IsOwnPort(std::wstring_view name);

// Whether any monitor has such a port. In doubt it has, so that no port is added twice. Throws Win32Error.
bool PortKnownToSpooler(const wchar_t* server, std::wstring_view name);

// A handle for configuration commands.
struct XcvHandle {
    Monitor& owner;
    std::wstring objectName;
    ACCESS_MASK grantedAccess;
};

// The spooler calls from several threads at once. Failures are thrown as Win32Error.
class Monitor : Pinned {
public:
    // A document on its way through a port, which cannot be deleted meanwhile.
    class PortUse : Pinned {
    public:
        PortUse(Monitor& monitor, const std::wstring& name);
        ~PortUse();

    private:
        Monitor& monitor_;
        std::list<std::wstring>::iterator entry_;
    };

    Monitor();

    std::vector<std::wstring> Ports() const;
    bool IsListed(std::wstring_view name) const;
    bool IsInUse(std::wstring_view name) const;
    void AddPort(const std::wstring& name);
    void DeletePort(std::wstring_view name);

    // What is not closed goes with the monitor.
    PortEntry& OpenPort(const std::wstring& name);
    void ClosePort(const PortEntry& port);
    XcvHandle& OpenXcv(std::wstring objectName, ACCESS_MASK grantedAccess);
    void CloseXcv(const XcvHandle& handle);

private:
    mutable Lock lock_;
    std::vector<std::wstring> ports_;
    std::list<std::wstring> inUse_;
    std::list<PortEntry> openPorts_;
    std::list<XcvHandle> xcvHandles_;
};
