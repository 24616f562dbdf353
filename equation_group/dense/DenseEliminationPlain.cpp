// Gauss-Jordan elimination without pivot search on a contiguous row-major matrix.
#include "equation/CalcEquation.h"
#include "equation_group/dense/DenseElimination.h"
#include "equation_group/dense/DenseThresholds.h"

#include <cstddef>

namespace quenmar::equation_group {

// Row i starts at a + i * (n + 2), with the constant term in column 0 and the coefficients in
// columns 1..n. Step i clears column i above and below the pivot, so no back substitution follows,
// and the pivots stay undivided. Equations 2x + y = 3 and 4x + 5y = 9 end as 2x = 2 and 3y = 3.
void EliminateDensePlain(double* a, unsigned n, DenseProgress progress) {
    const std::size_t count = n;
    const std::size_t stride = count + 2;
    for (std::size_t i = 1; i <= count; ++i) {
        double* const pivot_row = a + i * stride;
        if (CalcEquation::DoubleIsZero(pivot_row[i])) {
            WriteDensePivotMessage(i, pivot_row[i]);
            pivot_row[i] = kDensePivotReplacement;
        }
        const double pivot = pivot_row[i];
        for (std::size_t j = 1; j <= count; ++j) {
            double* const row = a + j * stride;
            if (j == i || CalcEquation::DoubleIsZero(row[i])) {
                continue;
            }
            // Taken before the inner loop, whose first pass (k = i) overwrites row[i].
            const double factor = row[i] / pivot;
            // Earlier pivots have cleared columns 1..i-1 of this row.
            for (std::size_t k = i; k <= count; ++k) {
                const double product = factor * pivot_row[k];
                row[k] = row[k] - product;
            }
            const double product = factor * pivot_row[0];
            row[0] = row[0] - product;
        }
        progress.Report(i, count);
    }
}

} // namespace quenmar::equation_group
