#include "tests/support/damage.h"

#include <iterator>

void DamageBytes(std::span<uint8_t> bytes, std::mt19937& random) {
    constexpr uint8_t kExtremes[] = {0x00, 0x01, 0x7F, 0x80, 0xFF};
    for (int count = 1 + random() % 8; count > 0; --count) {
        bytes[random() % bytes.size()] = random() % 2 ? kExtremes[random() % std::size(kExtremes)] : random();
    }
}
