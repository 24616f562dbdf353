// Bit-for-bit comparison of doubles: signed zeros and NaN payloads included.
#pragma once

#include <cstdint>
#include <cstring>
#include <limits>

inline std::uint64_t BitsOf(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

inline bool SameBits(double a, double b) {
    return BitsOf(a) == BitsOf(b);
}

/// The NaN the processor itself makes (inf - inf). Which of two NaNs an operation passes on is
/// open, so solver results compare by helpers/NaNRule.h, not bit for bit.
inline double GeneratedNaN() {
    volatile double infinity = std::numeric_limits<double>::infinity();
    return infinity - infinity;
}
