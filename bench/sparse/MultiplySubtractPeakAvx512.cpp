// The multiply-subtract peak of MultiplySubtractPeak.cpp with 512-bit registers: sixteen
// independent sums x = x - p * f, a multiply then a subtract, nothing loaded or stored.
#include "support/CpuFeatures.h"
#include "support/KeepInRegister.h"

#include <benchmark/benchmark.h>

#if defined(__AVX512F__)
#include <immintrin.h>

namespace {

void MultiplySubtractPeakAvx512(benchmark::State& state) {
    if (!quenmar::platform::CpuSupportsAvx512()) {
        state.SkipWithError("this processor has no AVX-512");
        return;
    }
    constexpr long kSteps = 4096;
    constexpr int kSums = 16;
    // Eight pivot values and two factors: sixteen distinct products a step, as in the column
    // form's four tiles side by side.
    __m512d p0 = _mm512_set1_pd(1.0 + 1e-9), p1 = _mm512_set1_pd(1.0 + 2e-9);
    __m512d p2 = _mm512_set1_pd(1.0 + 3e-9), p3 = _mm512_set1_pd(1.0 + 4e-9);
    __m512d p4 = _mm512_set1_pd(1.0 + 5e-9), p5 = _mm512_set1_pd(1.0 + 6e-9);
    __m512d p6 = _mm512_set1_pd(1.0 + 7e-9), p7 = _mm512_set1_pd(1.0 + 8e-9);
    const __m512d f = _mm512_set1_pd(1e-12), g = _mm512_set1_pd(2e-12);
    __m512d x[kSums];
    for (int k = 0; k < kSums; ++k) {
        x[k] = _mm512_set1_pd(1.0 + k);
    }
    for (auto _ : state) {
        __m512d x0 = x[0], x1 = x[1], x2 = x[2], x3 = x[3], x4 = x[4], x5 = x[5];
        __m512d x6 = x[6], x7 = x[7], x8 = x[8], x9 = x[9], x10 = x[10], x11 = x[11];
        __m512d x12 = x[12], x13 = x[13], x14 = x[14], x15 = x[15];
        for (long step = 0; step < kSteps; ++step) {
            // The compiler must take the pivot values as new at every step, so the products stay
            // in the loop.
            QUENMAR_KEEP_IN_REGISTER(p0);
            QUENMAR_KEEP_IN_REGISTER(p1);
            QUENMAR_KEEP_IN_REGISTER(p2);
            QUENMAR_KEEP_IN_REGISTER(p3);
            QUENMAR_KEEP_IN_REGISTER(p4);
            QUENMAR_KEEP_IN_REGISTER(p5);
            QUENMAR_KEEP_IN_REGISTER(p6);
            QUENMAR_KEEP_IN_REGISTER(p7);
            x0 = _mm512_sub_pd(x0, _mm512_mul_pd(p0, f));
            x1 = _mm512_sub_pd(x1, _mm512_mul_pd(p0, g));
            x2 = _mm512_sub_pd(x2, _mm512_mul_pd(p1, f));
            x3 = _mm512_sub_pd(x3, _mm512_mul_pd(p1, g));
            x4 = _mm512_sub_pd(x4, _mm512_mul_pd(p2, f));
            x5 = _mm512_sub_pd(x5, _mm512_mul_pd(p2, g));
            x6 = _mm512_sub_pd(x6, _mm512_mul_pd(p3, f));
            x7 = _mm512_sub_pd(x7, _mm512_mul_pd(p3, g));
            x8 = _mm512_sub_pd(x8, _mm512_mul_pd(p4, f));
            x9 = _mm512_sub_pd(x9, _mm512_mul_pd(p4, g));
            x10 = _mm512_sub_pd(x10, _mm512_mul_pd(p5, f));
            x11 = _mm512_sub_pd(x11, _mm512_mul_pd(p5, g));
            x12 = _mm512_sub_pd(x12, _mm512_mul_pd(p6, f));
            x13 = _mm512_sub_pd(x13, _mm512_mul_pd(p6, g));
            x14 = _mm512_sub_pd(x14, _mm512_mul_pd(p7, f));
            x15 = _mm512_sub_pd(x15, _mm512_mul_pd(p7, g));
        }
        x[0] = x0, x[1] = x1, x[2] = x2, x[3] = x3, x[4] = x4, x[5] = x5, x[6] = x6, x[7] = x7;
        x[8] = x8, x[9] = x9, x[10] = x10, x[11] = x11, x[12] = x12, x[13] = x13, x[14] = x14;
        x[15] = x15;
        benchmark::DoNotOptimize(x);
    }
    // Sixteen vectors of eight a step, each one product and one difference.
    state.SetItemsProcessed(state.iterations() * kSteps * kSums * 8);
}

} // namespace

BENCHMARK(MultiplySubtractPeakAvx512);

#endif
