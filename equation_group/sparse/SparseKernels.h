// Library-internal: the contracts of the sparse solver's kernels, which every instruction set's
// unit fulfils bit for bit (see docs/sparse-kernels.md); SparseDispatch.h chooses the unit.
#pragma once

#include "equation_group/sparse/SparseConfig.h"

#include <cstddef>

namespace quenmar::equation_group {

/// \brief Subtracts up to kSparseWindowPivots scaled pivot rows from one window, in order:
///        w[k] = (...((w[k] - p[0][k] * f[0]) - p[1][k] * f[1]) ...) - p[count - 1][k] * f[count -
///        1] for k in [0, length), each product and difference rounded on its own.
using SparseWindowKernel = void (*)(double* w, const double* const* p, const double* f,
                                    unsigned count, std::size_t length);

/// \brief The first kSparseKernelPivots columns of kSparseTileRows rows under the pivots of those
///        columns, one pivot after the other. h[r] is row r at the first pivot's column, p[q] pivot
///        q's row from that column on, d[q] pivot q's value. For q in order: where h[r][q] == 0.0
///        pivot q passes row r by (bit q of present[r] clear, f[r * 4 + q] = 0.0); else
///        f[r * 4 + q] = h[r][q] / d[q] and h[r][k] = h[r][k] - p[q][k] * f[r * 4 + q] for
///        k = q..3, each product and difference rounded on its own; row r's constant term c[r]
///        becomes c[r] - pc[q] * f[r * 4 + q] likewise.
/// \returns false, and changes nothing but f and present, when a factor is not finite.
using SparseHeadKernel = bool (*)(double* const* h, const double* const* p, const double* d,
                                  double* c, const double* pc, double* f, unsigned* present);

/// \brief SparseWindowKernel with kSparseKernelPivots pivots for kSparseTileRows rows that share
///        the pivot rows: w[r][k] = (((w[r][k] - p[0][k] * f[r * 4]) - p[1][k] * f[r * 4 + 1]) -
///        ...) for k in [0, length).
using SparseTileKernel = void (*)(double* const* w, const double* const* p, const double* f,
                                  std::size_t length);

/// \brief SparseWindowKernel for `rows` rows (kSparseTileRows or kSparseBlockRows) under the same
///        `count` (at most kSparseWindowPivots) pivot rows, each row with its own factors; with
///        S = kSparseWindowPivots: w[r][k] = (...((w[r][k] - p[0][k] * f[r * S]) - p[1][k] *
///        f[r * S + 1]) ...) - p[count - 1][k] * f[r * S + count - 1] for k in [0, length).
using SparseWideTileKernel = void (*)(double* const* w, std::size_t rows, const double* const* p,
                                      const double* f, unsigned count, std::size_t length);

/// \brief `rows` rows (kSparseTileRows, kSparseBlockRows, 2 * kSparseBlockRows or
///        kSparseWideRows) under `groups` groups of kSparseKernelPivots pivots whose columns follow
///        each other. Columns are counted from the first pivot's: pivot q's column is q.
struct SparseBlockTask {
    double* w[kSparseWideRows]; ///< row r from the first pivot's column on
    double* c;                  ///< the rows' constant terms
    const double* const* p;     ///< p[q]: pivot q's row from the first pivot's column on
    const double* d;            ///< d[q]: pivot q's value
    const double* pc;           ///< pc[q]: pivot q's constant term
    /// end[g * rows + r]: row r's run ends there during group g, at least at
    /// kSparseKernelPivots * (g + 1); the rows hold every column up to their largest end.
    const unsigned* end;
    std::size_t rows;
    std::size_t groups;
};

/// \brief The groups of `task` in order, each pivot q one after the other: for every row,
///        f = w[r][q] / d[q], then w[r][k] = w[r][k] - p[q][k] * f for k in [q, end of the
///        group), and c[r] = c[r] - pc[q] * f, each product and difference rounded on its own.
/// \returns the groups done; it stops before a group, changing nothing of it, where a row's
///          entry in a pivot's column is 0.0 when that pivot comes (the pivot passes the row by)
///          or a factor is not finite.
using SparseBlockKernel = std::size_t (*)(const SparseBlockTask& task);

/// \brief Whether every row of `task` ends its run at the same column in each group, the runs
///        never shrink from one group to the next and reach at most kSparseColumnReach columns
///        beyond the last pivot (the rows above a band's pivots), with at most kSparseColumnGroups
///        groups: then the block kernel takes the rows in the vector lanes.
bool SparseRowsShareRuns(const SparseBlockTask& task);

/// \brief The block kernel's column form, for a task for which SparseRowsShareRuns() holds: the
///        same results as the portable block kernel, four columns of all rows at a time.
/// \warning Only where SparseAvx2Available().
std::size_t SubtractScaledColumnsAvx2(const SparseBlockTask& task);

/// \brief The column form with each eight rows of a task of kSparseBlockRows rows or more in the
///        lanes of one 512-bit vector: the same results as SubtractScaledColumnsAvx2().
/// \warning Only where SparseAvx512Available().
std::size_t SubtractScaledColumnsAvx512(const SparseBlockTask& task);

/// The AVX2 head kernel, which the AVX-512 kernels share. \warning Only where
/// SparseAvx2Available().
bool HeadFactorsAvx2(double* const* h, const double* const* p, const double* d, double* c,
                     const double* pc, double* f, unsigned* present);

/// The AVX2 block kernel, which the AVX-512 kernels share. \warning Only where
/// SparseAvx2Available().
std::size_t SubtractScaledBlockAvx2(const SparseBlockTask& task);

/// \brief Two rows under four pivots that share the pivot rows: w_s[k] = (((w_s[k] - p[0][k] *
///        f_s[0]) - p[1][k] * f_s[1]) - ...) for k in [0, length), s = 0, 1; row s holds room_s >=
///        length columns.
using SparsePairKernel = void (*)(double* w0, double* w1, const double* const* p, const double* f0,
                                  const double* f1, std::size_t length, std::size_t room0,
                                  std::size_t room1);

/// \brief The AVX2 block kernel's row form, whatever the rows' runs, with `pair` for the rest of
///        each group's run past its head (a wider set's pair where the processor has it).
/// \warning Only where SparseAvx2Available(), and the set of `pair`.
std::size_t SubtractScaledBlockRowsAvx2(const SparseBlockTask& task, SparsePairKernel pair);

/// One instruction set's kernels.
struct SparseKernels {
    SparseWindowKernel window;
    SparseHeadKernel head;
    SparseTileKernel tile;
    SparseBlockKernel block;
    SparseWideTileKernel wide_tile;
};

/// The kernels in standard C++: the reference of every other set.
const SparseKernels& SparsePortableKernels();

/// \returns the AVX2 kernels, or nullptr where the library was built without them (a target
///          that is not x86, or a compiler that does not take the flag).
/// \warning Run them only where SparseAvx2Available().
const SparseKernels* SparseAvx2Kernels();

/// \returns the AVX-512 kernels, or nullptr where the library was built without them.
/// \warning Run them only where SparseAvx512Available().
const SparseKernels* SparseAvx512Kernels();

} // namespace quenmar::equation_group
