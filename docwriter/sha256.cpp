#include "docwriter/sha256.h"

#include <algorithm>
#include <bit>

namespace {

constexpr std::array<uint32_t, 64> kRoundConstants = {
    0x428A2F98, 0x71374491, 0xB5C0FBCF, 0xE9B5DBA5, 0x3956C25B, 0x59F111F1, 0x923F82A4, 0xAB1C5ED5,
    0xD807AA98, 0x12835B01, 0x243185BE, 0x550C7DC3, 0x72BE5D74, 0x80DEB1FE, 0x9BDC06A7, 0xC19BF174,
    0xE49B69C1, 0xEFBE4786, 0x0FC19DC6, 0x240CA1CC, 0x2DE92C6F, 0x4A7484AA, 0x5CB0A9DC, 0x76F988DA,
    0x983E5152, 0xA831C66D, 0xB00327C8, 0xBF597FC7, 0xC6E00BF3, 0xD5A79147, 0x06CA6351, 0x14292967,
    0x27B70A85, 0x2E1B2138, 0x4D2C6DFC, 0x53380D13, 0x650A7354, 0x766A0ABB, 0x81C2C92E, 0x92722C85,
    0xA2BFE8A1, 0xA81A664B, 0xC24B8B70, 0xC76C51A3, 0xD192E819, 0xD6990624, 0xF40E3585, 0x106AA070,
    0x19A4C116, 0x1E376C08, 0x2748774C, 0x34B0BCB5, 0x391C0CB3, 0x4ED8AA4A, 0x5B9CCA4F, 0x682E6FF3,
    0x748F82EE, 0x78A5636F, 0x84C87814, 0x8CC70208, 0x90BEFFFA, 0xA4506CEB, 0xBEF9A3F7, 0xC67178F2};

using std::rotr;

std::array<uint32_t, 64> ScheduleOf(Bytes block) {
    std::array<uint32_t, 64> words;
    std::memcpy(words.data(), block.data(), block.size());
    size_t i = 0;
    for (; i < block.size() / sizeof(uint32_t); ++i) {
        words[i] = __builtin_bswap32(words[i]);
    }
    for (; i < words.size(); ++i) {
        const uint32_t early = words[i - 15];
        const uint32_t late = words[i - 2];
        words[i] = words[i - 16] + (rotr(early, 7) ^ rotr(early, 18) ^ early >> 3) + words[i - 7] +
                   (rotr(late, 17) ^ rotr(late, 19) ^ late >> 10);
    }
    return words;
}

}  // namespace

void Sha256::Add(Bytes bytes) {
    while (!bytes.empty()) {
        const size_t filled = length_ % kBlockSize;
        const size_t count = std::min(bytes.size(), kBlockSize - filled);
        std::memcpy(block_.data() + filled, bytes.data(), count);
        bytes = bytes.subspan(count);
        length_ += count;
        if (filled + count == kBlockSize) MixBlock();
    }
}

Sha256::Digest Sha256::Finish() {
    const uint64_t bitCount = __builtin_bswap64(length_ * 8);
    Add(BytesOf<uint8_t>(0x80));
    while (length_ % kBlockSize != kBlockSize - sizeof bitCount) {
        Add(BytesOf<uint8_t>(0));
    }
    Add(BytesOf(bitCount));
    return state_;
}

void Sha256::MixBlock() {
    const auto words = ScheduleOf(block_);
    Digest mixed = state_;
    for (size_t i = 0; i < words.size(); ++i) {
        const auto [a, b, c, d, e, f, g, h] = mixed;
        const uint32_t first =
            h + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) + ((e & f) ^ (~e & g)) + kRoundConstants[i] + words[i];
        const uint32_t second = (rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
        mixed = {first + second, a, b, c, d + first, e, f, g};
    }
    for (size_t i = 0; i < state_.size(); ++i) {
        state_[i] += mixed[i];
    }
}
