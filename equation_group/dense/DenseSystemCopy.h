// Library-internal: the whole-system copies of the two dense solver classes, which keep the same
// storage: n + 1 rows of n + 2 doubles, row i holding the constant term, the n coefficients and
// the unknown x(i); row 0 and column n + 1 are never written from outside.
#pragma once

#include <algorithm>
#include <cstddef>

namespace quenmar::equation_group {

/// Stores row i of the row-major `a` (leading dimension lda >= n) and b[i - 1] as equation i.
inline void CopyRowMajorSystem(double* storage, unsigned n, const double* a, std::size_t lda,
                               const double* b) {
    const std::size_t width = std::size_t(n) + 2;
    for (unsigned i = 1; i <= n; ++i) {
        const double* const source = a + std::size_t(i - 1) * lda;
        double* const row = storage + std::size_t(i) * width;
        row[0] = b[i - 1];
        std::copy(source, source + n, row + 1);
    }
}

/// Writes x(1..n) to x[0..n).
inline void CopySolution(const double* storage, unsigned n, double* x) {
    const std::size_t width = std::size_t(n) + 2;
    for (unsigned i = 1; i <= n; ++i) {
        x[i - 1] = storage[std::size_t(i) * width + n + 1];
    }
}

} // namespace quenmar::equation_group
