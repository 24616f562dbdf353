// Library-internal: the lowest set bit and the number of set bits of a 64-bit mask, by the
// compiler's instructions where it has them.
#pragma once

#include <cstdint>

#if defined(_MSC_VER) && !defined(__clang__)
#include <intrin.h>
#endif

namespace quenmar::platform {

/// \returns the place of the lowest set bit of \p mask, which must not be 0.
inline unsigned LowestSetBit(std::uint64_t mask) noexcept {
#if defined(__GNUC__) || defined(__clang__)
    return static_cast<unsigned>(__builtin_ctzll(mask));
#elif defined(_MSC_VER) && (defined(_M_X64) || defined(_M_ARM64))
    unsigned long place;
    _BitScanForward64(&place, mask);
    return static_cast<unsigned>(place);
#else
    unsigned place = 0;
    for (; (mask & 1u) == 0; mask >>= 1) {
        ++place;
    }
    return place;
#endif
}

/// \returns the number of set bits of \p mask (counted in halves, quarters, ..., so that no
///          processor feature is needed).
inline unsigned SetBits(std::uint64_t mask) noexcept {
    mask = mask - ((mask >> 1) & 0x5555555555555555u);
    mask = (mask & 0x3333333333333333u) + ((mask >> 2) & 0x3333333333333333u);
    mask = (mask + (mask >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
    return static_cast<unsigned>((mask * 0x0101010101010101u) >> 56);
}

} // namespace quenmar::platform
