// The checksum that names image resources.
#pragma once

#include "core/bytes.h"

// A mask's id is its checksum XOR this, which keeps the ids of masks and images apart.
constexpr uint32_t KXP_MASK_KEY = 0xAAAAAAAA;

// CRC-16-CCITT (XMODEM) in the low half; the high half holds what the shifts have carried up.
uint32_t KXPDataCrc(Bytes data);
