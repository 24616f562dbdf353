// The blocked elimination with 256-bit AVX2 vectors. This unit alone is compiled for AVX2; it is
// entered only after the processor has been found to support it.
#include "equation_group/dense/DenseEliminationBlocked.h"

#if defined(__AVX2__)

#include "equation_group/dense/DenseAvx2Ops.h"
#include "equation_group/dense/DenseBlockedKernel.h"

namespace quenmar::equation_group {

bool DenseAvx2KernelBuilt() {
    return true;
}

void EliminateDenseBlockedAvx2(double* a, unsigned n, DenseProgress progress,
                               const DenseBlockedScratch& scratch, std::size_t block) {
    RunDenseBlockedKernel<Avx2Ops>(a, n, progress, scratch, block);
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

void EliminateDenseBlockedAvx2(double* a, unsigned n, DenseProgress progress,
                               const DenseBlockedScratch& scratch, std::size_t block) {
    EliminateDenseBlockedPortable(a, n, progress, scratch, block);
}

double DenseAvx2MultiplySubtract(double a, double b, double c) {
    const double product = a * b;
    return c - product;
}

} // namespace quenmar::equation_group

#endif
