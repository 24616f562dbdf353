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

/// \brief The NaN the processor itself makes (inf - inf).
///
/// Which operand's NaN a product of two NaNs passes on is the compiler's choice: GCC orders the
/// operands of `factor * pivot` one way at -O0 and the other at -O2. Bit-for-bit tests therefore
/// give their inputs no NaN of other bits; every NaN an operation makes then has these bits,
/// whichever operand it passes on.
inline double GeneratedNaN() {
    volatile double infinity = std::numeric_limits<double>::infinity();
    return infinity - infinity;
}
