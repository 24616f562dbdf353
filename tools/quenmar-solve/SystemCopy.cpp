// The copy of the system: a plain list, searched only to explain a message.
#include "SystemCopy.h"

void SystemCopy::Set(std::uint32_t i, std::uint32_t j, double value) {
    if (j == 0) {
        constants_[i - 1] = value;
    } else if (value != 0.0) {
        coefficients_.push_back(Coefficient{i, j, value});
    }
}

double SystemCopy::Diagonal(std::uint32_t i) const {
    for (const Coefficient& c : coefficients_) {
        if (c.row == i && c.column == i) {
            return c.value;
        }
    }
    return 0.0;
}

std::uint32_t SystemCopy::FirstZeroDiagonal() const {
    std::vector<bool> present(n_ + 1, false);
    for (const Coefficient& c : coefficients_) {
        if (c.row == c.column) {
            present[c.row] = true;
        }
    }
    for (std::uint32_t i = 1; i <= n_; ++i) {
        if (!present[i]) {
            return i;
        }
    }
    return 0;
}
