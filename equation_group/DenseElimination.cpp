// The kernel the dense solver runs: the blocked one, except for systems so small that the plain
// form is faster.
#include "equation_group/DenseElimination.h"
#include "equation_group/DenseEliminationBlocked.h"

namespace quenmar::equation_group {

namespace {

// Below this many unknowns the plain form wins (see bench/dense).
constexpr unsigned kBlockedFrom = 48;

} // namespace

void EliminateDense(double* a, unsigned n, DenseProgressCallback progress) {
    if (n < kBlockedFrom) {
        EliminateDensePlain(a, n, progress);
        return;
    }
    EliminateDenseBlocked(a, n, progress,
                          DenseAvx2Available() ? DenseInstructionSet::kAvx2
                                               : DenseInstructionSet::kPortable);
}

} // namespace quenmar::equation_group
