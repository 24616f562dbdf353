// How well a solution satisfies the system it was given.
#pragma once

#include "SystemCopy.h"

#include <vector>

/// \brief The residual r = A x - b of a solution, and its size relative to the data.
struct Residual {
    double norm_r; ///< ||A x - b|| in the infinity norm
    double norm_a; ///< ||A||, the largest sum of |a_ij| over a row
    double norm_x; ///< ||x||
    double norm_b; ///< ||b||
    /// ||A x - b|| / (||A|| ||x|| + ||b||): 0 for an exact solution; about the unit roundoff
    /// (1.1e-16) for a solution as good as rounding allows, whatever the system's condition.
    double relative;
};

/// \brief Computes the residual of \p x, finite values of n unknowns, for the system \p system.
///
/// Each row is summed in long double with compensation (Neumaier's), so that the residual of a
/// good solution is not lost in the rounding of its own sum; the products are formed in long
/// double too. Where long double is no wider than double (MSVC), the compensation remains.
Residual ComputeResidual(const SystemCopy& system, const std::vector<double>& x);
