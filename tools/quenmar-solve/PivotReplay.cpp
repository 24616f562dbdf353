// Plain elimination of the leading block, in the dense solver's order of operations.
#include "PivotReplay.h"

#include <QuenmarEquations.h>

// Copies the leading block into a zero-filled row-major array, then clears each column below its
// pivot, noting the pivot just before use; a last of 0 gives an empty result.
std::vector<double> ReplayDensePivots(const SystemCopy& system, std::uint32_t last) {
    const std::size_t m = last;
    std::vector<double> block(m * m, 0.0);
    system.ForEachCoefficient([&](const SystemCopy::Coefficient& c) {
        if (c.row <= last && c.column <= last) {
            block[(c.row - 1) * m + (c.column - 1)] = c.value;
        }
    });
    std::vector<double> pivots(m, 0.0);
    for (std::size_t i = 0; i < m; ++i) {
        double* pivot_row = &block[i * m];
        pivots[i] = pivot_row[i];
        // The substitute enters only the block, so the caller still sees the pivot as it was met.
        if (CalcEquation::DoubleIsZero(pivot_row[i])) {
            pivot_row[i] = 1e-13;
        }
        for (std::size_t j = i + 1; j < m; ++j) {
            double* row = &block[j * m];
            if (CalcEquation::DoubleIsZero(row[i])) {
                continue;
            }
            const double factor = row[i] / pivot_row[i];
            // Starting at k = i overwrites row[i], which is harmless because factor is already
            // computed.
            for (std::size_t k = i; k < m; ++k) {
                row[k] = row[k] - factor * pivot_row[k];
            }
        }
    }
    return pivots;
}
