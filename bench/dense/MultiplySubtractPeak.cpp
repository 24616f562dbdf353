// Compiled for AVX2 without FMA (see CMakeLists.txt), as the library's kernel is.
#include "MultiplySubtractPeak.h"

#include <immintrin.h>

double MultiplySubtractRounds(const double* factors, std::size_t rounds) {
    // Four multipliers that no compiler can turn into something cheaper; two groups of four
    // chains, each chain updated twice a pass of the loop, so that the subtractions' latency is
    // covered; every value in a register.
    const __m256d p0 = _mm256_set1_pd(1.0625);
    const __m256d p1 = _mm256_set1_pd(1.1875);
    const __m256d p2 = _mm256_set1_pd(1.3125);
    const __m256d p3 = _mm256_set1_pd(1.4375);
    __m256d x0 = _mm256_set1_pd(1.0);
    __m256d x1 = x0, x2 = x0, x3 = x0;
    __m256d y0 = x0, y1 = x0, y2 = x0, y3 = x0;
    for (std::size_t done = 0; done < rounds; done += kFactorCount) {
        // A new factor each round, from memory, as in the kernel: no product can be hoisted.
        for (const double* f = factors; f != factors + kFactorCount; f += 4) {
            __m256d g = _mm256_broadcast_sd(f);
            x0 = _mm256_sub_pd(x0, _mm256_mul_pd(g, p0));
            x1 = _mm256_sub_pd(x1, _mm256_mul_pd(g, p1));
            x2 = _mm256_sub_pd(x2, _mm256_mul_pd(g, p2));
            x3 = _mm256_sub_pd(x3, _mm256_mul_pd(g, p3));
            g = _mm256_broadcast_sd(f + 1);
            y0 = _mm256_sub_pd(y0, _mm256_mul_pd(g, p0));
            y1 = _mm256_sub_pd(y1, _mm256_mul_pd(g, p1));
            y2 = _mm256_sub_pd(y2, _mm256_mul_pd(g, p2));
            y3 = _mm256_sub_pd(y3, _mm256_mul_pd(g, p3));
            g = _mm256_broadcast_sd(f + 2);
            x0 = _mm256_sub_pd(x0, _mm256_mul_pd(g, p0));
            x1 = _mm256_sub_pd(x1, _mm256_mul_pd(g, p1));
            x2 = _mm256_sub_pd(x2, _mm256_mul_pd(g, p2));
            x3 = _mm256_sub_pd(x3, _mm256_mul_pd(g, p3));
            g = _mm256_broadcast_sd(f + 3);
            y0 = _mm256_sub_pd(y0, _mm256_mul_pd(g, p0));
            y1 = _mm256_sub_pd(y1, _mm256_mul_pd(g, p1));
            y2 = _mm256_sub_pd(y2, _mm256_mul_pd(g, p2));
            y3 = _mm256_sub_pd(y3, _mm256_mul_pd(g, p3));
        }
    }
    const __m256d x = _mm256_add_pd(_mm256_add_pd(x0, x1), _mm256_add_pd(x2, x3));
    const __m256d y = _mm256_add_pd(_mm256_add_pd(y0, y1), _mm256_add_pd(y2, y3));
    return _mm256_cvtsd_f64(_mm256_add_pd(x, y));
}
