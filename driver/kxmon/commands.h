// The configuration commands. Their input comes from any program that can open the monitor.
#pragma once

#include "driver/kxmon/monitor.h"

struct XcvCall {
    const XcvHandle& handle;
    std::span<const BYTE> input;
    std::span<BYTE> output;
    DWORD& needed;
};

// Throws Win32Error.
void RunCommand(std::wstring_view name, const XcvCall& call);
