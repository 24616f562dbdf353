// Gauss-Jordan elimination without pivot search on a contiguous row-major matrix.
#include "equation/CalcEquation.h"
#include "equation_group/dense/DenseElimination.h"
#include "equation_group/dense/DenseThresholds.h"
#include "support/DebugChannel.h"

#include <cstddef>

namespace quenmar::equation_group {

void WriteDensePivotMessage(std::size_t step, double value) {
    platform::WriteMessage(QE_MESSAGE_DENSE_PIVOT_REPLACED, static_cast<int>(step),
                           static_cast<int>(step), value);
}

bool DenseProgress::Wanted() const {
    return (source_ != nullptr ? *source_ : fixed_) != nullptr;
}

void DenseProgress::Report(std::size_t step, std::size_t count) const {
    const DenseProgressCallback callback = source_ != nullptr ? *source_ : fixed_;
    if (callback != nullptr) {
        callback(static_cast<int>(step), static_cast<int>(count));
    }
}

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
