// The dense kernels with 256-bit AVX2 vectors: the blocked elimination here, the lanes kernel in
// DenseEliminationLanesAvx2.cpp. This unit alone is compiled for AVX2 with the blocked kernel; it
// is entered only after the processor has been found to support it.
#include "equation_group/dense/DenseEliminationBlocked.h"
#include "equation_group/dense/DenseKernels.h"

#if defined(__AVX2__)

#include "equation_group/dense/DenseAvx2Ops.h"
#include "equation_group/dense/DenseBlockedKernel.h"
#include "equation_group/dense/DenseElimination.h"

namespace quenmar::equation_group {

namespace {

void EliminateBlockedAvx2(double* a, unsigned n, DenseProgress progress,
                          const DenseBlockedScratch& scratch, std::size_t block) {
    RunDenseBlockedKernel<Avx2Ops>(a, n, progress, scratch, block);
}

} // namespace

const DenseKernels* DenseAvx2Kernels() {
    static constexpr DenseKernels kKernels = {&kDenseAvx2Config, &EliminateBlockedAvx2,
                                              &EliminateDenseLanesAvx2};
    return &kKernels;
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
const DenseKernels* DenseAvx2Kernels() {
    return nullptr;
}

double DenseAvx2MultiplySubtract(double a, double b, double c) {
    const double product = a * b;
    return c - product;
}

} // namespace quenmar::equation_group

#endif
