// Checked, buffered reading and writing of a stream, so that a field costs no system call.
#pragma once

#include "core/bytes.h"
#include "core/stream.h"

// Reads a stretch of a stream. Throws Malformed when it would leave the stretch, or when the stream fails.
class StreamReader {
public:
    explicit StreamReader(CKXStream& stream);
    StreamReader(CKXStream& stream, uint64_t start, uint64_t length);
    // Over the whole of a stream whose bytes are at hand: they are read in place.
    StreamReader(CKXStream& stream, Bytes contents);

    CKXStream& Stream() const { return stream_; }
    uint64_t Position() const { return position_; }
    uint64_t Left() const { return end_ - position_; }

    // The next few bytes, valid until the next call.
    ByteReader Peek(size_t count);
    ByteReader Take(size_t count);

    ByteBuffer TakeBuffer(uint32_t count);
    void Skip(uint64_t count);
    // Forward or back, within the stretch.
    void MoveTo(uint64_t position);

private:
    void Require(uint64_t count) const;
    void Fetch(std::span<uint8_t> into);

    CKXStream& stream_;
    uint64_t position_;
    uint64_t end_;
    ByteBuffer buffer_;
    Bytes ahead_;  // what the buffer holds from position_ on
};

class WriteFailed : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Writes at the stream's position, or at the end of a buffer. Throws WriteFailed after a short write. Its user ends
// with Flush.
class StreamWriter {
public:
    explicit StreamWriter(CKXStream& stream) : stream_(&stream) {}
    explicit StreamWriter(ByteBuffer& memory) : memory_(&memory) {}

    void Append(Bytes bytes);
    void Flush();

    template <PlainRecord T>
    void Put(const T& record) {
        Append(BytesOf(record));
    }

private:
    void WriteThrough(Bytes bytes);

    CKXStream* stream_ = nullptr;
    ByteBuffer* memory_ = nullptr;
    ByteBuffer pending_;
};
