#include "core/buffered_io.h"

#include <algorithm>

namespace {

// Opening a document hops from one page head to the next, so reading far ahead would be wasted.
constexpr size_t kReadAhead = 8 * 1024;
constexpr size_t kWriteBehind = 64 * 1024;

uint64_t KnownSize(CKXStream& stream) {
    const uint64_t size = stream.GetSize();
    if (size == CKXStream::kUnknownSize) throw Malformed("the stream has no size");
    return size;
}

}  // namespace

StreamReader::StreamReader(CKXStream& stream) : StreamReader(stream, 0, KnownSize(stream)) {}

StreamReader::StreamReader(CKXStream& stream, uint64_t start, uint64_t length)
    : stream_(stream), position_(start), end_(start + length) {}

StreamReader::StreamReader(CKXStream& stream, Bytes contents)
    : stream_(stream), position_(0), end_(contents.size()), ahead_(contents) {}

ByteReader StreamReader::Peek(size_t count) {
    Require(count);
    if (count > ahead_.size()) {
        ahead_ = {};
        buffer_.resize(std::min<uint64_t>(std::max(count, kReadAhead), Left()));
        Fetch(buffer_);
        ahead_ = buffer_;
    }
    return ByteReader(ahead_.first(count));
}

ByteReader StreamReader::Take(size_t count) {
    const ByteReader bytes = Peek(count);
    Skip(count);
    return bytes;
}

ByteBuffer StreamReader::TakeBuffer(uint32_t count) {
    if (count <= std::max(kReadAhead, ahead_.size())) return Take(count).GetMany<ByteBuffer>(count);
    Require(count);
    ByteBuffer bytes(count);
    Fetch(bytes);
    Skip(count);
    return bytes;
}

void StreamReader::Skip(uint64_t count) {
    Require(count);
    position_ += count;
    ahead_ = ahead_.subspan(std::min<uint64_t>(count, ahead_.size()));
}

void StreamReader::MoveTo(uint64_t position) {
    if (position >= position_) return Skip(position - position_);
    position_ = position;
    ahead_ = {};
}

void StreamReader::Require(uint64_t count) const {
    if (count > Left()) throw Malformed("the data ends early");
}

void StreamReader::Fetch(std::span<uint8_t> into) {
    if (!stream_.Seek(KXSEEK_BEGIN, position_)) throw Malformed("the stream cannot be positioned");
    // A host's stream may hand its bytes over in pieces.
    while (!into.empty()) {
        const uint32_t count = stream_.Read(into.data(), into.size());
        if (count == 0 || count > into.size()) throw Malformed("the stream cannot be read");
        into = into.subspan(count);
    }
}

void StreamWriter::Append(Bytes bytes) {
    if (memory_) return (void)memory_->insert(memory_->end(), bytes.begin(), bytes.end());
    if (bytes.size() > kWriteBehind - pending_.size()) Flush();
    if (bytes.size() >= kWriteBehind) return WriteThrough(bytes);
    pending_.insert(pending_.end(), bytes.begin(), bytes.end());
}

void StreamWriter::Flush() {
    if (!pending_.empty()) WriteThrough(pending_);
    pending_.clear();
}

void StreamWriter::WriteThrough(Bytes bytes) {
    if (stream_->Write(bytes.data(), bytes.size()) != bytes.size()) throw WriteFailed("the stream cannot be written");
}
