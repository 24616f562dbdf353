// The elimination kernels of the dense solver, each called directly, so that a harness reaches
// every one that the dispatcher can choose on this processor, at any size: the plain loop, the
// AVX2 lanes kernel of small systems, the blocked kernel of each instruction set with each block
// size, and the dispatcher itself.
#pragma once

#include "equation_group/dense/DenseElimination.h"
#include "equation_group/dense/DenseEliminationBlocked.h"

#include <cstddef>
#include <vector>

namespace densepaths {

using quenmar::equation_group::DenseInstructionSet;
using quenmar::equation_group::DenseProgressCallback;

enum class Kernel { kPlain, kLanes, kBlocked, kDispatched };

struct KernelPath {
    const char* name;
    Kernel kernel;
    DenseInstructionSet set; ///< of a blocked path
    unsigned largest;        ///< the largest n the path takes
};

/// Every path the library has, in one fixed order, whatever this processor runs: an input picks
/// a path by its place in this list, so that it means the same path on every machine that runs
/// it (an input grown on a machine with every instruction set keeps its meaning there).
inline const std::vector<KernelPath>& AllPaths() {
    static const std::vector<KernelPath> paths = [] {
        constexpr unsigned kAny = ~0u;
        return std::vector<KernelPath>{
            {"plain", Kernel::kPlain, DenseInstructionSet::kPortable, kAny},
            {"dispatched", Kernel::kDispatched, DenseInstructionSet::kPortable, kAny},
            {"blocked portable", Kernel::kBlocked, DenseInstructionSet::kPortable, kAny},
            {"lanes AVX2", Kernel::kLanes, DenseInstructionSet::kAvx2,
             quenmar::equation_group::kDenseLanesMaximum},
            {"blocked AVX2", Kernel::kBlocked, DenseInstructionSet::kAvx2, kAny},
            {"blocked AVX-512", Kernel::kBlocked, DenseInstructionSet::kAvx512, kAny},
        };
    }();
    return paths;
}

/// \returns `path` where this processor (and QUENMAR_ISA) allows it, else the nearest path that
///          it allows, as the dispatcher falls back: blocked AVX-512 to blocked AVX2 to blocked
///          portable, the lanes kernel to the plain loop. A kernel the processor lacks is never
///          called, where it would fault.
inline const KernelPath& Runnable(const KernelPath& path) {
    namespace eg = quenmar::equation_group;
    const std::vector<KernelPath>& all = AllPaths();
    if (path.set == DenseInstructionSet::kAvx512 && !eg::DenseAvx512Available()) {
        return Runnable(all[4]);
    }
    if (path.set == DenseInstructionSet::kAvx2 && !eg::DenseAvx2Available()) {
        return path.kernel == Kernel::kLanes ? all[0] : all[2];
    }
    return path;
}

/// The block sizes a blocked path of \p set takes: those of its configuration; 0 leaves the
/// choice to the kernel, as the dispatcher does, and 5 stands for any other value, which runs as
/// the largest block.
inline std::vector<std::size_t> BlockSizes(DenseInstructionSet set) {
    const quenmar::equation_group::DenseKernelConfig& config =
        quenmar::equation_group::DenseConfigOf(set);
    std::vector<std::size_t> sizes = {0};
    sizes.insert(sizes.end(), config.block_sizes, config.block_sizes + config.block_size_count);
    sizes.push_back(5);
    return sizes;
}

/// Steps 1..n of the elimination of \p a (n >= 1, n <= path.largest) through \p path.
inline void Eliminate(const KernelPath& path, std::size_t block, double* a, unsigned n,
                      DenseProgressCallback progress) {
    namespace eg = quenmar::equation_group;
    switch (path.kernel) {
    case Kernel::kPlain:
        eg::EliminateDensePlain(a, n, progress);
        break;
    case Kernel::kLanes:
        eg::EliminateDenseLanesAvx2(a, n, progress);
        break;
    case Kernel::kBlocked:
        eg::EliminateDenseBlocked(a, n, progress, path.set, block);
        break;
    case Kernel::kDispatched:
        eg::EliminateDense(a, n, progress);
        break;
    }
}

} // namespace densepaths
