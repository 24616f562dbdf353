// The linear system as it was read, kept beside the solver, which works in place.
#pragma once

#include <cstdint>
#include <vector>

/// \brief The coefficients and constant terms of n equations, as read from the files.
///
/// Coefficients are kept as a list of (row, column, value), zeros left out, so that the copy
/// costs the order of the entries, not of the n x n matrix.
class SystemCopy {
public:
    struct Coefficient {
        std::uint32_t row;    // 1..n
        std::uint32_t column; // 1..n
        double value;
    };

    explicit SystemCopy(std::uint32_t n) : n_(n), constants_(n, 0.0) {}

    std::uint32_t Unknowns() const { return n_; }

    /// \brief Records A[i][j] = value for 1 <= i, j <= n; j = 0 is the constant term.
    /// \throws std::bad_alloc when the list cannot grow.
    void Set(std::uint32_t i, std::uint32_t j, double value);

    const std::vector<Coefficient>& Coefficients() const { return coefficients_; }
    /// The constant terms b_1..b_n at positions 0..n-1.
    const std::vector<double>& Constants() const { return constants_; }

    /// The diagonal entry of equation \p i (0 when absent). Linear in the number of entries.
    double Diagonal(std::uint32_t i) const;
    /// The first equation whose diagonal entry is absent or exactly 0, or 0 when there is none.
    std::uint32_t FirstZeroDiagonal() const;

private:
    std::uint32_t n_;
    std::vector<Coefficient> coefficients_;
    std::vector<double> constants_;
};
