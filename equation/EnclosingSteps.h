// Library-internal: the trial points of the bracketed interpolation solver, each computed in one
// fixed order of operations. A trial point may fall outside the interval or be NaN; the solver
// checks it before it evaluates f there.
#pragma once

namespace quenmar::equation {

struct Point {
    double x = 0.0;
    double f = 0.0;
};

/// The midpoint of [a, b], formed so that it cannot overflow for finite ends.
double Midpoint(double a, double b);

/// The slope f[a, b] = (f(b) - f(a)) / (b - a).
double Slope(const Point& a, const Point& b);

/// The zero of the chord through a and b.
double SecantPoint(const Point& a, const Point& b);

/// \brief The zero of the quadratic through a, b and d, found by \p steps Newton steps from the
/// end of [a, b] where the quadratic bends away from the axis; the chord's zero where the
/// quadratic is in fact a line.
double NewtonQuadraticPoint(const Point& a, const Point& b, const Point& d, int steps);

/// \brief The value at 0 of the cubic in f that passes through the four points (inverse
/// interpolation), by Neville's scheme on the distances from a.x.
/// \returns NaN when two of the four values of f are equal.
double InverseCubicPoint(const Point& a, const Point& b, const Point& d, const Point& e);

/// \brief How many times \p from can be halved and stay at least \p to: the halvings that
/// bisection would have needed to shrink an interval so far. Exact: halving a double is exact
/// until it underflows.
int HalvingsDone(double from, double to);

} // namespace quenmar::equation
