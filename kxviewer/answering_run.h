// A long piece of work on a thread of its own, while the control's thread goes on answering its windows.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>

// What such a loop passes to CallMsgFilter, so that a host can give its messages the treatment of its own loop.
constexpr int kAnsweringLoopFilter = MSGF_USER + 0x4B;

// Runs the work and meanwhile dispatches this thread's messages. Escape, and a WM_QUIT (posted again afterwards), set
// stop; so may anything that a message leads to. The tick comes about ten times a second. Rethrows what the work threw.
void RunAnswering(const std::function<void()>& work, std::atomic<bool>& stop, const std::function<void()>& tick);
