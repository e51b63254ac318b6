// The checked cursor through which font data is read. Its values are big-endian.
#pragma once

#include "core/bytes.h"

// Every operation throws Malformed when its bytes are not there.
class TtfCursor {
public:
    explicit TtfCursor(Bytes bytes, size_t offset = 0) : in_(bytes) { Skip(offset); }

    Bytes Rest() const { return in_.Rest(); }
    Bytes Take(size_t count, size_t size = 1) { return in_.Take(count, size); }
    void Skip(size_t count, size_t size = 1) { in_.Take(count, size); }

    uint8_t U8() { return in_.U8(); }
    uint16_t U16() { return __builtin_bswap16(in_.U16()); }
    uint32_t U32() { return __builtin_bswap32(in_.U32()); }
    int8_t I8() { return static_cast<int8_t>(U8()); }
    int16_t I16() { return static_cast<int16_t>(U16()); }

private:
    ByteReader in_;
};

// From an offset to the end.
inline Bytes TtfFrom(Bytes bytes, size_t offset) {
    return TtfCursor(bytes, offset).Rest();
}

// An element of an array of 16-bit values.
inline uint16_t TtfWordAt(Bytes words, size_t index) {
    TtfCursor in(words);
    in.Skip(index, sizeof(uint16_t));
    return in.U16();
}

consteval uint32_t TtfTag(const char (&name)[5]) {
    return name[0] << 24 | name[1] << 16 | name[2] << 8 | name[3];
}
