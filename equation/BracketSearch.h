// Library-internal: the root-bracket search, with the function value at the first end when the
// search has it, so that bisection need not evaluate f there again.
#pragma once

class CalcEquation;

namespace quenmar::equation {

struct Bracket {
    double first_end = 0.0;
    double second_end = 0.0;
    double value_at_first = 0.0;
    bool value_at_first_known = false;
};

/// The search of CalcEquation::CalcYouGenQuJian(); \p out is written only on success.
int FindBracket(CalcEquation& equation, double start, double step, int count, Bracket& out);

} // namespace quenmar::equation
