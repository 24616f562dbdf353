// Library-internal: the vector operation of the sparse solver's windows, in portable code and in
// a unit built for AVX2, chosen at run time.
#pragma once

#include <cstddef>

namespace quenmar::equation_group {

/// The most pivot rows one call of a window kernel subtracts.
constexpr unsigned kSparseKernelPivots = 4;

/// \brief Subtracts up to kSparseKernelPivots scaled pivot rows from one window, in order:
///        w[k] = (...((w[k] - p[0][k] * f[0]) - p[1][k] * f[1]) ...) - p[count - 1][k] * f[count -
///        1] for k in [0, length), each product and difference rounded on its own.
using SparseWindowKernel = void (*)(double* w, const double* const* p, const double* f,
                                    unsigned count, std::size_t length);

/// Rows that the head and tile kernels take side by side.
constexpr unsigned kSparseTileRows = 4;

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

/// The most rows a block kernel call takes: two sets of kSparseTileRows, whose chains of divisions
/// overlap.
constexpr unsigned kSparseBlockRows = 2 * kSparseTileRows;

/// \brief `rows` rows (kSparseTileRows or kSparseBlockRows) under `groups` groups of
///        kSparseKernelPivots pivots whose columns follow each other. Columns are counted from the
///        first pivot's: pivot q's column is q.
struct SparseBlockTask {
    double* w[kSparseBlockRows]; ///< row r from the first pivot's column on
    double* c;                   ///< the rows' constant terms
    const double* const* p;      ///< p[q]: pivot q's row from the first pivot's column on
    const double* d;             ///< d[q]: pivot q's value
    const double* pc;            ///< pc[q]: pivot q's constant term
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

/// The most groups a block kernel call in the column form takes (its factors stay on the stack).
constexpr std::size_t kSparseColumnGroups = 64;

/// \brief The most columns the column form's runs reach beyond the task's last pivot (a band of
///        half-width 244 with its pivots' own slack). It reads four columns of every pivot row at a
///        time, which pays while the pivot rows' parts it reads stay in cache: on runs that reach
///        far (rows that fill out, as in random systems) the row form, which reads each pivot row
///        from start to end, is faster (bench/sparse/how-it-works.md).
constexpr std::size_t kSparseColumnReach = 256;

/// \brief Whether every row of `task` ends its run at the same column in each group, the runs
///        never shrink from one group to the next and reach at most kSparseColumnReach columns
///        beyond the last pivot (the rows above a band's pivots), with at most kSparseColumnGroups
///        groups: then the block kernel takes the rows in the vector lanes.
bool SparseRowsShareRuns(const SparseBlockTask& task);

/// \brief The block kernel's column form, for a task for which SparseRowsShareRuns() holds: the
///        same results as SubtractScaledBlockPortable(), four columns of all rows at a time.
/// \warning Only where SparseAvx2Available().
std::size_t SubtractScaledColumnsAvx2(const SparseBlockTask& task);

/// Which code runs the windows' vector operation.
enum class SparseInstructionSet {
    kPortable, ///< standard C++ only; runs anywhere
    kAvx2,     ///< 256-bit vectors; only where SparseAvx2Available()
};

/// The kernel in standard C++.
void SubtractScaledPortable(double* w, const double* const* p, const double* f, unsigned count,
                            std::size_t length);

/// The kernel with AVX2. \warning Only where SparseAvx2Available().
void SubtractScaledAvx2(double* w, const double* const* p, const double* f, unsigned count,
                        std::size_t length);

/// The head kernel in standard C++.
bool HeadFactorsPortable(double* const* h, const double* const* p, const double* d, double* c,
                         const double* pc, double* f, unsigned* present);
/// The head kernel with AVX2. \warning Only where SparseAvx2Available().
bool HeadFactorsAvx2(double* const* h, const double* const* p, const double* d, double* c,
                     const double* pc, double* f, unsigned* present);

/// The tile kernel in standard C++.
void SubtractScaledTilePortable(double* const* w, const double* const* p, const double* f,
                                std::size_t length);
/// The tile kernel with AVX2. \warning Only where SparseAvx2Available().
void SubtractScaledTileAvx2(double* const* w, const double* const* p, const double* f,
                            std::size_t length);

/// The block kernel in standard C++.
std::size_t SubtractScaledBlockPortable(const SparseBlockTask& task);
/// The block kernel with AVX2. \warning Only where SparseAvx2Available().
std::size_t SubtractScaledBlockAvx2(const SparseBlockTask& task);

/// \returns whether the library was built with the AVX2 kernel (an x86 target whose compiler
///          takes the flag).
bool SparseAvx2KernelBuilt();

/// \returns true when the AVX2 kernel is built in, this processor runs it and QUENMAR_ISA
///          allows it.
bool SparseAvx2Available();

/// \brief Makes the sparse solver use `set` from now on, or the best available where `set` is
///        not (tests use it to run every path the processor has).
void ForceSparseInstructionSet(SparseInstructionSet set);

/// Undoes ForceSparseInstructionSet(): the best set the processor runs.
void UnforceSparseInstructionSet();

/// \returns the instruction set the sparse solver uses now.
SparseInstructionSet ActiveSparseInstructionSet();

/// \returns the kernel of ActiveSparseInstructionSet().
SparseWindowKernel ActiveSparseWindowKernel();

/// \returns the head kernel of ActiveSparseInstructionSet().
SparseHeadKernel ActiveSparseHeadKernel();

/// \returns the tile kernel of ActiveSparseInstructionSet().
SparseTileKernel ActiveSparseTileKernel();

/// \returns the block kernel of ActiveSparseInstructionSet().
SparseBlockKernel ActiveSparseBlockKernel();

} // namespace quenmar::equation_group
