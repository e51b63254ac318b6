#include "core/checksum.h"

#include <array>

namespace {

// The checksum is defined four bits at a time. What two such steps add to the shifted accumulator depends only on
// the byte XOR the accumulator's bits 8 to 15, so one look-up does both.
constexpr auto kByteSteps = [] {
    constexpr uint32_t kPolynomial = 0x1021;
    std::array<uint32_t, 256> steps{};
    for (uint32_t index = 0; index < steps.size(); ++index) {
        const uint32_t first = (index >> 4) * kPolynomial;
        steps[index] = (first << 4) ^ (((first >> 12) ^ index) & 15) * kPolynomial;
    }
    return steps;
}();

}  // namespace

uint32_t KXPDataCrc(Bytes data) {
    uint32_t sum = 0;
    for (const uint8_t byte : data) {
        sum = (sum << 8) ^ kByteSteps[((sum >> 8) ^ byte) & 0xFF];
    }
    return sum;
}
