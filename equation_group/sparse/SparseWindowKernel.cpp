// The portable window kernel and the choice between it and the AVX2 one.
#include "equation_group/sparse/SparseWindowKernel.h"
#include "support/CpuFeatures.h"

#include <atomic>

namespace quenmar::equation_group {

namespace {

// -1: nothing forced; else a SparseInstructionSet.
std::atomic<int> forced_set{-1};

SparseInstructionSet BestAvailable() {
    return SparseAvx2Available() ? SparseInstructionSet::kAvx2 : SparseInstructionSet::kPortable;
}

} // namespace

void SubtractScaledPortable(double* w, const double* const* p, const double* f, unsigned count,
                            std::size_t length) {
    // The pivots go one after the other over the whole run, so each element takes its differences
    // in the order of q, as in the AVX2 kernel: w[k] = 10 with row values 2, 3 and factors 1, 2
    // becomes 8, then 2.
    for (unsigned q = 0; q < count; ++q) {
        const double* row = p[q];
        const double factor = f[q];
        for (std::size_t k = 0; k < length; ++k) {
            w[k] = w[k] - row[k] * factor;
        }
    }
}

bool SparseAvx2Available() {
    return SparseAvx2KernelBuilt() && platform::CpuSupportsAvx2();
}

void ForceSparseInstructionSet(SparseInstructionSet set) {
    // Any set is accepted here; whether it can run is decided at each later query.
    forced_set.store(static_cast<int>(set));
}

void UnforceSparseInstructionSet() {
    forced_set.store(-1);
}

SparseInstructionSet ActiveSparseInstructionSet() {
    const int forced = forced_set.load();
    if (forced == static_cast<int>(SparseInstructionSet::kPortable)) {
        return SparseInstructionSet::kPortable;
    }
    // Reached with nothing forced and with kAvx2 forced alike, so forcing AVX2 where it is
    // unavailable still yields the portable set.
    return BestAvailable();
}

SparseWindowKernel ActiveSparseWindowKernel() {
    // The choice is made per call: a pointer fetched earlier keeps its kernel when the forced set
    // changes.
    return ActiveSparseInstructionSet() == SparseInstructionSet::kAvx2 ? &SubtractScaledAvx2
                                                                       : &SubtractScaledPortable;
}

} // namespace quenmar::equation_group
