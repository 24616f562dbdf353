// Library-internal: what a pivoting factorisation serves for once it is made: solves, the
// reciprocal condition estimate and the pivot growth. Plain loops: O(n^2) work each.
#pragma once

#include "equation_group/pivoting/PivotingLu.h"

#include <cstddef>

namespace quenmar::equation_group {

/// \brief Solves A x = b with the factors of P A = L U; x holds b on entry.
///
/// The exchanges in step order, then L y = P b, each y(i) a running chain
/// b(i) - l(i, 0) y(0) - ... - l(i, i - 1) y(i - 1) in increasing column order, and U x = y,
/// each x(i) the chain (y(i) - u(i, n - 1) x(n - 1) - ... - u(i, i + 1) x(i + 1)) / u(i, i) in
/// decreasing column order; every product rounded before its difference.
void SolvePivotingLu(const PivotingLuMatrix& lu, double* x);

/// \brief Hager's estimate of ||inv(A)||_1 as refined by Higham (the method of LAPACK's dlacn2),
///        from solves with L U and its transpose, as dgecon makes it.
/// \param work 3 * n doubles
double EstimateInverseOneNorm(const PivotingLuMatrix& lu, double* work);

/// \returns 1 / (||A||_1 * estimated ||inv(A)||_1): 0.0 where ||A||_1 is 0 or the estimate
///          overflows, NaN where either is NaN.
/// \param work 3 * n doubles
double EstimateReciprocalCondition(const PivotingLuMatrix& lu, double one_norm, double* work);

/// \returns max |u(i, j)| over U divided by `largest`, the largest magnitude of A.
double PivotGrowth(const PivotingLuMatrix& lu, double largest);

} // namespace quenmar::equation_group
