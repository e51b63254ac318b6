// The owner of one reference to a COM object.
#pragma once

#include <utility>

#include "platform/com/error.h"

template <class Interface>
class ComPtr {
public:
    ComPtr() = default;
    // Adds a reference of its own.
    ComPtr(Interface* object) : object_(object) {
        if (object_) object_->AddRef();
    }
    ComPtr(const ComPtr& other) : ComPtr(other.object_) {}
    ComPtr(ComPtr&& other) noexcept : object_(other.Detach()) {}
    ~ComPtr() {
        if (object_) object_->Release();
    }

    // The old object is released last, so whatever that sets off already sees the new one.
    ComPtr& operator=(ComPtr other) noexcept {
        std::swap(object_, other.object_);
        return *this;
    }

    Interface* get() const { return object_; }
    Interface* operator->() const { return object_; }
    Interface& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }

    // Hands the reference over to the caller.
    [[nodiscard]] Interface* Detach() { return std::exchange(object_, nullptr); }

    // Empties the pointer, to be filled as the output of a call.
    Interface** Receive() {
        *this = nullptr;
        return &object_;
    }
    void** ReceiveVoid() { return reinterpret_cast<void**>(Receive()); }

private:
    Interface* object_ = nullptr;
};

// Null when there is no object or it lacks the interface.
template <class Interface>
ComPtr<Interface> Query(IUnknown* object) {
    ComPtr<Interface> found;
    if (object) object->QueryInterface(__uuidof(Interface), found.ReceiveVoid());
    return found;
}

// Creates an object of a registered in-process class. Throws ComError.
template <class Interface>
ComPtr<Interface> CreateInstance(REFCLSID classId) {
    ComPtr<Interface> object;
    ThrowIfFailed(CoCreateInstance(classId, nullptr, CLSCTX_INPROC_SERVER, __uuidof(Interface), object.ReceiveVoid()));
    return object;
}
