// The SHA-256 digest of FIPS 180-4. Windows XP has it only from Service Pack 3 on.
#pragma once

#include <array>

#include "core/bytes.h"

class Sha256 {
public:
    using Digest = std::array<uint32_t, 8>;

    void Add(Bytes bytes);
    // Nothing can be added afterwards.
    Digest Finish();

private:
    static constexpr size_t kBlockSize = 64;

    void MixBlock();

    Digest state_ = {0x6A09E667, 0xBB67AE85, 0x3C6EF372, 0xA54FF53A, 0x510E527F, 0x9B05688C, 0x1F83D9AB, 0x5BE0CD19};
    std::array<uint8_t, kBlockSize> block_{};
    uint64_t length_ = 0;
};
