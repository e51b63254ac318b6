#include "tests/support/wait.h"

void PumpMessages() {
    for (MSG message; PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE);) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

bool WaitUntil(const std::function<bool()>& condition, DWORD limitMs) {
    constexpr DWORD kPollMs = 10;  // for conditions that no message announces
    const DWORD start = GetTickCount();
    for (PumpMessages(); !condition(); PumpMessages()) {
        if (GetTickCount() - start > limitMs) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, kPollMs, QS_ALLINPUT);
    }
    return true;
}
