// Compiled for AVX2 with FMA (see CMakeLists.txt).
#include "MultiplySubtractPeak.h"

#include <immintrin.h>

double FusedMultiplySubtractRounds(const double* factors, std::size_t rounds) {
    // The fused operation has a longer latency: twelve chains, four groups of three, each chain
    // updated once a pass of the loop; no product to hold, so all of them fit in registers.
    const __m256d p0 = _mm256_set1_pd(1.0625);
    const __m256d p1 = _mm256_set1_pd(1.1875);
    const __m256d p2 = _mm256_set1_pd(1.3125);
    __m256d w0 = _mm256_set1_pd(1.0);
    __m256d w1 = w0, w2 = w0, x0 = w0, x1 = w0, x2 = w0;
    __m256d y0 = w0, y1 = w0, y2 = w0, z0 = w0, z1 = w0, z2 = w0;
    for (std::size_t done = 0; done < rounds; done += kFactorCount) {
        for (const double* f = factors; f != factors + kFactorCount; f += 4) {
            __m256d g = _mm256_broadcast_sd(f);
            w0 = _mm256_fnmadd_pd(g, p0, w0);
            w1 = _mm256_fnmadd_pd(g, p1, w1);
            w2 = _mm256_fnmadd_pd(g, p2, w2);
            g = _mm256_broadcast_sd(f + 1);
            x0 = _mm256_fnmadd_pd(g, p0, x0);
            x1 = _mm256_fnmadd_pd(g, p1, x1);
            x2 = _mm256_fnmadd_pd(g, p2, x2);
            g = _mm256_broadcast_sd(f + 2);
            y0 = _mm256_fnmadd_pd(g, p0, y0);
            y1 = _mm256_fnmadd_pd(g, p1, y1);
            y2 = _mm256_fnmadd_pd(g, p2, y2);
            g = _mm256_broadcast_sd(f + 3);
            z0 = _mm256_fnmadd_pd(g, p0, z0);
            z1 = _mm256_fnmadd_pd(g, p1, z1);
            z2 = _mm256_fnmadd_pd(g, p2, z2);
        }
    }
    const __m256d w = _mm256_add_pd(_mm256_add_pd(w0, w1), w2);
    const __m256d x = _mm256_add_pd(_mm256_add_pd(x0, x1), x2);
    const __m256d y = _mm256_add_pd(_mm256_add_pd(y0, y1), y2);
    const __m256d z = _mm256_add_pd(_mm256_add_pd(z0, z1), z2);
    return _mm256_cvtsd_f64(_mm256_add_pd(_mm256_add_pd(w, x), _mm256_add_pd(y, z)));
}
