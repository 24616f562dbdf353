// Library-internal: every choice of the dense elimination, made in one place (DenseDispatch.cpp):
// the instruction set whose table of kernels runs, the kernel family and the block size, and the
// one way tests and fuzzers force another path. The entry points are in DenseElimination.h.
#pragma once

#include "equation_group/dense/DenseKernelConfig.h"
#include "equation_group/dense/DenseKernels.h"

#include <cstddef>

namespace quenmar::equation_group {

/// Which unit's table of kernels runs.
enum class DenseInstructionSet {
    kPortable, ///< standard C++ only; runs anywhere
    kAvx2,     ///< 256-bit vectors; only where DenseAvx2Available()
    kAvx512,   ///< kAvx2 with 512-bit register tiles; only where DenseAvx512Available()
};

/// \returns the configuration of `set`'s kernels, whether or not they run here.
const DenseKernelConfig& DenseConfigOf(DenseInstructionSet set);

/// \returns true when the AVX2 kernels are built into the library, this processor runs them and
///          QUENMAR_ISA allows them.
bool DenseAvx2Available();

/// \returns true when the AVX-512 kernels are built into the library, this processor runs them
///          (and AVX2) and QUENMAR_ISA allows them.
bool DenseAvx512Available();

/// \returns the fastest instruction set this processor runs and QUENMAR_ISA allows.
DenseInstructionSet DenseBestInstructionSet();

/// \returns `set`, or where it does not run here the nearest set below it that does (kAvx512 →
///          kAvx2 → kPortable).
DenseInstructionSet DenseRunnableSet(DenseInstructionSet set);

/// \returns the kernels of DenseRunnableSet(set).
const DenseKernels& DenseKernelsOf(DenseInstructionSet set);

/// \returns the pivots per block that serve n unknowns best with `set` (see bench/dense).
std::size_t DenseBlockFor(unsigned n, DenseInstructionSet set);

/// A kernel path: what EliminateDense() runs.
struct DenseKernelChoice {
    DenseKernelFamily family;
    DenseInstructionSet set; ///< whose kernels run (kPlain: none)
    std::size_t block;       ///< kBlocked: pivots per block, 0 for DenseBlockFor()
};

/// \returns what the solver runs for n unknowns on this processor, the block size filled in for a
///          blocked kernel.
DenseKernelChoice ChooseDenseKernel(unsigned n);

/// \returns the path that runs for `choice` and n unknowns on this processor: `choice` itself, or
///          where it cannot run here the nearest one that can (the set by DenseRunnableSet(); a
///          blocked kernel's block size filled in for 0, and one the set's configuration does not
///          hold replaced by its largest; kLanes where the set has no lanes kernel, or above
///          kDenseLanesMaximum, the plain loop). The plain loop is {kPlain, kPortable, 0}.
DenseKernelChoice DenseRunnableChoice(const DenseKernelChoice& choice, unsigned n);

/// \returns the path the solver runs now for n unknowns: ChooseDenseKernel(n), or what a
///          ScopedDenseKernelChoice asks for, as far as it runs here (DenseRunnableChoice()).
DenseKernelChoice ActiveDenseKernelChoice(unsigned n);

/// \returns the threads EliminateDense() gives `choice` for n unknowns: the solver's thread
///          count for a blocked kernel from its configuration's threads_from on, 1 otherwise.
unsigned DenseThreadsFor(const DenseKernelChoice& choice, unsigned n);

/// \brief For tests and fuzzers: while it lives, the dense solver runs `choice` for every n
///        instead of its own, or the nearest path that this processor, QUENMAR_ISA and n allow.
///
/// One at a time, and not while another thread solves.
class ScopedDenseKernelChoice {
public:
    explicit ScopedDenseKernelChoice(const DenseKernelChoice& choice);
    ~ScopedDenseKernelChoice();
    ScopedDenseKernelChoice(const ScopedDenseKernelChoice&) = delete;
    ScopedDenseKernelChoice& operator=(const ScopedDenseKernelChoice&) = delete;

private:
    const DenseKernelChoice choice_;
};

} // namespace quenmar::equation_group
