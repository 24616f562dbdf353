// The blocked elimination with 256-bit AVX2 vectors. This unit alone is compiled for AVX2; it is
// entered only after the processor has been found to support it.
#include "equation_group/DenseEliminationBlocked.h"

#if defined(__AVX2__)

#include "equation_group/DenseBlockedKernel.h"

#include <immintrin.h>

namespace quenmar::equation_group {

namespace {

// Multiply and subtract stay two instructions, each rounded: the unit is built without FMA and
// without floating-point contraction, which a test of this unit checks.
struct Avx2Ops {
    using Vec = __m256d;

    static Vec Load(const double* p) { return _mm256_loadu_pd(p); }
    static void Store(double* p, Vec v) { _mm256_storeu_pd(p, v); }
    static Vec Broadcast(const double* p) { return _mm256_broadcast_sd(p); }
    static Vec Mul(Vec a, Vec b) { return _mm256_mul_pd(a, b); }
    static Vec Sub(Vec a, Vec b) { return _mm256_sub_pd(a, b); }
    static Vec Div(Vec a, Vec b) { return _mm256_div_pd(a, b); }
    // All bits set where !(|x| < 1e-16): NaN counts as nonzero, as in the scalar test.
    static Vec NotZero(Vec x) {
        const Vec magnitude = _mm256_andnot_pd(_mm256_set1_pd(-0.0), x);
        return _mm256_cmp_pd(magnitude, _mm256_set1_pd(1e-16), _CMP_NLT_UQ);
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
};

} // namespace

bool DenseAvx2KernelBuilt() {
    return true;
}

void EliminateDenseBlockedAvx2(double* a, unsigned n, DenseProgressCallback progress,
                               const DenseBlockedScratch& scratch, std::size_t block) {
    switch (block) {
    case 8:
        DenseBlockedKernel<Avx2Ops, 8>(a, n, progress, scratch).Run();
        break;
    case 16:
        DenseBlockedKernel<Avx2Ops, 16>(a, n, progress, scratch).Run();
        break;
    case 32:
        DenseBlockedKernel<Avx2Ops, 32>(a, n, progress, scratch).Run();
        break;
    default:
        DenseBlockedKernel<Avx2Ops, kDenseBlockSize>(a, n, progress, scratch).Run();
        break;
    }
}

double DenseAvx2MultiplySubtract(double a, double b, double c) {
    const __m256d result = Avx2Ops::Sub(
        Avx2Ops::Broadcast(&c), Avx2Ops::Mul(Avx2Ops::Broadcast(&a), Avx2Ops::Broadcast(&b)));
    return _mm256_cvtsd_f64(result);
}

} // namespace quenmar::equation_group

#else

namespace quenmar::equation_group {

// Built without AVX2 (another processor family, or a compiler the build does not give the flag):
// DenseAvx2Available() is then false and nothing here runs.
bool DenseAvx2KernelBuilt() {
    return false;
}

void EliminateDenseBlockedAvx2(double* a, unsigned n, DenseProgressCallback progress,
                               const DenseBlockedScratch& scratch, std::size_t block) {
    EliminateDenseBlockedPortable(a, n, progress, scratch, block);
}

double DenseAvx2MultiplySubtract(double a, double b, double c) {
    const double product = a * b;
    return c - product;
}

} // namespace quenmar::equation_group

#endif
