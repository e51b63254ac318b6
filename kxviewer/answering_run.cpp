#include "kxviewer/answering_run.h"

#include <exception>
#include <optional>

#include "platform/win/thread.h"

namespace {

constexpr DWORD kTickMs = 100;

bool IsEscape(const MSG& message) {
    return message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE;
}

}  // namespace

void RunAnswering(const std::function<void()>& work, std::atomic<bool>& stop, const std::function<void()>& tick) {
    const Event done;
    std::exception_ptr failure;
    std::optional<int> quit;
    {
        const Thread worker([&] {
            try {
                work();
            } catch (...) {
                failure = std::current_exception();
            }
            done.Set();
        });
        const HANDLE events[] = {done.get()};
        while (!quit && MsgWaitForMultipleObjects(1, events, FALSE, kTickMs, QS_ALLINPUT) != WAIT_OBJECT_0) {
            MSG message;
            while (!quit && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                if (message.message == WM_QUIT) {
                    quit = static_cast<int>(message.wParam);
                    stop = true;
                } else if (CallMsgFilterW(&message, kAnsweringLoopFilter)) {
                    // The host has seen to it, as its own loop would.
                } else if (IsEscape(message)) {
                    stop = true;
                } else {
                    TranslateMessage(&message);
                    DispatchMessageW(&message);
                }
            }
            tick();
        }
        // The thread is waited for here; a stopped work ends after the step in hand.
    }
    if (quit) PostQuitMessage(*quit);
    if (failure) std::rethrow_exception(failure);
}
