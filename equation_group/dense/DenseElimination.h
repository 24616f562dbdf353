// Library-internal: the entry points of the dense elimination: the one the solver calls, the plain
// loop every kernel is measured against, and those through which tests, fuzzers and benchmarks
// reach each kernel path. DenseDispatch.h makes the choices.
#pragma once

#include "equation_group/dense/DenseDispatch.h"
#include "equation_group/dense/DenseReports.h"

#include <cstddef>

namespace quenmar::equation_group {

/// Steps 1..n of the elimination on the (n+1) x (n+2) row-major matrix `a` (n >= 1): a zero
/// pivot (by CalcEquation::DoubleIsZero) writes the pivot message and becomes
/// kDensePivotReplacement, rows whose pivot-column element is zero are skipped whole, and
/// `progress` reports (i, n) after each step i. Does not fill the solution column.
void EliminateDensePlain(double* a, unsigned n, DenseProgress progress);

/// The elimination the solver uses: the path of ActiveDenseKernelChoice(n) on its threads (see
/// DenseDispatch.h), all of which give the same results, messages and calls.
void EliminateDense(double* a, unsigned n, DenseProgress progress);

/// \brief Runs the kernel path `choice`; every path gives the same matrix, messages and calls.
///
/// A path this processor or this n cannot take runs the nearest one that it can
/// (DenseRunnableChoice()); a blocked kernel whose working storage cannot be had runs the plain
/// loop.
/// \param threads for a blocked kernel: the threads it splits each block's work over, the
///                calling thread included; messages and progress reports come from the calling
///                thread alone.
/// \returns the path that ran: DenseRunnableChoice(choice, n), or {kPlain, kPortable, 0} where the
///          plain loop ran for want of working storage.
DenseKernelChoice EliminateDenseWith(const DenseKernelChoice& choice, double* a, unsigned n,
                                     DenseProgress progress, unsigned threads = 1);

/// \brief The elimination of EliminateDensePlain(), computed pivot block by pivot block.
///
/// Every element of `a` receives the same operations in the same order as in the plain form, so
/// the matrix, the zero-pivot messages and the progress calls come out identical; the messages
/// and calls of a block are made when the block is done, in the plain order.
/// \param set whose kernels run; kAvx512 falls back to kAvx2 where DenseAvx512Available() is
///            false, kAvx2 to kPortable where DenseAvx2Available() is.
/// \param block pivots per block, one of the block sizes of the configuration of the set that
///              runs; 0 for DenseBlockFor(n, set); any other value runs as the largest the set
///              holds.
/// \param threads threads the rows and columns outside each block are split over, the calling
///                thread included; messages and progress reports come from the calling thread
///                alone.
/// \returns the path that ran: kBlocked with the set and block size, or the plain loop where the
///          working storage (about 4 * block * n doubles) could not be had.
DenseKernelChoice EliminateDenseBlocked(double* a, unsigned n, DenseProgress progress,
                                        DenseInstructionSet set, std::size_t block = 0,
                                        unsigned threads = 1);

/// \brief The plain elimination for small systems with AVX2, the rows in the vector lanes: the
///        same results, messages and progress calls in the same order (the lanes kernel of the
///        AVX2 and AVX-512 tables).
///
/// It takes the steps in blocks of four (all of them, up to 8 unknowns) and makes a block's
/// messages and calls when the block is done, each call once `a` shows the block's end.
/// \note Above 32 unknowns it works on a transposed copy of the matrix on the heap (about 140 KB
///       at most); where that cannot be had, it runs the plain form instead.
/// \warning Only where DenseAvx2Available(), and for n <= kDenseLanesMaximum.
void EliminateDenseLanesAvx2(double* a, unsigned n, DenseProgress progress);

} // namespace quenmar::equation_group
