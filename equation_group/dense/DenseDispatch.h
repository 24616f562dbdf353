// Library-internal: every choice of the dense elimination, made in one place (DenseDispatch.cpp):
// the instruction set, the kernel family and the block size. Tests and fuzzers reach each kernel
// path through the same entry points.
#pragma once

#include "equation_group/dense/DenseElimination.h"
#include "equation_group/dense/DenseKernelConfig.h"

#include <cstddef>

namespace quenmar::equation_group {

/// Which operations run the blocked elimination.
enum class DenseInstructionSet {
    kPortable, ///< standard C++ only; runs anywhere
    kAvx2,     ///< 256-bit vectors; only where DenseAvx2Available()
    kAvx512,   ///< kAvx2 with 512-bit register tiles; only where DenseAvx512Available()
};

/// \returns the configuration of `set`'s kernels.
const DenseKernelConfig& DenseConfigOf(DenseInstructionSet set);

/// \returns true when the AVX2 kernels are built into the library, this processor runs them and
///          QUENMAR_ISA allows them.
bool DenseAvx2Available();

/// \returns true when the AVX-512 kernel is built into the library, this processor runs it (and
///          AVX2) and QUENMAR_ISA allows it.
bool DenseAvx512Available();

/// \returns the fastest instruction set this processor runs and QUENMAR_ISA allows.
DenseInstructionSet DenseBestInstructionSet();

/// \returns the pivots per block that serve n unknowns best with `set` (see bench/dense).
std::size_t DenseBlockFor(unsigned n, DenseInstructionSet set);

/// A kernel path: what EliminateDense() runs.
struct DenseKernelChoice {
    DenseKernelFamily family;
    DenseInstructionSet set; ///< kBlocked: the operations; ignored otherwise
    std::size_t block;       ///< kBlocked: pivots per block, 0 for DenseBlockFor()
};

/// \returns what EliminateDense() runs for n unknowns on this processor, the block size filled
///          in for a blocked kernel.
DenseKernelChoice ChooseDenseKernel(unsigned n);

/// \brief Runs the kernel path `choice`; every path gives the same matrix, messages and calls.
///
/// A path this processor or this n cannot take runs the nearest one that it can: kAvx512 runs
/// kAvx2, kAvx2 the portable operations, kLanes without AVX2 or above kDenseLanesMaximum the
/// plain loop.
/// \param threads for a blocked kernel: the threads it splits each block's work over, the
///                calling thread included; messages and progress reports come from the calling
///                thread alone.
void EliminateDenseWith(const DenseKernelChoice& choice, double* a, unsigned n,
                        DenseProgress progress, unsigned threads = 1);

/// \returns the threads EliminateDense() gives `choice` for n unknowns: the solver's thread
///          count for a blocked kernel from its configuration's threads_from on, 1 otherwise.
unsigned DenseThreadsFor(const DenseKernelChoice& choice, unsigned n);

/// \brief For tests and fuzzers: while it lives, EliminateDense() (and so the solver class) runs
///        `choice` for every n instead of its own.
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

/// \brief The elimination of EliminateDensePlain(), computed pivot block by pivot block.
///
/// Every element of `a` receives the same operations in the same order as in the plain form, so
/// the matrix, the zero-pivot messages and the progress calls come out identical; the messages
/// and calls of a block are made when the block is done, in the plain order.
/// \param set the operations to run; kAvx512 falls back to kAvx2 where DenseAvx512Available() is
///            false, kAvx2 to kPortable where DenseAvx2Available() is.
/// \param block pivots per block, one of the block sizes of the configuration of the set that
///              runs; 0 for DenseBlockFor(n, set); any other value runs as the largest the set
///              holds.
/// \param threads threads the rows and columns outside each block are split over, the calling
///                thread included; messages and progress reports come from the calling thread
///                alone.
/// \note Needs working storage of about 4 * block * n doubles; where that cannot be had, it runs
///       the plain form instead.
void EliminateDenseBlocked(double* a, unsigned n, DenseProgress progress, DenseInstructionSet set,
                           std::size_t block = 0, unsigned threads = 1);

/// \brief The plain elimination for small systems with AVX2, the rows in the vector lanes: the
///        same results, messages and progress calls in the same order.
///
/// It takes the steps in blocks of four (all of them, up to 8 unknowns) and makes a block's
/// messages and calls when the block is done, each call once `a` shows the block's end.
/// \note Above 32 unknowns it works on a transposed copy of the matrix on the heap (about 140 KB
///       at most); where that cannot be had, it runs the plain form instead.
/// \warning Only where DenseAvx2Available(), and for n <= kDenseLanesMaximum.
void EliminateDenseLanesAvx2(double* a, unsigned n, DenseProgress progress);

} // namespace quenmar::equation_group
