// Library-internal: LU factorisation with partial pivoting on the dense kernels' machinery, and
// every choice of its kernel path (made in PivotingLuDispatch.cpp).
//
// The order of operations, the same on every path: step k (0-based) takes as its pivot the row
// i >= k of largest |a(i, k)|, scanning down from row k and taking a row only where its
// magnitude compares greater than the largest so far (ties go to the lowest row; a NaN never
// takes the place of an earlier row, and a NaN in row k itself keeps row k), exchanges rows k and
// that row whole, then for each row i > k computes l(i, k) = a(i, k) / a(k, k) once (a true
// division) and a(i, j) = a(i, j) - l(i, k) * a(k, j) for every j > k: the product rounded, then
// the difference. Each element thus sees the steps in increasing k, whatever the block size,
// the instruction set or the threads; blocking changes only when an element is worked on.
#pragma once

#include "equation_group/dense/DenseDispatch.h"
#include "equation_group/dense/DenseElimination.h"

#include <cstddef>

namespace quenmar::equation_group {

/// Rows of zeros below a factorised matrix, which the register tiles may run over.
constexpr std::size_t kPivotingLuPaddingRows = 8;

/// \returns the doubles per row of the storage a blocked path takes for n unknowns: room for the
///          register tiles to run past column n - 1, and no multiple of 4 KB, whose rows would
///          fall into the same cache sets.
std::size_t PivotingLuPaddedStride(std::size_t n);

/// \returns the rows of that storage: n and kPivotingLuPaddingRows of padding.
std::size_t PivotingLuPaddedRows(std::size_t n);

/// \returns the doubles per row of the storage FactorPivotingLu() takes for n unknowns: n rounded
///          up to whole vectors where it runs the small path, n where it runs without blocks,
///          PivotingLuPaddedStride(n) where it runs blocked.
std::size_t PivotingLuStride(std::size_t n);

/// \returns the rows of that storage: n, or PivotingLuPaddedRows(n).
std::size_t PivotingLuRows(std::size_t n);

/// \brief An n x n matrix factorised in place, row i at a + i * stride.
///
/// FactorPivotingLu() takes PivotingLuRows(n) rows of PivotingLuStride(n) doubles, a blocked path
/// of FactorPivotingLuWith() PivotingLuPaddedRows(n) rows of PivotingLuPaddedStride(n), and a
/// path without blocks any stride >= n; everything outside the matrix 0.0 at the start, and of
/// no meaning after.
struct PivotingLuMatrix {
    double* a;
    std::size_t n;
    std::size_t stride;
    /// n entries: pivots[k] is the row step k exchanged with row k (k itself where none).
    std::size_t* pivots;
};

/// A kernel path of the factorisation.
struct PivotingLuChoice {
    DenseInstructionSet set; ///< the operations; one the processor lacks runs the next it has
    std::size_t block;       ///< steps per block, one of kPivotingLuBlockSizes, 0 for none
    unsigned threads;        ///< threads of the updates right of and below each block
    /// With threads > 1: each next block's panel is factorised on one thread while the others
    /// update the columns right of it (the bits are the same either way).
    bool lookahead = false;
    /// The small path (PivotingLuSmall.h), block and threads ignored, where it takes the matrix;
    /// the path above where it does not.
    bool small = false;
};

/// The block sizes the kernels are built for; any other nonzero request runs as the largest.
constexpr std::size_t kPivotingLuBlockSizes[] = {16, 32, 64, 128};

/// \returns the path FactorPivotingLu() takes for n unknowns on this processor.
PivotingLuChoice ChoosePivotingLu(std::size_t n);

/// \brief Factorises m as P A = L U, L unit lower triangular below the diagonal, U on and above.
///
/// Reports (k + 1, n) for each step k to `progress` once the block that holds it is done.
/// \returns n, or the first step k whose pivot is exactly zero (+0.0 or -0.0: the column is zero
///          from row k down). The factorisation then stops with the matrix exactly as the
///          plain form leaves it when it has done steps 0..k - 1 and the search of step k (which
///          exchanges nothing), pivots[0..k] filled in; only steps 0..k - 1 are reported.
std::size_t FactorPivotingLu(const PivotingLuMatrix& m, DenseProgress progress);

/// FactorPivotingLu() on the path `choice`: every path gives the same bits.
/// \note A blocked path needs working storage of about 2 * block * n doubles, twice that with
///       lookahead; where that cannot be had it runs without lookahead, or without blocks.
std::size_t FactorPivotingLuWith(const PivotingLuChoice& choice, const PivotingLuMatrix& m,
                                 DenseProgress progress);

} // namespace quenmar::equation_group
