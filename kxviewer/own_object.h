// Telling this library's own objects from foreign ones that merely offer the same interface.
#pragma once

#include <set>

#include "platform/com/com_ptr.h"
#include "platform/win/thread.h"

// A member that enrols its object for as long as that lives.
template <class Object, class Interface>
class OwnObject : Pinned {
public:
    explicit OwnObject(Interface* object) : object_(object) {
        const ScopedLock held(lock_);
        living_.insert(object_);
    }
    ~OwnObject() {
        const ScopedLock held(lock_);
        living_.erase(object_);
    }

    // Null for null. Throws ComError for a foreign object.
    static ComPtr<Object> Behind(IUnknown* candidate) {
        if (!candidate) return nullptr;
        const auto typed = Query<Interface>(candidate);
        const ScopedLock held(lock_);
        if (!living_.contains(typed.get())) throw ComError(E_INVALIDARG);
        return static_cast<Object*>(typed.get());
    }

private:
    static inline Lock lock_;
    static inline std::set<Interface*> living_;

    Interface* object_;
};
