// Library-internal: the blocked elimination of the dense solver, which gives the plain
// elimination's results, messages and progress calls, in the same order, much faster.
#pragma once

#include "equation_group/dense/DenseElimination.h"

#include <cstddef>

namespace quenmar::equation_group {

/// The most pivots a block holds; the kernels are built for blocks of 8, 16, 32 and 64 pivots,
/// the AVX-512 kernel for 128 as well. The saved pivot rows of a block are reused by every other
/// row: larger blocks pass over the matrix fewer times, smaller ones spend less on each block's
/// own rows.
constexpr std::size_t kDenseBlockSize = 128;

/// Rows of a register tile.
constexpr std::size_t kDenseTileRows = 4;

/// Which code runs the blocked elimination.
enum class DenseInstructionSet {
    kPortable, ///< standard C++ only; runs anywhere
    kAvx2,     ///< 256-bit vectors; only where DenseAvx2Available()
    kAvx512,   ///< kAvx2 with 512-bit register tiles; only where DenseAvx512Available()
};

/// \returns the pivots per block that serve n unknowns best with `set` (see bench/dense): the
///          faster the register tiles, the larger the blocks that pay.
std::size_t DenseBlockFor(unsigned n, DenseInstructionSet set);

/// \returns true when the AVX2 kernel is built into the library and this processor runs it.
bool DenseAvx2Available();

/// \returns true when the AVX-512 kernel is built into the library and this processor runs it
///          (and AVX2).
bool DenseAvx512Available();

/// \brief The elimination of EliminateDensePlain(), computed pivot block by pivot block.
///
/// Every element of `a` receives the same operations in the same order as in the plain form, so
/// the matrix, the zero-pivot messages and the progress calls come out identical; the messages
/// and calls of a block are made when the block is done, in the plain order.
/// \param set the code to run; kAvx512 falls back to kAvx2 where DenseAvx512Available() is false,
///            kAvx2 to kPortable where DenseAvx2Available() is.
/// \param block pivots per block, 8, 16, 32, 64 or (AVX-512 only) 128; 0 for DenseBlockFor(n, set)
///              of the set that runs; any other value runs as the largest the set holds.
/// \param threads threads the rows outside each block are split over, the calling thread
///                included; messages and progress calls come from the calling thread alone.
/// \note Needs working storage of about 4 * block * n doubles; where that cannot be had, it runs
///       the plain form instead.
void EliminateDenseBlocked(double* a, unsigned n, DenseProgressCallback progress,
                           DenseInstructionSet set, std::size_t block = 0, unsigned threads = 1);

/// \brief The working storage of one blocked elimination (owned by its caller).
///
/// B stands for the pivots per block it is made for.
struct DenseBlockedScratch {
    double* pivots;              ///< B: the pivot each step of the block used
    double* zero_pivots;         ///< B: the value a replaced pivot had
    unsigned char* replaced;     ///< B: whether the step replaced its pivot
    double* pivot_heads;         ///< B * (B + 1): column 0 and the block's columns of each
                                 ///< pivot row, as they stood at the row's own step
    double* block_factors;       ///< B * B: factors of the pivot rows at the block's steps,
                                 ///< tile by tile (T rows), step after step, row after row
    unsigned char* block_active; ///< B * B / T: bit q set where the pivot row q of a tile is
                                 ///< updated at that step
    double* pivot_tails;         ///< B * n: the pivot rows' other columns, packed
    unsigned* full_rows;         ///< n: rows updated at every step of the block
    unsigned* mixed_rows;        ///< n: rows updated at some steps of the block only
    double* full_factors;        ///< (n + T) * B, T = kDenseTileRows: the factors of full_rows,
                                 ///< tile by tile, step after step, row after row
    double* mixed_factors;       ///< (n + T) * B: the same for mixed_rows
    double* mixed_masks;         ///< (n + T) * B: whether each of mixed_rows is updated
    double* zero_row;            ///< n + 2 zeros, read in place of a row that does not exist
    unsigned threads;            ///< threads the rows outside a block may be split over, the
                                 ///< calling thread included (1: that thread alone)
};

/// The blocked elimination in standard C++; `scratch` sized for n and the block, 8, 16, 32 or 64.
void EliminateDenseBlockedPortable(double* a, unsigned n, DenseProgressCallback progress,
                                   const DenseBlockedScratch& scratch, std::size_t block);

/// \returns whether the library was built with its AVX2 kernel (an x86 target whose compiler
///          takes the flag).
bool DenseAvx2KernelBuilt();

/// The blocked elimination with AVX2; `scratch` sized for n and the block, 8, 16, 32 or 64.
/// \warning Only where DenseAvx2Available().
void EliminateDenseBlockedAvx2(double* a, unsigned n, DenseProgressCallback progress,
                               const DenseBlockedScratch& scratch, std::size_t block);

/// \returns whether the library was built with its AVX-512 kernel.
bool DenseAvx512KernelBuilt();

/// The blocked elimination with AVX-512 register tiles; `scratch` sized for n and the block.
/// \warning Only where DenseAvx512Available().
void EliminateDenseBlockedAvx512(double* a, unsigned n, DenseProgressCallback progress,
                                 const DenseBlockedScratch& scratch, std::size_t block);

/// The largest n EliminateDenseLanesAvx2() takes.
constexpr unsigned kDenseLanesMaximum = 128;

/// \brief The plain elimination for small systems with AVX2, the rows in the vector lanes: the
///        same results, messages and progress calls, made when the plain form makes them.
/// \note Above 32 unknowns it works on a turned copy of the matrix on the heap (about 140 KB at
///       most); where that cannot be had, it runs the plain form instead.
/// \warning Only where DenseAvx2Available(), and for n <= kDenseLanesMaximum.
void EliminateDenseLanesAvx2(double* a, unsigned n, DenseProgressCallback progress);

/// \brief c - a * b computed by the AVX2 blocked kernel's own vector operations.
///
/// Lets a test prove that the kernel's unit multiplies and subtracts with two roundings.
/// \warning Only where DenseAvx2Available().
double DenseAvx2MultiplySubtract(double a, double b, double c);

/// c - a * b computed with the AVX-512 kernel's 512-bit operations, for the same test.
/// \warning Only where DenseAvx512Available().
double DenseAvx512MultiplySubtract(double a, double b, double c);

/// c - a * b computed by EliminateDenseLanesAvx2()'s own update, for the same test.
/// \warning Only where DenseAvx2Available().
double DenseLanesMultiplySubtract(double a, double b, double c);

} // namespace quenmar::equation_group
