// Bit-for-bit comparison of doubles: signed zeros and NaN payloads included.
#pragma once

#include <cstdint>
#include <cstring>

inline std::uint64_t BitsOf(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

inline bool SameBits(double a, double b) {
    return BitsOf(a) == BitsOf(b);
}
