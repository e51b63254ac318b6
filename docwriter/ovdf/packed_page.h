// A finished page, held as the compressed record that the file will have, in the job's spill until it is saved.
#pragma once

#include "core/tree.h"
#include "docwriter/page_spill.h"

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
