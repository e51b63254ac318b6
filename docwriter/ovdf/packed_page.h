// A finished page, held as the compressed record that the file will have. A long job thus takes about as much memory
// as its file takes room.
#pragma once

#include "core/tree.h"

class PackedPage : public CKXPObj {
public:
    explicit PackedPage(const CKXPPage& page);

    void Write(StreamWriter& out, uint8_t) const override { out.Append(record_); }
    uint64_t GetBodySize() const override { return bodySize_; }

private:
    uint64_t bodySize_;
    ByteBuffer record_;
};
