// Bisection: bracket search, then halving until |f(mid)| meets the tolerance.
#include "equation/CalcEquationErFenFa.h"
#include "equation/BracketSearch.h"
#include "support/DebugChannel.h"

#include <cmath>

using quenmar::platform::WriteMessage;

CalcEquationErFenFa::CalcEquationErFenFa(double start, double step, int step_count, int max_iter,
                                         double eps)
    : m_dStart(start), m_dStep(step), m_nStepNum(step_count), m_nMaxIter(max_iter) {
    m_dEps = eps;
}

CalcEquationErFenFa::CalcEquationErFenFa(const CalcEquationErFenFa& other) = default;

CalcEquationErFenFa& CalcEquationErFenFa::operator=(const CalcEquationErFenFa& other) = default;

CalcEquationErFenFa::~CalcEquationErFenFa() = default;

int CalcEquationErFenFa::ClacValue(double& x) {
    quenmar::equation::Bracket bracket;
    if (!quenmar::equation::FindBracket(*this, m_dStart, m_dStep, m_nStepNum, bracket)) {
        WriteMessage(QE_MESSAGE_BISECTION_NO_BRACKET);
        return 0;
    }
    double a = bracket.first_end;
    double b = bracket.second_end;
    // f(a) is known from the search unless a is the edge of a grid root's interval; it is then
    // evaluated only if a halving step needs it.
    double fa = bracket.value_at_first;
    bool fa_known = bracket.value_at_first_known;

    double mid = (a + b) * 0.5;
    int counter = 1;
    double fm = CalcFunValue(mid);
    while (std::fabs(fm) > m_dEps && counter < m_nMaxIter) {
        if (!NoError()) {
            break;
        }
        if (!fa_known) {
            fa = CalcFunValue(a);
            fa_known = true;
        }
        if (fm * fa < 0) {
            b = mid;
        } else {
            a = mid;
            fa = fm;
        }
        mid = (a + b) * 0.5;
        ++counter;
        fm = CalcFunValue(mid);
    }
    // A NaN at the midpoint ends the loop like convergence would; it is a failure of f, not a
    // root, even when f did not raise the flag itself.
    if (!NoError() || std::isnan(fm)) {
        WriteMessage(QE_MESSAGE_BISECTION_FUNCTION_FAILED);
        return 0;
    }
    if (std::fabs(fm) > m_dEps) {
        WriteMessage(QE_MESSAGE_BISECTION_ITERATION_LIMIT);
        return 0;
    }
    x = mid;
    return 1;
}

int CalcEquationErFenFa::isExistYouGenQuJian() {
    double first_end = 0.0;
    double second_end = 0.0;
    return CalcYouGenQuJian(m_dStart, m_dStep, m_nStepNum, first_end, second_end);
}
