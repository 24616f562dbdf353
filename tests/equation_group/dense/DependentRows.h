// Test systems whose later pivots cancel: rows that are multiples or sums of earlier rows.
#pragma once

#include "DenseReference.h"

#include <cstddef>
#include <random>

/// \brief Replaces about one row in \p odds, from the second on, by a multiple of an earlier row,
/// or by that multiple plus another earlier row.
///
/// Once the earlier rows have been pivots, the row's own pivot cancels to zero (exactly, for small
/// integers) or to a rounding remainder.
/// \param keep_diagonal puts 1.0 into column j of the copied row where it holds zero, so that row
///        j's diagonal still passes the pre-check.
inline void MakeDependentRows(DenseReference& system, std::mt19937_64& rng, unsigned odds,
                              bool keep_diagonal) {
    static const double kFactors[] = {1.0, -1.0, 2.0, 0.5, -3.0};
    const auto below = [&rng](unsigned bound) { return static_cast<unsigned>(rng() % bound); };
    const std::size_t n = system.n;
    for (std::size_t j = 2; j <= n; ++j) {
        if (below(odds) != 0) {
            continue;
        }
        const std::size_t r = 1 + below(static_cast<unsigned>(j - 1));
        const std::size_t s = 1 + below(static_cast<unsigned>(j - 1));
        const bool sum = below(3) == 0 && s != r;
        if (keep_diagonal && DenseReference::IsZero(system.A(r, j))) {
            system.A(r, j) = 1.0;
        }
        const double factor = kFactors[below(5)];
        for (std::size_t k = 0; k <= n; ++k) {
            system.A(j, k) = factor * system.A(r, k) + (sum ? system.A(s, k) : 0.0);
        }
    }
}
