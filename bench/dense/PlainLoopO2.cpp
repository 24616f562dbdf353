// Compiled at -O2 whatever the build type (see CMakeLists.txt).
#include "PlainLoop.h"

#include <cmath>
#include <cstddef>

// Gauss-Jordan: step i clears column i in the rows above and below, so each unknown ends as row[0]
// / row[i] of its own row.
void EliminatePlainLoopO2(double* a, unsigned n) {
    const std::size_t count = n;
    const std::size_t stride = count + 2;
    for (std::size_t i = 1; i <= count; ++i) {
        double* const pivot_row = a + i * stride;
        // Keeps the division below away from a zero pivot.
        if (std::fabs(pivot_row[i]) < 1e-16) {
            pivot_row[i] = 1e-13;
        }
        const double pivot = pivot_row[i];
        for (std::size_t j = 1; j <= count; ++j) {
            double* const row = a + j * stride;
            if (j == i || std::fabs(row[i]) < 1e-16) {
                continue;
            }
            const double factor = row[i] / pivot;
            // Earlier steps have cleared the pivot row's columns 1 to i - 1, so the update starts
            // at i.
            for (std::size_t k = i; k <= count; ++k) {
                const double product = factor * pivot_row[k];
                row[k] = row[k] - product;
            }
            const double product = factor * pivot_row[0];
            row[0] = row[0] - product;
        }
    }
}
