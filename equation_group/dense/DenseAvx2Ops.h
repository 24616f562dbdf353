// Library-internal: the AVX2 operations the blocked kernel runs on, for the units built for AVX2
// and for wider vectors. Include it only from such a unit: the operations are declared in an
// unnamed namespace, so that each unit keeps its own instantiations (see DenseBlockedKernel.h).
#pragma once

#include "equation_group/dense/DenseKernelConfig.h"
#include "equation_group/dense/DenseMicroKernels.h"
#include "equation_group/dense/DenseThresholds.h"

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
    // All bits set where !(|x| < bound): NaN counts as nonzero, as in the scalar test.
    static Vec NotZero(Vec x) {
        const Vec magnitude = _mm256_andnot_pd(_mm256_set1_pd(-0.0), x);
        return _mm256_cmp_pd(magnitude, _mm256_set1_pd(kDenseZeroBound), _CMP_NLT_UQ);
    }
    static Vec Select(Vec mask, Vec yes, Vec no) { return _mm256_blendv_pd(no, yes, mask); }
    static int Bits(Vec mask) { return _mm256_movemask_pd(mask); }
    static void Transpose(Vec& a, Vec& b, Vec& c, Vec& d) {
        const Vec ab_even = _mm256_unpacklo_pd(a, b); // a0 b0 a2 b2
        const Vec ab_odd = _mm256_unpackhi_pd(a, b);  // a1 b1 a3 b3
        const Vec cd_even = _mm256_unpacklo_pd(c, d);
        const Vec cd_odd = _mm256_unpackhi_pd(c, d);
        a = _mm256_permute2f128_pd(ab_even, cd_even, 0x20);
        b = _mm256_permute2f128_pd(ab_odd, cd_odd, 0x20);
        c = _mm256_permute2f128_pd(ab_even, cd_even, 0x31);
        d = _mm256_permute2f128_pd(ab_odd, cd_odd, 0x31);
    }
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
