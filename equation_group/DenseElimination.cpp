// The kernel the dense solver runs: the blocked one, except for systems so small that the plain
// form is faster.
#include "equation_group/DenseElimination.h"
#include "equation_group/DenseEliminationBlocked.h"

namespace quenmar::equation_group {

namespace {

// Up to this many unknowns the blocks do not pay (see bench/dense).
constexpr unsigned kSmall = kDenseLanesMaximum;

} // namespace

void EliminateDense(double* a, unsigned n, DenseProgressCallback progress) {
    if (n <= kSmall) {
        if (DenseAvx2Available()) {
            EliminateDenseLanesAvx2(a, n, progress);
        } else {
            EliminateDensePlain(a, n, progress);
        }
        return;
    }
    EliminateDenseBlocked(a, n, progress,
                          DenseAvx2Available() ? DenseInstructionSet::kAvx2
                                               : DenseInstructionSet::kPortable);
}

} // namespace quenmar::equation_group
