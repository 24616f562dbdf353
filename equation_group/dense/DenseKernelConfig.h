// Library-internal: the tunables of the dense kernels, one configuration per instruction set.
// The dispatch reads them to choose a kernel and its block size, the blocked kernel to shape its
// tiles and panels; nothing else holds such a number (see docs/dense-kernels.md).
#pragma once

#include <cstddef>

namespace quenmar::equation_group {

/// The kernel families the dispatch chooses from.
enum class DenseKernelFamily {
    kPlain, ///< the plain loop (EliminateDensePlain())
    kLanes, ///< the small-system kernel, rows in the AVX2 vector lanes (EliminateDenseLanesAvx2())
    kBlocked, ///< the blocked elimination (EliminateDenseBlocked())
};

/// The most block sizes a configuration offers.
constexpr std::size_t kDenseMaxBlockSizes = 5;

/// \brief What one instruction set's kernels are built and tuned for (see bench/dense).
struct DenseKernelConfig {
    /// The kernel for systems below `blocked_from` unknowns.
    DenseKernelFamily small_kernel;
    /// The smallest n the blocked kernel takes.
    unsigned blocked_from;
    /// Rows of the register tile that takes almost all of the work: 4, or 8 where the
    /// instruction set's operations supply a tile of two groups of four.
    std::size_t tile_rows;
    /// Columns of that tile: 12 (three vectors of four) or 24 (three of eight).
    std::size_t tile_columns;
    /// Columns of the packed pivot rows one pass over the other rows reuses (a multiple of
    /// tile_columns).
    std::size_t panel;
    /// The pivots per block the kernel is built for, ascending; any other request runs as the
    /// last.
    std::size_t block_sizes[kDenseMaxBlockSizes];
    /// block_sizes[k] serves best from block_from[k] unknowns on (block_from[0] = 0); where
    /// several bounds are reached, the last wins, so a size whose bound its successor shares is
    /// built and tested but never chosen.
    unsigned block_from[kDenseMaxBlockSizes];
    std::size_t block_size_count;
    /// The smallest n for which the blocked kernel splits its work over the solver's threads
    /// (SetSolverThreadCount()): below it, waking the workers twice a block costs more than they
    /// save (bench/dense/DenseThreadsThreshold.cpp).
    unsigned threads_from;
    /// Where a masked tile of tile_rows rows exists (tile_rows 8): the most steps in a row that
    /// no row of a group of mixed rows takes, which the tile runs through, all masked, rather
    /// than store and load its sums around them.
    std::size_t masked_gap;
};

// Each below: small kernel, blocked from, tile rows, tile columns, panel, block sizes, the n from
// which each serves, how many, threads from, masked gap. Threads pay on 2 threads from about 600
// unknowns on an AVX2 core, on 4 or 8 from about 450; the other sets take the same bound until
// measured.

/// Standard C++ only: four doubles side by side, no instruction of their own. Blocks pay from
/// about 128 unknowns on.
inline constexpr DenseKernelConfig kDensePortableConfig = {
    DenseKernelFamily::kPlain, 128, 4, 12, 240, {8, 16, 32, 64}, {0, 180, 800, 1500}, 4, 600, 0};

/// 256-bit AVX2 vectors; the lanes kernel takes up to 128 unknowns.
inline constexpr DenseKernelConfig kDenseAvx2Config = {
    DenseKernelFamily::kLanes, 129, 4, 12, 240, {8, 16, 32, 64}, {0, 180, 800, 1500}, 4, 600, 0};

/// The AVX2 operations with their register tiles in 512-bit vectors: the faster the tiles, the
/// larger the blocks that pay. A masked step costs what a full one does, and gaps of 6 to 12
/// steps measured alike on a system that starts sparse (bench/dense/DenseSparseStartBench.cpp).
inline constexpr DenseKernelConfig kDenseAvx512Config = {
    DenseKernelFamily::kLanes, 129, 8,   24, 240, {8, 16, 32, 64, 128},
    {0, 0, 250, 600, 2000},    5,   600, 8};

/// Rows of a group of a register tile, in which the factors of a block are laid out: the lanes
/// of the four-double vectors every instruction set's operations work on.
constexpr std::size_t kDenseTileRows = 4;

/// The most pivots a block of any configuration holds.
constexpr std::size_t kDenseBlockSize = 128;

/// The largest n EliminateDenseLanesAvx2() takes.
constexpr unsigned kDenseLanesMaximum = kDenseAvx2Config.blocked_from - 1;

static_assert(kDenseAvx512Config.blocked_from == kDenseAvx2Config.blocked_from,
              "the AVX-512 kernels run the lanes kernel of AVX2 below their blocks");

} // namespace quenmar::equation_group
