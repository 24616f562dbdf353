// Library-internal: where the columns of the sparse solver's windows and saved pivot rows sit in
// memory.
#pragma once

#include <cstddef>

namespace quenmar::equation_group {

/// Doubles in the widest vector the window kernels load, and its bytes.
constexpr unsigned kColumnsPerVector = 4;
constexpr std::size_t kVectorBytes = kColumnsPerVector * sizeof(double);

/// \returns the nearest column at or below \p k (k >= 1) whose place starts a vector. Every
///          window and every saved pivot row puts column k at (k - 1) % kColumnsPerVector doubles
///          past a vector's start, so one column is at the same place in all of them: a kernel
///          call that starts at such a column reads and writes whole vectors that never straddle
///          two cache lines (the block kernel alone takes about 15 % less time so). The
///          blocks of pivots start at column 1 and take multiples of kColumnsPerVector pivots.
constexpr unsigned VectorStartAtOrBelow(unsigned k) {
    return k - (k - 1) % kColumnsPerVector;
}

/// \returns the first place at or after \p storage that starts a vector.
inline double* FirstVectorStart(double* storage) {
    const std::size_t misalignment =
        reinterpret_cast<std::size_t>(storage) % kVectorBytes / sizeof(double);
    return misalignment == 0 ? storage : storage + (kColumnsPerVector - misalignment);
}

} // namespace quenmar::equation_group
