// What the processor gives at best for the kernels' operation, measured beside them: eight
// independent sums x = x - p * f in 256-bit registers, a multiply then a subtract, nothing loaded
// or stored. The block kernel's items per second read against this one's, in the same run, say
// how close it comes; on a virtual machine that shares its cores the figure moves from run to run.
#include "support/CpuFeatures.h"
#include "support/KeepInRegister.h"

#include <benchmark/benchmark.h>

#if defined(__AVX2__)
#include <immintrin.h>

namespace {

void MultiplySubtractPeak(benchmark::State& state) {
    if (!quenmar::platform::CpuSupportsAvx2()) {
        state.SkipWithError("this processor has no AVX2");
        return;
    }
    constexpr long kSteps = 4096;
    // Four rows and two factors: eight distinct products a step, as in the kernel's tile of two
    // rows under four pivots.
    __m256d p0 = _mm256_set1_pd(1.0 + 1e-9), p1 = _mm256_set1_pd(1.0 + 2e-9);
    __m256d p2 = _mm256_set1_pd(1.0 + 3e-9), p3 = _mm256_set1_pd(1.0 + 4e-9);
    const __m256d f = _mm256_set1_pd(1e-12), g = _mm256_set1_pd(2e-12);
    __m256d x[8];
    for (int k = 0; k < 8; ++k) {
        x[k] = _mm256_set1_pd(1.0 + k);
    }
    for (auto _ : state) {
        __m256d x0 = x[0], x1 = x[1], x2 = x[2], x3 = x[3];
        __m256d x4 = x[4], x5 = x[5], x6 = x[6], x7 = x[7];
        for (long step = 0; step < kSteps; ++step) {
            // The compiler must take the rows as new at every step, so the products stay in the
            // loop.
            QUENMAR_KEEP_IN_REGISTER(p0);
            QUENMAR_KEEP_IN_REGISTER(p1);
            QUENMAR_KEEP_IN_REGISTER(p2);
            QUENMAR_KEEP_IN_REGISTER(p3);
            x0 = _mm256_sub_pd(x0, _mm256_mul_pd(p0, f));
            x1 = _mm256_sub_pd(x1, _mm256_mul_pd(p0, g));
            x2 = _mm256_sub_pd(x2, _mm256_mul_pd(p1, f));
            x3 = _mm256_sub_pd(x3, _mm256_mul_pd(p1, g));
            x4 = _mm256_sub_pd(x4, _mm256_mul_pd(p2, f));
            x5 = _mm256_sub_pd(x5, _mm256_mul_pd(p2, g));
            x6 = _mm256_sub_pd(x6, _mm256_mul_pd(p3, f));
            x7 = _mm256_sub_pd(x7, _mm256_mul_pd(p3, g));
        }
        x[0] = x0, x[1] = x1, x[2] = x2, x[3] = x3, x[4] = x4, x[5] = x5, x[6] = x6, x[7] = x7;
        benchmark::DoNotOptimize(x);
    }
    // Eight vectors of four a step, each one product and one difference.
    state.SetItemsProcessed(state.iterations() * kSteps * 8 * 4);
}

} // namespace

BENCHMARK(MultiplySubtractPeak);

#endif
