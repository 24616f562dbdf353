// Library-internal: small 512-bit vector helpers for the solvers' AVX-512 kernels. Include it only
// from units compiled for AVX-512: its functions are local to each such unit, so code built for
// AVX-512 is never chosen by the linker for a caller on a processor without it.
#pragma once

#include <immintrin.h>

#include <cstddef>

namespace quenmar::platform {
namespace {

// The first `count` lanes (0..8) of a vector of eight doubles: the columns left at a run's end,
// computed like the others while nothing beyond the run is read or written.
inline __mmask8 TailMask8(std::size_t count) {
    return static_cast<__mmask8>((1u << count) - 1u);
}

// Two vectors of four doubles as one of eight, low lanes first, and back. The masked forms with
// every lane set: GCC 12's plain forms take an undefined source, which its -Wuninitialized
// reports.
inline __m512d Join(__m256d low, __m256d high) {
    const __m512d wide = _mm512_castpd256_pd512(low);
    return _mm512_mask_insertf64x4(wide, 0xFF, wide, high, 1);
}

inline void Split(__m512d x, __m256d& low, __m256d& high) {
    const __m256d none = _mm256_setzero_pd();
    low = _mm512_mask_extractf64x4_pd(none, 0xF, x, 0);
    high = _mm512_mask_extractf64x4_pd(none, 0xF, x, 1);
}

} // namespace
} // namespace quenmar::platform
