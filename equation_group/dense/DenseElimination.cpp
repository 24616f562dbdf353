// The kernel the dense solver runs: the fastest one this processor has for the system's size
// (see bench/dense); every one gives the plain form's results, messages and progress calls.
#include "equation_group/dense/DenseElimination.h"
#include "equation_group/dense/DenseEliminationBlocked.h"
#include "support/SolverThreads.h"

namespace quenmar::equation_group {

namespace {

// Without AVX2, blocks pay from about this many unknowns on.
constexpr unsigned kPortableBlockedFrom = 128;

// Below this many unknowns waking the threads at every block costs more than they save, on 2
// threads up to about 600 unknowns, on 4 or 8 up to about 450 (bench/dense/DenseThreadsThreshold).
constexpr unsigned kThreadsFrom = 600;

unsigned ThreadsFor(unsigned n) {
    return n >= kThreadsFrom ? platform::SolverThreadCount() : 1;
}

} // namespace

void EliminateDense(double* a, unsigned n, DenseProgressCallback progress) {
    if (DenseAvx2Available()) {
        if (n <= kDenseLanesMaximum) {
            EliminateDenseLanesAvx2(a, n, progress);
        } else {
            // kAvx512 runs kAvx2 where the processor has no AVX-512.
            EliminateDenseBlocked(a, n, progress, DenseInstructionSet::kAvx512, 0, ThreadsFor(n));
        }
        return;
    }
    if (n < kPortableBlockedFrom) {
        EliminateDensePlain(a, n, progress);
    } else {
        EliminateDenseBlocked(a, n, progress, DenseInstructionSet::kPortable, 0, ThreadsFor(n));
    }
}

} // namespace quenmar::equation_group
