// The dense kernels with their register tiles in 512-bit AVX-512 vectors; the rest of the blocked
// kernel runs the AVX2 operations, and small systems the AVX2 lanes kernel. This unit alone is
// compiled for AVX-512; it is entered only after the processor has been found to support it.
#include "equation_group/dense/DenseEliminationBlocked.h"
#include "equation_group/dense/DenseKernels.h"

#if defined(__AVX512F__)

#include "equation_group/dense/DenseAvx512Ops.h"
#include "equation_group/dense/DenseBlockedKernel.h"
#include "equation_group/dense/DenseElimination.h"

namespace quenmar::equation_group {

namespace {

void EliminateBlockedAvx512(double* a, unsigned n, DenseProgress progress,
                            const DenseBlockedScratch& scratch, std::size_t block) {
    RunDenseBlockedKernel<Avx512Ops>(a, n, progress, scratch, block);
}

} // namespace

const DenseKernels* DenseAvx512Kernels() {
    static constexpr DenseKernels kKernels = {&kDenseAvx512Config, &EliminateBlockedAvx512,
                                              &EliminateDenseLanesAvx2};
    return &kKernels;
}

double DenseAvx512MultiplySubtract(double a, double b, double c) {
    const __m512d result =
        _mm512_sub_pd(_mm512_set1_pd(c), _mm512_mul_pd(_mm512_set1_pd(a), _mm512_set1_pd(b)));
    return _mm512_cvtsd_f64(result);
}

} // namespace quenmar::equation_group

#else

namespace quenmar::equation_group {

// Built without AVX-512: DenseAvx512Available() is then false and nothing here runs.
const DenseKernels* DenseAvx512Kernels() {
    return nullptr;
}

double DenseAvx512MultiplySubtract(double a, double b, double c) {
    return DenseAvx2MultiplySubtract(a, b, c);
}

} // namespace quenmar::equation_group

#endif
