// Makes DocWriter.dll run out of memory, by standing between it and its C library.
#pragma once

#include <functional>

#include "platform/win/scope.h"

// One at a time.
class MemoryShortage : Pinned {
public:
    // Is asked about every block that DocWriter wants.
    explicit MemoryShortage(std::function<bool(size_t size)> refuses);
    ~MemoryShortage();

private:
    void** import_;
};
