// A finished page, held as the compressed record that the file will have. The records wait in a scratch file until
// the document is saved, so that a long job takes little memory, and the process heap stays as fast as at its start.
#pragma once

#include "core/tree.h"
#include "platform/win/scope.h"

// A scratch file of its own, deleted when it is closed.
class PageSpill : Pinned {
public:
    // Without a file, when none can be made.
    PageSpill();

    // Where the bytes are now; nothing when they could not be written.
    std::optional<uint64_t> Put(Bytes record);
    // Throws WriteFailed.
    void CopyTo(StreamWriter& out, uint64_t offset, uint32_t length) const;

private:
    UniqueHandle file_;
    uint64_t end_ = 0;
};

class PackedPage : public CKXPObj {
public:
    // A page whose record cannot be put into the spill, or that has none, stays in memory.
    PackedPage(const CKXPPage& page, PageSpill* spill);

    void Write(StreamWriter& out, uint8_t) const override;
    uint64_t GetBodySize() const override { return bodySize_; }

private:
    uint64_t bodySize_;
    PageSpill* spill_;
    std::optional<uint64_t> spilledAt_;
    uint32_t length_ = 0;
    ByteBuffer record_;
};
