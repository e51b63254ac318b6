// Random damage for robustness tests, from a seeded generator so that a failure can be repeated.
#pragma once

#include <cstdint>
#include <random>
#include <span>

// Overwrites one to eight bytes. Half of the new bytes are those that make counts and coordinates extreme.
void DamageBytes(std::span<uint8_t> bytes, std::mt19937& random);
