// Failures inside are exceptions; at the border of a COM method they become its result.
#pragma once

#include <ole2.h>

#include <exception>
#include <new>
#include <type_traits>

class ComError : public std::exception {
public:
    explicit ComError(HRESULT result) : result_(result) {}

    HRESULT Result() const { return result_; }
    const char* what() const noexcept override { return "a COM call failed"; }

private:
    HRESULT result_;
};

inline void ThrowIfFailed(HRESULT result) {
    if (FAILED(result)) throw ComError(result);
}

// The result of a body that answers an HRESULT, or nothing for S_OK.
template <class Body>
HRESULT ComGuarded(Body&& body) noexcept {
    try {
        if constexpr (std::is_void_v<decltype(body())>) {
            body();
            return S_OK;
        } else {
            return body();
        }
    } catch (const ComError& error) {
        return error.Result();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_FAIL;
    }
}

// A method with one output: checks the pointer, and leaves the output empty when the body fails.
template <class Value, class Body>
HRESULT ComAnswer(Value* out, Body&& body) noexcept {
    if (!out) return E_POINTER;
    *out = Value{};
    return ComGuarded([&] { *out = body(); });
}
