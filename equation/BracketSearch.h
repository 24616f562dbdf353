// Library-internal: the root-bracket search, with the function values the search already has, so
// that the solvers built on it need not evaluate f there again.
#pragma once

class CalcEquation;

namespace quenmar::equation {

struct Bracket {
    double first_end = 0.0;
    double second_end = 0.0;
    double value_at_first = 0.0;
    bool value_at_first_known = false;
    // A sign change: f at the second end. A grid root: the grid point and f there, the interval
    // being the one step centred on it.
    double value_at_second = 0.0;
    bool grid_root = false;
    double root = 0.0;
    double value_at_root = 0.0;
    // A sign change: the grid point one step nearer to start on the same side (start itself
    // after one step), where f had the sign of f(start); the interval from there to the far end
    // holds the sign change too, and is one step wide. Not known when f was NaN there.
    bool inner_known = false;
    double inner = 0.0;
    double value_at_inner = 0.0;
};

/// The search of CalcEquation::CalcYouGenQuJian(); \p out is written only on success.
/// \p evaluations, when given, is increased by the number of evaluations of f.
int FindBracket(CalcEquation& equation, double start, double step, int count, Bracket& out,
                long long* evaluations = nullptr);

} // namespace quenmar::equation
