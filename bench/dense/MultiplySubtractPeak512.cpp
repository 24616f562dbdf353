// Compiled for AVX-512 (see CMakeLists.txt): the peaks of the 512-bit register tiles' arithmetic.
#include "MultiplySubtractPeak.h"

#include <immintrin.h>

namespace {

// Eight chains of three vectors, as in the library's widest tile: one factor per chain and
// round, three updates of eight lanes each. With fewer chains the loop's own instructions take
// a noticeable share of the two 512-bit pipes.
template <bool Fused> double WideRounds(const double* factors, std::size_t rounds) {
    // Different in every lane: the product of two broadcasts would be one scalar product.
    const __m512d lanes = _mm512_setr_pd(0, 1, 2, 3, 4, 5, 6, 7);
    const __m512d step = _mm512_set1_pd(1.0 / 256);
    const __m512d p[3] = {_mm512_add_pd(_mm512_set1_pd(1.0625), _mm512_mul_pd(lanes, step)),
                          _mm512_add_pd(_mm512_set1_pd(1.1875), _mm512_mul_pd(lanes, step)),
                          _mm512_add_pd(_mm512_set1_pd(1.3125), _mm512_mul_pd(lanes, step))};
    __m512d x[8][3];
    for (auto& chain : x) {
        for (auto& v : chain) {
            v = _mm512_set1_pd(1.0);
        }
    }
    for (std::size_t done = 0; done < rounds; done += kFactorCount) {
        for (const double* f = factors; f != factors + kFactorCount; f += 8) {
            for (int r = 0; r < 8; ++r) {
                const __m512d g = _mm512_set1_pd(f[r]);
                for (int v = 0; v < 3; ++v) {
                    x[r][v] = Fused ? _mm512_fnmadd_pd(g, p[v], x[r][v])
                                    : _mm512_sub_pd(x[r][v], _mm512_mul_pd(g, p[v]));
                }
            }
        }
    }
    __m512d sum = _mm512_setzero_pd();
    for (const auto& chain : x) {
        for (const auto& v : chain) {
            sum = _mm512_add_pd(sum, v);
        }
    }
    double lane[8];
    _mm512_storeu_pd(lane, sum);
    return lane[0] + lane[1] + lane[2] + lane[3] + lane[4] + lane[5] + lane[6] + lane[7];
}

} // namespace

double MultiplySubtractRounds512(const double* factors, std::size_t rounds) {
    return WideRounds<false>(factors, rounds);
}

double FusedMultiplySubtractRounds512(const double* factors, std::size_t rounds) {
    return WideRounds<true>(factors, rounds);
}
