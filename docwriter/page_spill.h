// Where a writer keeps what it has finished until the document is saved, so that a long job takes little memory and
// the process heap stays as fast as at its start.
#pragma once

#include <optional>
#include <span>

#include "core/bytes.h"
#include "platform/win/handle.h"
#include "platform/win/scope.h"

// A scratch file of its own, deleted when it is closed. It is written and read in large blocks, for a job puts many
// small pieces in it, and reads them back in the same order.
class PageSpill : Pinned {
public:
    // Without a file, when none can be made. Throws std::bad_alloc.
    PageSpill();

    // Where the bytes now are, right after those put before; nothing when they could not be kept.
    std::optional<uint64_t> Put(Bytes bytes);

    // Fills the buffer with bytes that were put there. Throws WriteFailed.
    void Read(uint64_t offset, std::span<uint8_t> into) const;

private:
    bool WriteOut();
    void ReadIn(uint64_t offset, std::span<uint8_t> into) const;

    UniqueHandle file_;
    uint64_t end_ = 0;      // of all that was put
    uint64_t written_ = 0;  // of what is in the file; the rest waits in memory
    ByteBuffer waiting_;
    mutable ByteBuffer readAhead_;
    mutable uint64_t readAheadAt_ = 0;
};
