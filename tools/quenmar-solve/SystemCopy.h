// The linear system as it was read, kept beside the solver, which works in place.
#pragma once

#include <cstdint>
#include <vector>

/// \brief The coefficients and constant terms of n equations, as read from the files.
///
/// Kept either as a list of (row, column, value), zeros left out, which costs the order of the
/// entries, or as a dense n x n block, which costs 8 bytes a place: the caller picks whichever is
/// smaller for the file.
class SystemCopy {
public:
    struct Coefficient {
        std::uint32_t row;    // 1..n
        std::uint32_t column; // 1..n
        double value;
    };

    /// \param dense keep the coefficients as an n x n block rather than as a list.
    /// \throws std::bad_alloc when the block cannot be allocated.
    explicit SystemCopy(std::uint32_t n, bool dense = false);

    /// \returns true when a dense block costs less than a list of \p entries entries.
    static bool DenseIsSmaller(std::uint32_t n, std::uint64_t entries);

    std::uint32_t Unknowns() const { return n_; }

    /// \brief Records A[i][j] = value for 1 <= i, j <= n; j = 0 is the constant term.
    /// \throws std::bad_alloc when the list cannot grow.
    void Set(std::uint32_t i, std::uint32_t j, double value);

    /// Calls \p visit(const Coefficient&) for every coefficient that is not zero.
    template <class Visit> void ForEachCoefficient(Visit&& visit) const {
        if (!dense_) {
            for (const Coefficient& c : list_) {
                visit(c);
            }
            return;
        }
        const std::size_t n = n_;
        for (std::size_t i = 0; i < n; ++i) {
            for (std::size_t j = 0; j < n; ++j) {
                const double value = block_[i * n + j];
                if (value != 0.0) {
                    visit(Coefficient{static_cast<std::uint32_t>(i + 1),
                                      static_cast<std::uint32_t>(j + 1), value});
                }
            }
        }
    }

    /// The constant terms b_1..b_n at positions 0..n-1.
    const std::vector<double>& Constants() const { return constants_; }

    /// The diagonal entry of equation \p i (0 when absent).
    double Diagonal(std::uint32_t i) const;
    /// The first equation whose diagonal entry is absent or exactly 0, or 0 when there is none.
    std::uint32_t FirstZeroDiagonal() const;

private:
    std::uint32_t n_;
    bool dense_;
    std::vector<Coefficient> list_;
    std::vector<double> block_;
    std::vector<double> constants_;
};
