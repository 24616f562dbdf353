// The pivoting factorisation in standard C++, for processors without a unit of their own.
#include "equation_group/dense/DensePortableOps.h"
#include "equation_group/pivoting/PivotingLuKernel.h"
#include "equation_group/pivoting/PivotingLuUnits.h"

namespace quenmar::equation_group {

std::size_t FactorPivotingLuPortable(const PivotingLuMatrix& m, DenseProgress progress,
                                     const PivotingLuScratch* scratch, std::size_t block) {
    return RunPivotingLu<PortableOps>(m, progress, scratch, block);
}

} // namespace quenmar::equation_group
