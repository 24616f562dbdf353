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
};

} // namespace

bool DenseAvx2KernelBuilt() {
    return true;
}

void EliminateDenseBlockedAvx2(double* a, unsigned n, DenseProgressCallback progress,
                               const DenseBlockedScratch& scratch) {
    DenseBlockedKernel<Avx2Ops>(a, n, progress, scratch).Run();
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
                               const DenseBlockedScratch& scratch) {
    EliminateDenseBlockedPortable(a, n, progress, scratch);
}

double DenseAvx2MultiplySubtract(double a, double b, double c) {
    const double product = a * b;
    return c - product;
}

} // namespace quenmar::equation_group

#endif
