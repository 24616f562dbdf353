// The sparse systems the benchmarks solve: a tridiagonal band, a 2-D five-point grid and a
// random pattern with five entries a row. All are diagonally dominant, so that elimination
// without pivot search runs to the end.
#pragma once

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

struct SparseEntry {
    unsigned int i;
    unsigned int j;
    double value;
};

struct SparseSystem {
    std::string name;
    unsigned int n;
    std::vector<SparseEntry> entries;
};

// 4 on the diagonal, -1 beside it, right-hand side 1.
inline SparseSystem TridiagonalSystem(unsigned int n) {
    SparseSystem system{"tridiagonal", n, {}};
    for (unsigned int i = 1; i <= n; ++i) {
        if (i > 1) {
            system.entries.push_back({i, i - 1, -1.0});
        }
        system.entries.push_back({i, i, 4.0});
        if (i < n) {
            system.entries.push_back({i, i + 1, -1.0});
        }
        system.entries.push_back({i, 0, 1.0});
    }
    return system;
}

// The five-point Laplacian on a side x side grid, numbered row by row.
inline SparseSystem GridSystem(unsigned int side) {
    SparseSystem system{"grid", side * side, {}};
    for (unsigned int r = 0; r < side; ++r) {
        for (unsigned int c = 0; c < side; ++c) {
            const unsigned int i = 1 + r * side + c;
            if (r > 0) {
                system.entries.push_back({i, i - side, -1.0});
            }
            if (c > 0) {
                system.entries.push_back({i, i - 1, -1.0});
            }
            system.entries.push_back({i, i, 4.0});
            if (c + 1 < side) {
                system.entries.push_back({i, i + 1, -1.0});
            }
            if (r + 1 < side) {
                system.entries.push_back({i, i + side, -1.0});
            }
            system.entries.push_back({i, 0, 1.0});
        }
    }
    return system;
}

// Four off-diagonal entries in [-1, 1) at random columns of each row, 5 on the diagonal.
inline SparseSystem RandomSystem(unsigned int n) {
    SparseSystem system{"random", n, {}};
    std::mt19937 rng(20240611u);
    // Spelled out so that every standard library draws the same system.
    auto uniform = [&rng] { return (rng() / 4294967296.0) * 2.0 - 1.0; };
    for (unsigned int i = 1; i <= n; ++i) {
        std::vector<unsigned int> columns;
        while (columns.size() < 4 && columns.size() + 1 < n) {
            const unsigned int k = 1 + rng() % n;
            bool taken = k == i;
            for (const unsigned int c : columns) {
                taken = taken || c == k;
            }
            if (!taken) {
                columns.push_back(k);
            }
        }
        for (const unsigned int k : columns) {
            system.entries.push_back({i, k, uniform()});
        }
        system.entries.push_back({i, i, 5.0});
        system.entries.push_back({i, 0, uniform()});
    }
    return system;
}
