// Outward search, alternating sides, for a grid zero or a sign change against f(start).
#include "equation/BracketSearch.h"
#include "equation/CalcEquation.h"

#include <cmath>

namespace quenmar::equation {

namespace {

struct Point {
    double x;
    double f;
};

Bracket AroundGridRoot(double x, double fx, double step) {
    Bracket b;
    b.first_end = x - step * 0.5;
    b.second_end = x + step * 0.5;
    b.grid_root = true;
    b.root = x;
    b.value_at_root = fx;
    return b;
}

Bracket SignChange(double first, double f_first, double second, double f_second,
                   const Point& inner) {
    Bracket b;
    b.first_end = first;
    b.second_end = second;
    b.value_at_first = f_first;
    b.value_at_first_known = true;
    b.value_at_second = f_second;
    b.inner_known = !std::isnan(inner.f);
    b.inner = inner.x;
    b.value_at_inner = inner.f;
    return b;
}

} // namespace

int FindBracket(CalcEquation& equation, double start, double step, int count, Bracket& out,
                long long* evaluations) {
    long long unused = 0;
    long long& evaluated = evaluations != nullptr ? *evaluations : unused;
    // The flag is never cleared here, so once it is raised no later test can succeed and the
    // search may stop at once.
    const double f_start = equation.CalcFunValue(start);
    ++evaluated;
    if (!equation.NoError()) {
        return 0;
    }
    if (CalcEquation::DoubleIsZero(f_start)) {
        out = AroundGridRoot(start, f_start, step);
        return 1;
    }
    Point last_plus{start, f_start};
    Point last_minus{start, f_start};
    // A 64-bit counter, so that a count of INT_MAX ends without overflow.
    for (long long k = 1; k <= count; ++k) {
        const double d = static_cast<double>(k) * step;

        const double x_plus = start + d;
        const double f_plus = equation.CalcFunValue(x_plus);
        ++evaluated;
        if (!equation.NoError()) {
            return 0;
        }
        if (CalcEquation::DoubleIsZero(f_plus)) {
            out = AroundGridRoot(x_plus, f_plus, step);
            return 1;
        }
        if (f_plus * f_start < 0) {
            out = SignChange(start, f_start, x_plus, f_plus, last_plus);
            return 1;
        }
        last_plus = Point{x_plus, f_plus};

        const double x_minus = start - d;
        const double f_minus = equation.CalcFunValue(x_minus);
        ++evaluated;
        if (!equation.NoError()) {
            return 0;
        }
        if (CalcEquation::DoubleIsZero(f_minus)) {
            out = AroundGridRoot(x_minus, f_minus, step);
            return 1;
        }
        if (f_minus * f_start < 0) {
            out = SignChange(x_minus, f_minus, start, f_start, last_minus);
            return 1;
        }
        last_minus = Point{x_minus, f_minus};
    }
    return 0;
}

} // namespace quenmar::equation
