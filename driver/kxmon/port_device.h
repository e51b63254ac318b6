// The device behind a port other than our own, reached past the spooler's redirection of its name.
#pragma once

#include <memory>
#include <string>

#include "platform/win/handle.h"
#include "platform/win/scope.h"

// A "NONSPOOLED_" name for the real device, defined for as long as this object lives.
class DeviceMapping : Pinned {
public:
    DeviceMapping(std::wstring name, const std::wstring& target);
    ~DeviceMapping();

    // Throws Win32Error.
    UniqueHandle Open() const;

private:
    std::wstring name_;
};

// Null when the port is not named after a DOS device. Throws Win32Error.
std::unique_ptr<DeviceMapping> MapPortDevice(std::wstring_view portName);

// Opens a file or a device for a job's data, and empties it. Throws Win32Error.
UniqueHandle OpenForJob(const std::wstring& path, DWORD access, DWORD sharing);
