#include "docwriter/page_spill.h"

#include <algorithm>

#include "core/buffered_io.h"
#include "docwriter/output_file.h"

namespace {

constexpr size_t kBlock = 64 * 1024;

bool Seek(HANDLE file, uint64_t offset) {
    const LARGE_INTEGER place{.QuadPart = static_cast<LONGLONG>(offset)};
    return SetFilePointerEx(file, place, nullptr, FILE_BEGIN);
}

}  // namespace

PageSpill::PageSpill() : file_(CreateScratchFile()) {
    waiting_.reserve(kBlock);
}

std::optional<uint64_t> PageSpill::Put(Bytes bytes) {
    if (!file_) return std::nullopt;
    // Bytes that cannot be written out stay waiting, for they were answered for.
    if (waiting_.size() + bytes.size() > kBlock && !WriteOut()) return std::nullopt;
    if (bytes.size() > kBlock) {
        DWORD written = 0;
        if (!Seek(file_.get(), written_) || !WriteFile(file_.get(), bytes.data(), bytes.size(), &written, nullptr) ||
            written != bytes.size()) {
            return std::nullopt;
        }
        written_ += written;
    } else {
        waiting_.insert(waiting_.end(), bytes.begin(), bytes.end());
    }
    return std::exchange(end_, end_ + bytes.size());
}

bool PageSpill::WriteOut() {
    DWORD written = 0;
    if (!Seek(file_.get(), written_) || !WriteFile(file_.get(), waiting_.data(), waiting_.size(), &written, nullptr) ||
        written != waiting_.size()) {
        return false;
    }
    written_ += written;
    waiting_.clear();
    return true;
}

// Bytes are never partly waiting, for they are put all in memory or all in the file.
void PageSpill::Read(uint64_t offset, std::span<uint8_t> into) const {
    if (offset >= written_) {
        const Bytes waiting = Bytes(waiting_).subspan(offset - written_);
        if (waiting.size() < into.size()) throw WriteFailed("no such bytes were put");
        std::copy_n(waiting.begin(), into.size(), into.begin());
        return;
    }
    if (into.size() >= kBlock) return ReadIn(offset, into);
    const bool isAhead = offset >= readAheadAt_ && offset + into.size() <= readAheadAt_ + readAhead_.size();
    if (!isAhead) {
        readAhead_.resize(std::min<uint64_t>(kBlock, written_ - offset));
        readAheadAt_ = offset;
        ReadIn(offset, readAhead_);
    }
    const Bytes ahead = Bytes(readAhead_).subspan(offset - readAheadAt_, into.size());
    std::copy(ahead.begin(), ahead.end(), into.begin());
}

void PageSpill::ReadIn(uint64_t offset, std::span<uint8_t> into) const {
    DWORD read = 0;
    if (!Seek(file_.get(), offset) || !ReadFile(file_.get(), into.data(), into.size(), &read, nullptr) ||
        read != into.size()) {
        readAhead_.clear();
        throw WriteFailed("finished work cannot be read back");
    }
}
