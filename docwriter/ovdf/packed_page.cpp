#include "docwriter/ovdf/packed_page.h"

#include <zlib.h>

#include <utility>

#include "docwriter/output_file.h"

PageSpill::PageSpill() : file_(CreateScratchFile()) {}

std::optional<uint64_t> PageSpill::Put(Bytes record) {
    DWORD written = 0;
    const LARGE_INTEGER end{.QuadPart = static_cast<LONGLONG>(end_)};
    if (!file_ || !SetFilePointerEx(file_.get(), end, nullptr, FILE_BEGIN) ||
        !WriteFile(file_.get(), record.data(), record.size(), &written, nullptr) || written != record.size()) {
        return std::nullopt;
    }
    return std::exchange(end_, end_ + record.size());
}

void PageSpill::CopyTo(StreamWriter& out, uint64_t offset, uint32_t length) const {
    ByteBuffer record(length);
    DWORD read = 0;
    const LARGE_INTEGER start{.QuadPart = static_cast<LONGLONG>(offset)};
    if (!SetFilePointerEx(file_.get(), start, nullptr, FILE_BEGIN) ||
        !ReadFile(file_.get(), record.data(), length, &read, nullptr) || read != length) {
        throw WriteFailed("a finished page cannot be read back");
    }
    out.Append(record);
}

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
    if (spilledAt_) return spill_->CopyTo(out, *spilledAt_, length_);
    out.Append(record_);
}
