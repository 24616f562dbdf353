// Library-internal: the insides of the fast dense kernels, which give the plain elimination's
// results, messages and progress calls, in the same order, much faster: the working storage of
// the blocked elimination and probes of each unit's arithmetic. Each unit's kernels are in its
// table (DenseKernels.h), among which the dispatch (DenseDispatch.h) chooses.
#pragma once

#include "equation_group/dense/DenseElimination.h"

#include <cstddef>

namespace quenmar::equation_group {

/// Bytes of the plan of one group of mixed rows: how many stretches of steps, then three bytes
/// for each, at most one a step of the largest block.
constexpr std::size_t kDenseMixedPlanBytes = 1 + 3 * kDenseBlockSize;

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
    unsigned char* mixed_take;   ///< (n + T) * B: the same as bytes, group by group of mixed
                                 ///< rows, for the masked register tiles
    unsigned char* mixed_plans;  ///< (n / T + 2) * kDenseMixedPlanBytes: each group of mixed
                                 ///< rows's stretches of steps, masked or not
    double* zero_row;            ///< n + 2 zeros, read in place of a row that does not exist
    unsigned threads;            ///< threads the rows outside a block may be split over, the
                                 ///< calling thread included (1: that thread alone)
};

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
