// The systems every benchmark solves: random, with a dominant diagonal, so that no pivot is
// replaced and partial pivoting (LAPACK, Eigen) exchanges no rows.
#pragma once

#include <cstddef>
#include <random>
#include <vector>

struct BenchSystem {
    /// The library's layout: (n + 1) x (n + 2) row-major, column 0 the constant terms.
    std::vector<double> augmented;
    /// The same system column-major, n x n, and its right-hand side.
    std::vector<double> column_major;
    std::vector<double> rhs;
    unsigned n;

    explicit BenchSystem(unsigned size)
        : augmented((std::size_t(size) + 1) * (std::size_t(size) + 2), 0.0),
          column_major(std::size_t(size) * size), rhs(size), n(size) {
        std::mt19937_64 rng(size);
        std::uniform_real_distribution<double> value(-1.0, 1.0);
        const std::size_t stride = std::size_t(n) + 2;
        for (std::size_t i = 1; i <= n; ++i) {
            for (std::size_t k = 0; k <= n; ++k) {
                double v = value(rng);
                if (k == i) {
                    v += v < 0 ? -double(n) : double(n);
                }
                augmented[i * stride + k] = v;
                if (k == 0) {
                    rhs[i - 1] = v;
                } else {
                    column_major[(k - 1) * n + (i - 1)] = v;
                }
            }
        }
    }
};
