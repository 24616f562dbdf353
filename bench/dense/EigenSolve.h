// Eigen's LU with partial pivoting, in a unit compiled for this machine's processor, so that
// Eigen runs as fast as it can here (see CMakeLists.txt).
#pragma once

#include <memory>

/// A system held as Eigen matrices, solved by PartialPivLU.
class EigenSystem {
public:
    /// Column-major n x n coefficients and the right-hand side.
    EigenSystem(const double* column_major, const double* rhs, unsigned n);
    ~EigenSystem();
    EigenSystem(const EigenSystem&) = delete;
    EigenSystem& operator=(const EigenSystem&) = delete;

    /// compute() then solve(); returns the sum of the unknowns.
    double Solve() const;

private:
    struct Data;
    std::unique_ptr<Data> data_;
};
