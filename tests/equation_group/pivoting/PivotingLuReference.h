// The LU factorisation with partial pivoting written out literally, one element at a time, as
// the library documents it: the reference every kernel path is compared with, bit for bit.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

struct LiteralLu {
    std::vector<double> a; // n x n, row after row, factorised in place
    std::vector<std::size_t> pivots;
    std::size_t end = 0; // n, or the step whose pivot is exactly zero
};

/// Step k: the first row i >= k whose |a(i, k)| compares greater than every row above it in the
/// column (from row k down; NaN never greater), rows k and i exchanged whole; a zero pivot stops
/// at once; each row below gets l = a(i, k) / a(k, k), then a(i, j) = a(i, j) - l * a(k, j).
inline LiteralLu FactorLiterally(std::vector<double> a, std::size_t n) {
    LiteralLu lu;
    lu.pivots.assign(n, 0);
    auto at = [&a, n](std::size_t i, std::size_t j) -> double& { return a[i * n + j]; };
    auto magnitude = [](double x) { return x < 0.0 ? -x : x; };
    std::size_t k = 0;
    for (; k < n; ++k) {
        std::size_t p = k;
        for (std::size_t i = k + 1; i < n; ++i) {
            if (magnitude(at(i, k)) > magnitude(at(p, k))) {
                p = i;
            }
        }
        for (std::size_t j = 0; j < n; ++j) {
            const double swapped = at(k, j);
            at(k, j) = at(p, j);
            at(p, j) = swapped;
        }
        lu.pivots[k] = p;
        if (at(k, k) == 0.0) {
            break;
        }
        for (std::size_t i = k + 1; i < n; ++i) {
            const double l = at(i, k) / at(k, k);
            at(i, k) = l;
            for (std::size_t j = k + 1; j < n; ++j) {
                const double product = l * at(k, j);
                at(i, j) = at(i, j) - product;
            }
        }
    }
    lu.end = k;
    lu.a = std::move(a);
    return lu;
}

// Solves with the factors of FactorLiterally: the exchanges in step order, then L, each element a
// running chain in increasing column, and U, each a chain from the last column back.
inline std::vector<double> SolveLiterally(const LiteralLu& lu, std::size_t n,
                                          std::vector<double> x) {
    for (std::size_t k = 0; k < n; ++k) {
        std::swap(x[k], x[lu.pivots[k]]);
    }
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t k = 0; k < i; ++k) {
            const double product = lu.a[i * n + k] * x[k];
            x[i] = x[i] - product;
        }
    }
    for (std::size_t i = n; i-- > 0;) {
        double sum = x[i];
        for (std::size_t k = n - 1; k > i; --k) {
            const double product = lu.a[i * n + k] * x[k];
            sum = sum - product;
        }
        x[i] = sum / lu.a[i * n + i];
    }
    return x;
}
