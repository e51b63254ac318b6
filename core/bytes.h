// Reading and writing little-endian bytes in memory. Bytes from outside are read through ByteReader alone.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>
#include <type_traits>
#include <vector>

using Bytes = std::span<const uint8_t>;
using ByteBuffer = std::vector<uint8_t>;

// Data from outside that does not hold what it claims to.
class Malformed : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The most that a deflated byte can stand for: the format cannot do better than 258 bytes from two bits.
constexpr uint64_t kMaxInflation = 1032;

inline Bytes BytesAt(const void* data, size_t size) {
    return {static_cast<const uint8_t*>(data), size};
}

// A record whose bytes in memory are its stored form.
template <class T>
concept PlainRecord = std::has_unique_object_representations_v<T> && !std::is_pointer_v<T>;

template <PlainRecord T>
Bytes BytesOf(const T& record) {
    return BytesAt(&record, sizeof record);
}

// Every operation throws Malformed when its bytes are not there.
class ByteReader {
public:
    explicit ByteReader(Bytes bytes) : rest_(bytes) {}

    size_t Left() const { return rest_.size(); }
    Bytes Rest() const { return rest_; }

    Bytes Take(size_t count, size_t size = 1) {
        if (uint64_t{count} * size > rest_.size()) throw Malformed("the data ends early");
        const Bytes taken = rest_.first(count * size);
        rest_ = rest_.subspan(taken.size());
        return taken;
    }

    template <PlainRecord T>
    T Get() {
        T value;
        std::memcpy(&value, Take(sizeof value).data(), sizeof value);
        return value;
    }

    // Fills a vector or a string, which is allocated only once the bytes are known to be there.
    template <class Container>
    Container GetMany(size_t count) {
        const Bytes bytes = Take(count, sizeof(typename Container::value_type));
        Container items(count, typename Container::value_type{});
        if (count) std::memcpy(items.data(), bytes.data(), bytes.size());
        return items;
    }

    uint8_t U8() { return Get<uint8_t>(); }
    uint16_t U16() { return Get<uint16_t>(); }
    uint32_t U32() { return Get<uint32_t>(); }
    int32_t I32() { return Get<int32_t>(); }

private:
    Bytes rest_;
};

class ByteWriter {
public:
    explicit ByteWriter(size_t expectedSize = 0) { bytes_.reserve(expectedSize); }

    void Append(Bytes bytes) {
        if (bytes.empty()) return;
        const size_t end = bytes_.size();
        bytes_.resize(end + bytes.size());
        std::memcpy(bytes_.data() + end, bytes.data(), bytes.size());
    }

    template <PlainRecord T>
    void Put(const T& record) {
        Append(BytesOf(record));
    }

    template <PlainRecord T>
    void PutMany(const T* items, size_t count) {
        Append(BytesAt(items, count * sizeof(T)));
    }

    void U8(uint8_t value) { Put(value); }
    void U16(uint16_t value) { Put(value); }
    void U32(uint32_t value) { Put(value); }

    size_t Size() const { return bytes_.size(); }
    ByteBuffer Finish() { return std::move(bytes_); }

private:
    ByteBuffer bytes_;
};
