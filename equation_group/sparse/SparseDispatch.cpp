// The choice of the sparse kernels' instruction set, under the cap QUENMAR_ISA sets.
#include "equation_group/sparse/SparseDispatch.h"
#include "support/InstructionSetCap.h"

#include <atomic>
#include <cstddef>

namespace quenmar::equation_group {

namespace {

// -1: nothing forced; else the SparseInstructionSet a ScopedSparseKernelChoice asks for.
std::atomic<int> forced_set{-1};

} // namespace

// The null test matters beyond this answer: SparseKernelsOf() dereferences the table of a set that
// passed here.
bool SparseAvx2Available() {
    return SparseAvx2Kernels() != nullptr &&
           platform::UsableInstructionSet() >= platform::InstructionSet::kAvx2;
}

bool SparseAvx512Available() {
    // The AVX-512 unit leaves some kernels to the AVX2 one.
    return SparseAvx512Kernels() != nullptr && SparseAvx2Kernels() != nullptr &&
           platform::UsableInstructionSet() >= platform::InstructionSet::kAvx512;
}

SparseInstructionSet SparseBestInstructionSet() {
    return SparseRunnableSet(SparseInstructionSet::kAvx512);
}

SparseInstructionSet SparseRunnableSet(SparseInstructionSet set) {
    // The tests run from the highest set down, so one call can fall two steps: kAvx512 becomes
    // kAvx2, which the next test may lower to kPortable. In the other order, a lowered kAvx2 would
    // go back untested.
    if (set == SparseInstructionSet::kAvx512 && !SparseAvx512Available()) {
        set = SparseInstructionSet::kAvx2;
    }
    if (set == SparseInstructionSet::kAvx2 && !SparseAvx2Available()) {
        set = SparseInstructionSet::kPortable;
    }
    return set;
}

const SparseKernels& SparseKernelsOf(SparseInstructionSet set) {
    // Indexed by the enumerators' values (kPortable 0, kAvx2 1, kAvx512 2), so both orders must
    // change together. The last two pointers may be null; SparseRunnableSet() keeps the index off
    // those.
    const SparseKernels* const tables[] = {&SparsePortableKernels(), SparseAvx2Kernels(),
                                           SparseAvx512Kernels()};
    return *tables[static_cast<std::size_t>(SparseRunnableSet(set))];
}

SparseKernelChoice ActiveSparseKernelChoice() {
    // Loaded once, so that the sign test and the cast see the same value.
    const int forced = forced_set.load();
    return {forced < 0 ? SparseBestInstructionSet()
                       : SparseRunnableSet(static_cast<SparseInstructionSet>(forced))};
}

const SparseKernels& ActiveSparseKernels() {
    return SparseKernelsOf(ActiveSparseKernelChoice().set);
}

ScopedSparseKernelChoice::ScopedSparseKernelChoice(const SparseKernelChoice& choice) {
    // Stored as asked and lowered at each read. SparseElimination copies its kernel pointers when
    // constructed, so a later choice does not reach it.
    forced_set.store(static_cast<int>(choice.set));
}

ScopedSparseKernelChoice::~ScopedSparseKernelChoice() {
    forced_set.store(-1);
}

} // namespace quenmar::equation_group
