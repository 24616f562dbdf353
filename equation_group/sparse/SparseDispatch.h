// Library-internal: which instruction set's kernels the sparse solver runs, chosen in one place
// (SparseDispatch.cpp), and the one way tests and fuzzers force another.
#pragma once

#include "equation_group/sparse/SparseKernels.h"

namespace quenmar::equation_group {

/// Which unit runs the sparse kernels.
enum class SparseInstructionSet {
    kPortable, ///< standard C++ only; runs anywhere
    kAvx2,     ///< 256-bit vectors; only where SparseAvx2Available()
    kAvx512, ///< 512-bit vectors where they pay, AVX2 elsewhere; only where SparseAvx512Available()
};

/// \returns true when the AVX2 kernels are built in, this processor runs them and QUENMAR_ISA
///          allows them.
bool SparseAvx2Available();

/// \returns true when the AVX-512 kernels are built in, this processor runs them (and AVX2) and
///          QUENMAR_ISA allows them.
bool SparseAvx512Available();

/// \returns the fastest set this processor runs and QUENMAR_ISA allows.
SparseInstructionSet SparseBestInstructionSet();

/// \returns `set`, or where it does not run here the nearest set below it that does (kAvx512 →
///          kAvx2 → kPortable).
SparseInstructionSet SparseRunnableSet(SparseInstructionSet set);

/// \returns the kernels of SparseRunnableSet(set).
const SparseKernels& SparseKernelsOf(SparseInstructionSet set);

/// A kernel path: the set whose kernels the sparse solver runs.
struct SparseKernelChoice {
    SparseInstructionSet set;
};

/// \returns the path the solver runs now: SparseBestInstructionSet(), or what a
///          ScopedSparseKernelChoice asks for, as far as it runs here.
SparseKernelChoice ActiveSparseKernelChoice();

/// \returns the kernels of ActiveSparseKernelChoice().
const SparseKernels& ActiveSparseKernels();

/// \brief For tests and fuzzers: while it lives, the sparse solver runs `choice`, or the nearest
///        set below it that this processor runs and QUENMAR_ISA allows.
///
/// One at a time, and not while another thread solves.
class ScopedSparseKernelChoice {
public:
    explicit ScopedSparseKernelChoice(const SparseKernelChoice& choice);
    ~ScopedSparseKernelChoice();
    ScopedSparseKernelChoice(const ScopedSparseKernelChoice&) = delete;
    ScopedSparseKernelChoice& operator=(const ScopedSparseKernelChoice&) = delete;
};

} // namespace quenmar::equation_group
