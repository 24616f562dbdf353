// The pivoting factorisation with its register tiles in 512-bit AVX-512 vectors; the panel runs
// the AVX2 operations. This unit alone is compiled for AVX-512; it is entered only after the
// processor has been found to support it.
#include "equation_group/pivoting/PivotingLuUnits.h"

#if defined(__AVX512F__)

#include "equation_group/dense/DenseAvx512Ops.h"
#include "equation_group/pivoting/PivotingLuKernel.h"

namespace quenmar::equation_group {

std::size_t FactorPivotingLuAvx512(const PivotingLuMatrix& m, DenseProgress progress,
                                   const PivotingLuScratch* scratch, std::size_t block) {
    return RunPivotingLu<Avx512Ops>(m, progress, scratch, block);
}

} // namespace quenmar::equation_group

#else

namespace quenmar::equation_group {

// Built without AVX-512: DenseAvx512Available() is then false and nothing here runs.
std::size_t FactorPivotingLuAvx512(const PivotingLuMatrix& m, DenseProgress progress,
                                   const PivotingLuScratch* scratch, std::size_t block) {
    return FactorPivotingLuAvx2(m, progress, scratch, block);
}

} // namespace quenmar::equation_group

#endif
