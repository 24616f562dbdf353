// The copy of the system: a plain list or a block, searched only to explain a message.
#include "SystemCopy.h"

// Holds the coefficients in one of two forms, fixed at construction by dense_, which Set and the
// lookups then follow. Constant terms have their own array in either form. Equations and unknowns
// count from 1 at the interface and from 0 in the arrays.
SystemCopy::SystemCopy(std::uint32_t n, bool dense) : n_(n), dense_(dense), constants_(n, 0.0) {
    if (dense_) {
        block_.assign(static_cast<std::size_t>(n) * n, 0.0);
    }
}

bool SystemCopy::DenseIsSmaller(std::uint32_t n, std::uint64_t entries) {
    // Computed in double because 8 * n * n can exceed 64 bits for a large n.
    const double block = 8.0 * static_cast<double>(n) * static_cast<double>(n);
    return block < static_cast<double>(sizeof(Coefficient)) * static_cast<double>(entries);
}

void SystemCopy::Set(std::uint32_t i, std::uint32_t j, double value) {
    if (j == 0) {
        constants_[i - 1] = value;
    } else if (dense_) {
        // The cast comes first, as a 32-bit product would wrap from about n = 65537.
        block_[static_cast<std::size_t>(i - 1) * n_ + (j - 1)] = value;
    } else if (value != 0.0) {
        // Appends without a search, so each position should be set once.
        list_.push_back(Coefficient{i, j, value});
    }
}

double SystemCopy::Diagonal(std::uint32_t i) const {
    if (dense_) {
        return block_[static_cast<std::size_t>(i - 1) * n_ + (i - 1)];
    }
    for (const Coefficient& c : list_) {
        if (c.row == i && c.column == i) {
            return c.value;
        }
    }
    return 0.0;
}

std::uint32_t SystemCopy::FirstZeroDiagonal() const {
    // One pass marks the rows, which spares a list search for each equation.
    std::vector<bool> present(n_ + 1, false);
    ForEachCoefficient([&](const Coefficient& c) {
        if (c.row == c.column) {
            present[c.row] = true;
        }
    });
    for (std::uint32_t i = 1; i <= n_; ++i) {
        if (!present[i]) {
            return i;
        }
    }
    return 0;
}
