// The dense kernels in standard C++, for processors without a unit of their own.
#include "equation_group/dense/DenseBlockedKernel.h"
#include "equation_group/dense/DenseEliminationBlocked.h"
#include "equation_group/dense/DenseKernels.h"
#include "equation_group/dense/DensePortableOps.h"

namespace quenmar::equation_group {

namespace {

void EliminateBlockedPortable(double* a, unsigned n, DenseProgress progress,
                              const DenseBlockedScratch& scratch, std::size_t block) {
    RunDenseBlockedKernel<PortableOps>(a, n, progress, scratch, block);
}

} // namespace

const DenseKernels& DensePortableKernels() {
    // No lanes kernel: below its blocks the portable configuration runs the plain loop.
    static constexpr DenseKernels kKernels = {&kDensePortableConfig, &EliminateBlockedPortable,
                                              nullptr};
    return kKernels;
}

} // namespace quenmar::equation_group
