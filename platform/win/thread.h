// Locks, events and threads. The standard library has none in the thread model that runs on Windows XP.
#pragma once

#include <functional>

#include "platform/win/handle.h"
#include "platform/win/scope.h"

// Its holder may take it again.
class Lock : Pinned {
public:
    Lock() { InitializeCriticalSection(&section_); }
    ~Lock() { DeleteCriticalSection(&section_); }

    // For a holder that cannot be a ScopedLock; each Take or successful TryTake is undone by a Give.
    void Take() { EnterCriticalSection(&section_); }
    bool TryTake() { return TryEnterCriticalSection(&section_); }
    void Give() { LeaveCriticalSection(&section_); }

private:
    friend class ScopedLock;
    CRITICAL_SECTION section_;
};

class ScopedLock : Pinned {
public:
    explicit ScopedLock(Lock& lock) : section_(lock.section_) { EnterCriticalSection(&section_); }
    ~ScopedLock() { LeaveCriticalSection(&section_); }

private:
    CRITICAL_SECTION& section_;
};

class Event {
public:
    enum class Kind { AutoReset, ManualReset };

    explicit Event(Kind kind = Kind::ManualReset);

    void Set() const { SetEvent(get()); }
    void Reset() const { ResetEvent(get()); }
    bool Wait(DWORD milliseconds = INFINITE) const { return WaitForSingleObject(get(), milliseconds) == WAIT_OBJECT_0; }
    HANDLE get() const { return handle_.get(); }

private:
    UniqueHandle handle_;
};

// Starts at once and is waited for by its destructor. An exception that leaves the body ends only this thread.
class Thread : Pinned {
public:
    explicit Thread(std::function<void()> body);
    ~Thread() { WaitForSingleObject(get(), INFINITE); }

    HANDLE get() const { return handle_.get(); }
    DWORD Id() const { return id_; }

private:
    static unsigned WINAPI Run(void* self);

    std::function<void()> body_;
    unsigned id_ = 0;
    UniqueHandle handle_;
};
