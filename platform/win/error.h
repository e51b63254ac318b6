// Failures that have a Win32 error code: exceptions inside, the code or the thread's last error at the border.
#pragma once

#include <windows.h>

#include <exception>
#include <new>

class Win32Error : public std::exception {
public:
    explicit Win32Error(DWORD code) : code_(code) {}

    DWORD Code() const { return code_; }
    const char* what() const noexcept override { return "a system call failed"; }

private:
    DWORD code_;
};

// For a function that has just reported its failure through the thread's last error.
inline void ThrowLastErrorUnless(bool succeeded) {
    if (succeeded) return;
    const DWORD code = GetLastError();
    throw Win32Error(code == ERROR_SUCCESS ? ERROR_GEN_FAILURE : code);
}

// For a function that answers its error code.
inline void ThrowIfError(DWORD code) {
    if (code != ERROR_SUCCESS) throw Win32Error(code);
}

// ERROR_SUCCESS, or the code for what the body has thrown.
template <class Body>
DWORD ErrorCodeOf(Body&& body) noexcept {
    try {
        body();
        return ERROR_SUCCESS;
    } catch (const Win32Error& error) {
        return error.Code();
    } catch (const std::bad_alloc&) {
        return ERROR_NOT_ENOUGH_MEMORY;
    } catch (...) {
        return ERROR_GEN_FAILURE;
    }
}

// Whether the body ran to its end; if not, the thread's last error says why.
template <class Body>
BOOL SucceedsOrSetsLastError(Body&& body) noexcept {
    const DWORD code = ErrorCodeOf(body);
    if (code != ERROR_SUCCESS) SetLastError(code);
    return code == ERROR_SUCCESS;
}
