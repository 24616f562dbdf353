// Library-internal: the AVX2 operations the blocked kernel runs on, for the units built for AVX2
// and for wider vectors, over the shared vector helpers of support/Avx2Vectors.h. Include it only
// from such a unit: the operations are declared in an unnamed namespace, so that each unit keeps
// its own instantiations (see DenseBlockedKernel.h).
#pragma once

#include "equation_group/dense/DenseKernelConfig.h"
#include "equation_group/dense/DenseMicroKernels.h"
#include "equation_group/dense/DenseThresholds.h"
#include "support/Avx2Vectors.h"

#include <cstddef>
#include <immintrin.h>

namespace quenmar::equation_group {

namespace {

// Multiply and subtract stay two instructions, each rounded: the unit is built without FMA and
// without floating-point contraction, which a test of this unit checks.
struct Avx2Ops {
    using Vec = __m256d;
    static constexpr const DenseKernelConfig& kConfig = kDenseAvx2Config;

    static Vec Load(const double* p) { return _mm256_loadu_pd(p); }
    static void Store(double* p, Vec v) { _mm256_storeu_pd(p, v); }
    static Vec Broadcast(const double* p) { return _mm256_broadcast_sd(p); }
    static Vec Mul(Vec a, Vec b) { return _mm256_mul_pd(a, b); }
    static Vec Sub(Vec a, Vec b) { return _mm256_sub_pd(a, b); }
    static Vec Div(Vec a, Vec b) { return _mm256_div_pd(a, b); }
    static Vec NotZero(Vec x) { return platform::NotZero(x, kDenseZeroBound); }
    static Vec Select(Vec mask, Vec yes, Vec no) { return _mm256_blendv_pd(no, yes, mask); }
    static int Bits(Vec mask) { return _mm256_movemask_pd(mask); }
    static void Transpose(Vec& a, Vec& b, Vec& c, Vec& d) { platform::Transpose(a, b, c, d); }
    static void Prefetch(const double* p) {
        _mm_prefetch(reinterpret_cast<const char*>(p), _MM_HINT_T0);
    }

    // The micro-kernels, written over the operations above.
    template <int R>
    static void FullTile(double* const* destination, std::size_t cs, const double* packed,
                         const double* low, const double* high, std::size_t nb) {
        DenseFourLaneMicroKernels<Avx2Ops>::FullTile<R>(destination, cs, packed, low, high, nb);
    }
    static std::size_t FullSteps(Vec* x0, Vec* x1, const DenseStepRun& run, std::size_t t,
                                 std::size_t end) {
        return DenseFourLaneMicroKernels<Avx2Ops>::FullSteps(x0, x1, run, t, end);
    }
};

} // namespace

} // namespace quenmar::equation_group
