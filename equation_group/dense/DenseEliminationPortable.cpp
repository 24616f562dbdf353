// The blocked elimination in standard C++, for processors without a kernel of their own.
#include "equation_group/dense/DenseBlockedKernel.h"
#include "equation_group/dense/DenseEliminationBlocked.h"
#include "equation_group/dense/DensePortableOps.h"

namespace quenmar::equation_group {

void EliminateDenseBlockedPortable(double* a, unsigned n, DenseProgress progress,
                                   const DenseBlockedScratch& scratch, std::size_t block) {
    RunDenseBlockedKernel<PortableOps>(a, n, progress, scratch, block);
}

} // namespace quenmar::equation_group
