// Library-internal: the elimination kernel of the dense linear solver, kept in one place so that
// a faster kernel can take its place.
#pragma once

#include <cstddef>

namespace quenmar::equation_group {

using DenseProgressCallback = void (*)(int step, int count);

/// Steps 1..n of the elimination on the (n+1) x (n+2) row-major matrix `a` (n >= 1): a zero
/// pivot (by CalcEquation::DoubleIsZero) writes the pivot message and becomes 1e-13, rows whose
/// pivot-column element is zero are skipped whole, and `progress` (if not null) is called with
/// (i, n) after each step i. Does not fill the solution column.
void EliminateDensePlain(double* a, unsigned n, DenseProgressCallback progress);

/// The elimination the solver uses: the fastest kernel for this processor and this n
/// (EliminateDenseLanesAvx2(), EliminateDenseBlocked() or the plain form), all of which give the
/// same results, messages and calls.
void EliminateDense(double* a, unsigned n, DenseProgressCallback progress);

/// Writes the message for the zero pivot `value` found at step `step`; every kernel reports
/// through it.
void WriteDensePivotMessage(std::size_t step, double value);

} // namespace quenmar::equation_group
