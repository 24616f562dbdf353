// Library-internal: small 256-bit vector helpers for the solvers' AVX2 kernels. Include it only
// from units compiled for AVX2: its functions are local to each such unit, so code built for
// AVX2 is never chosen by the linker for a caller on a processor without it.
#pragma once

#include <immintrin.h>

#include <cstddef>

namespace quenmar::platform {
namespace {

// The first `count` lanes (1..4) of a vector: the columns left at a run's end, so that they are
// computed like the others and nothing beyond the run is read or written.
inline __m256i TailMask(std::size_t count) {
    return _mm256_cmpgt_epi64(_mm256_set1_epi64x(static_cast<long long>(count)),
                              _mm256_set_epi64x(3, 2, 1, 0));
}

// Four rows of four columns to four columns of four rows, and back.
inline void Transpose(__m256d& a, __m256d& b, __m256d& c, __m256d& d) {
    const __m256d ab_even = _mm256_unpacklo_pd(a, b);
    const __m256d ab_odd = _mm256_unpackhi_pd(a, b);
    const __m256d cd_even = _mm256_unpacklo_pd(c, d);
    const __m256d cd_odd = _mm256_unpackhi_pd(c, d);
    a = _mm256_permute2f128_pd(ab_even, cd_even, 0x20);
    b = _mm256_permute2f128_pd(ab_odd, cd_odd, 0x20);
    c = _mm256_permute2f128_pd(ab_even, cd_even, 0x31);
    d = _mm256_permute2f128_pd(ab_odd, cd_odd, 0x31);
}

// All bits set in the lanes where !(|x| < bound), the zero test of the solvers' kernels: a NaN,
// whose comparisons fail, counts as nonzero, as in the scalar test.
inline __m256d NotZero(__m256d x, double bound) {
    const __m256d magnitude = _mm256_andnot_pd(_mm256_set1_pd(-0.0), x);
    return _mm256_cmp_pd(magnitude, _mm256_set1_pd(bound), _CMP_NLT_UQ);
}

} // namespace
} // namespace quenmar::platform
