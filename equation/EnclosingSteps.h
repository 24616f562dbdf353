// Library-internal: helpers of the bracketed interpolation solver, each computed in one fixed
// order of operations.
#pragma once

namespace quenmar::equation {

struct Point {
    double x = 0.0;
    double f = 0.0;
};

/// The midpoint of [a, b], formed so that it cannot overflow for finite ends.
double Midpoint(double a, double b);

/// \brief How many times \p from can be halved and stay at least \p to: the halvings that
/// bisection would have needed to shrink an interval so far. Exact: halving a double is exact
/// until it underflows.
int HalvingsDone(double from, double to);

} // namespace quenmar::equation
