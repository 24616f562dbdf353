// Library-internal: the elimination kernel of the dense linear solver, kept in one place so that
// a faster kernel can take its place.
#pragma once

#include "equation_group/dense/DenseReports.h"

namespace quenmar::equation_group {

/// Steps 1..n of the elimination on the (n+1) x (n+2) row-major matrix `a` (n >= 1): a zero
/// pivot (by CalcEquation::DoubleIsZero) writes the pivot message and becomes
/// kDensePivotReplacement, rows whose pivot-column element is zero are skipped whole, and
/// `progress` reports (i, n) after each step i. Does not fill the solution column.
void EliminateDensePlain(double* a, unsigned n, DenseProgress progress);

/// The elimination the solver uses: the kernel ChooseDenseKernel() picks for this processor and
/// this n (see DenseDispatch.h), all of which give the same results, messages and calls.
void EliminateDense(double* a, unsigned n, DenseProgress progress);

} // namespace quenmar::equation_group
