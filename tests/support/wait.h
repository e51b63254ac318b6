// Waiting for something to happen, with a time limit, while this thread's windows stay alive.
#pragma once

#include <windows.h>

#include <functional>

// Generous, because tests run emulated and side by side. Only a failing test waits this long.
constexpr DWORD kWaitLimitMs = 60'000;

void PumpMessages();

// False when the limit passes first.
[[nodiscard]] bool WaitUntil(const std::function<bool()>& condition, DWORD limitMs = kWaitLimitMs);
