// The pivoting factorisation with 256-bit AVX2 vectors. This unit alone is compiled for AVX2; it
// is entered only after the processor has been found to support it.
#include "equation_group/pivoting/PivotingLuUnits.h"

#if defined(__AVX2__)

#include "equation_group/dense/DenseAvx2Ops.h"
#include "equation_group/pivoting/PivotingLuKernel.h"

namespace quenmar::equation_group {

std::size_t FactorPivotingLuAvx2(const PivotingLuMatrix& m, DenseProgress progress,
                                 const PivotingLuScratch* scratch, std::size_t block) {
    return RunPivotingLu<Avx2Ops>(m, progress, scratch, block);
}

} // namespace quenmar::equation_group

#else

namespace quenmar::equation_group {

// Built without AVX2: DenseAvx2Available() is then false and nothing here runs.
std::size_t FactorPivotingLuAvx2(const PivotingLuMatrix& m, DenseProgress progress,
                                 const PivotingLuScratch* scratch, std::size_t block) {
    return FactorPivotingLuPortable(m, progress, scratch, block);
}

} // namespace quenmar::equation_group

#endif
