// Running another Windows program.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/win/handle.h"
#include "platform/win/scope.h"

class Process : Pinned {
public:
    // Gets the new process before it runs.
    using Preparation = std::function<void(HANDLE process)>;

    // Throws when the program cannot be started.
    explicit Process(const std::wstring& program, const std::wstring& arguments = L"", const Preparation& prepare = {});
    // Ends a program that is still running.
    ~Process() { TerminateProcess(process_.get(), EXIT_FAILURE); }

    // Waits for the program's next dialog: a visible and enabled one that was not answered before. Throws.
    HWND NextDialog() const;

    // Ends the program at once, as a crash would, and waits until it is gone.
    void Kill() const;

    // Waits for the end. Throws when it does not come.
    DWORD ExitCode() const;
    // None when the end does not come within the limit.
    std::optional<DWORD> ExitCodeWithin(DWORD limitMs) const;
    // What the program has written to its standard output and error so far.
    std::string Output() const;

private:
    UniqueHandle output_;
    UniqueHandle process_;
    DWORD id_;
};
