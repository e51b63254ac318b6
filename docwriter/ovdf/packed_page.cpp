#include "docwriter/ovdf/packed_page.h"

#include <zlib.h>

PackedPage::PackedPage(const CKXPPage& page, PageSpill* spill)
    : CKXPObj(KXP_OBJ_PAGE), bodySize_(page.GetBodySize()), spill_(spill) {
    constexpr size_t kFraming = KXPNodeHeader::kSize + sizeof(KXPPageInfo) + sizeof(uint32_t);
    ByteBuffer room(kFraming + compressBound(bodySize_));
    CKXStreamMemFix memory(room);
    StreamWriter out(memory);
    page.Write(out);
    out.Flush();
    const Bytes record = Bytes(room).first(memory.GetPosition());
    length_ = record.size();
    if (spill_) spilledAt_ = spill_->Put(record);
    if (!spilledAt_) record_.assign(record.begin(), record.end());
}

void PackedPage::Write(StreamWriter& out, uint8_t) const {
    if (!spilledAt_) return out.Append(record_);
    ByteBuffer record(length_);
    spill_->Read(*spilledAt_, record);
    out.Append(record);
}
