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

/// The paths this processor runs; a kernel it lacks (AVX-512 here and there, AVX2 on older
/// processors and outside x86) is left out rather than run where it would fault.
inline const std::vector<KernelPath>& AvailablePaths() {
    static const std::vector<KernelPath> paths = [] {
        namespace eg = quenmar::equation_group;
        constexpr unsigned kAny = ~0u;
        std::vector<KernelPath> found = {
            {"plain", Kernel::kPlain, DenseInstructionSet::kPortable, kAny},
            {"dispatched", Kernel::kDispatched, DenseInstructionSet::kPortable, kAny},
            {"blocked portable", Kernel::kBlocked, DenseInstructionSet::kPortable, kAny},
        };
        if (eg::DenseAvx2Available()) {
            found.push_back(
                {"lanes AVX2", Kernel::kLanes, DenseInstructionSet::kAvx2, eg::kDenseLanesMaximum});
            found.push_back({"blocked AVX2", Kernel::kBlocked, DenseInstructionSet::kAvx2, kAny});
        }
        if (eg::DenseAvx512Available()) {
            found.push_back(
                {"blocked AVX-512", Kernel::kBlocked, DenseInstructionSet::kAvx512, kAny});
        }
        return found;
    }();
    return paths;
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
