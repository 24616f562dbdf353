// Library-internal: the contracts of the dense solver's kernels, which every instruction set's
// unit fulfils bit for bit (see docs/dense-kernels.md), and the table each unit exports;
// DenseDispatch.h chooses the unit.
#pragma once

#include "equation_group/dense/DenseKernelConfig.h"
#include "equation_group/dense/DenseReports.h"

#include <cstddef>

namespace quenmar::equation_group {

struct DenseBlockedScratch;

/// \brief Steps 1..n of EliminateDensePlain(), pivot block by pivot block, with `scratch` sized
///        for n and `block`, one of the block sizes of the set's configuration (any other value
///        runs as the largest): the same matrix, messages and progress calls, in the same order;
///        the messages and calls of a block are made when the block is done.
using DenseBlockedFunction = void (*)(double* a, unsigned n, DenseProgress progress,
                                      const DenseBlockedScratch& scratch, std::size_t block);

/// \brief Steps 1..n of EliminateDensePlain() for n <= kDenseLanesMaximum, the same matrix,
///        messages and progress calls, each call once `a` shows the end of the block of steps
///        that holds it.
using DenseLanesFunction = void (*)(double* a, unsigned n, DenseProgress progress);

/// One instruction set's kernels.
struct DenseKernels {
    /// What the set's kernels are built and tuned for.
    const DenseKernelConfig* config;
    DenseBlockedFunction blocked;
    /// The kernel of DenseKernelFamily::kLanes; nullptr where the set has none, and the plain
    /// loop runs in its place.
    DenseLanesFunction lanes;
};

/// The kernels in standard C++.
const DenseKernels& DensePortableKernels();

/// \returns the AVX2 kernels, or nullptr where the library was built without them (a target that
///          is not x86, or a compiler that does not take the flag).
/// \warning Run them only where DenseAvx2Available(). The function itself runs anywhere.
const DenseKernels* DenseAvx2Kernels();

/// \returns the AVX-512 kernels, or nullptr where the library was built without them.
/// \warning Run them only where DenseAvx512Available(). The function itself runs anywhere.
const DenseKernels* DenseAvx512Kernels();

} // namespace quenmar::equation_group
