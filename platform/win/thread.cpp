#include "platform/win/thread.h"

#include <process.h>

#include <stdexcept>

Event::Event(Kind kind) : handle_(CreateEventW(nullptr, kind == Kind::ManualReset, FALSE, nullptr)) {
    if (!handle_) throw std::runtime_error("an event cannot be created");
}

Thread::Thread(std::function<void()> body)
    : body_(std::move(body)), handle_(reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, Run, this, 0, &id_))) {
    if (!handle_) throw std::runtime_error("a thread cannot be started");
}

unsigned WINAPI Thread::Run(void* self) {
    return Guarded(1u, [&] {
        static_cast<Thread*>(self)->body_();
        return 0u;
    });
}
