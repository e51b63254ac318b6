// Guards that end with their scope.
#pragma once

#include <utility>

// A base for objects that are tied to their address or to a scope.
class Pinned {
public:
    Pinned(const Pinned&) = delete;
    Pinned& operator=(const Pinned&) = delete;

protected:
    Pinned() = default;
    ~Pinned() = default;
};

template <class Action>
class ScopeExit : Pinned {
public:
    explicit ScopeExit(Action action) : action_(std::move(action)) {}
    ~ScopeExit() { action_(); }

private:
    Action action_;
};

// The border of a module or of a callback from the system: no exception may pass it.
template <class Result, class Body>
Result Guarded(Result onFailure, Body&& body) noexcept {
    try {
        return body();
    } catch (...) {
        return onFailure;
    }
}
