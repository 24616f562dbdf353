// Bracketed interpolation (Brent's method) within a sign change.
#include "equation/CalcEquationQuJianChaZhiFa.h"
#include "equation/BracketSearch.h"
#include "equation/EnclosingSteps.h"
#include "support/DebugChannel.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

using quenmar::equation::Point;
using quenmar::platform::WriteMessage;

namespace {

// The width that counts as converged grows with the root, so that a tolerance of 0 still ends.
constexpr double kRelativeTolerance = 4.0 * DBL_EPSILON;

// A step of interpolation costs an evaluation and need not shrink the interval much, so on an f
// that interpolates badly (a pole, a step) the solve could fall far behind bisection. It may
// spend a quarter more than the bisections needed from the first interval to the tolerance, plus
// a few: a step interpolates only while that step and bisection for the rest would stay within
// this budget, and bisects otherwise. The budget is for the whole solve, not for each stretch of
// it: interpolation that starts slowly usually ends by gaining dozens of halvings in a few
// evaluations, and is not cut off before it can.
constexpr int kPaceSlack = 5;

bool IsFinite(double x) {
    return x - x == 0.0;
}

bool OppositeSigns(double p, double q) {
    return (p < 0.0 && q > 0.0) || (p > 0.0 && q < 0.0);
}

enum class State { Running, Solved, FunctionFailed, LimitReached };

// One solve within [a, b], by Brent's method: the interval, the point evaluated last, and the
// count of evaluations against the limit.
class Enclosure {
public:
    Enclosure(CalcEquation& equation, Point a, Point b, long long evaluations, int max_eval,
              double x_eps, double f_eps)
        : equation_(equation), a_(a), b_(b), evaluations_(evaluations), max_eval_(max_eval),
          x_eps_(x_eps), f_eps_(f_eps) {
        half_width_ = HalfWidth();
        start_evaluations_ = evaluations_;
    }

    State Run();

    long long Evaluations() const { return evaluations_; }
    double A() const { return a_.x; }
    double B() const { return b_.x; }
    const Point& Best() const { return std::fabs(b_.f) < std::fabs(a_.f) ? b_ : a_; }

private:
    double HalfWidth() const { return b_.x * 0.5 - a_.x * 0.5; }
    double Tolerance() const { return x_eps_ + kRelativeTolerance * std::fabs(Best().x); }
    // The bisections that shrink an interval of half width \p from to the tolerance at the end
    // of the interval farther from 0: the tolerance at the root is no larger, so that the budget
    // is never more than a quarter of what bisection needs.
    long long BisectionsFrom(double from) const {
        const double largest = std::max(std::fabs(a_.x), std::fabs(b_.x));
        const double tolerance = std::max(x_eps_, 0.0) + kRelativeTolerance * largest;
        return 1 + quenmar::equation::HalvingsDone(from, 0.5 * tolerance);
    }
    // Whether one more step of interpolation keeps the solve within its budget.
    bool MayInterpolate() const {
        const long long needed = BisectionsFrom(half_width_);
        const long long spent = evaluations_ - start_evaluations_;
        const long long remaining = BisectionsFrom(HalfWidth());
        return spent + remaining <= needed + needed / 4 + kPaceSlack;
    }
    State Shrink(double c, Point& evaluated);
    State Converged();

    CalcEquation& equation_;
    Point a_;
    Point b_;
    long long evaluations_;
    double half_width_ = 0.0;
    long long start_evaluations_ = 0;
    int max_eval_;
    double x_eps_;
    double f_eps_;
};

State Enclosure::Converged() {
    const double mid = quenmar::equation::Midpoint(a_.x, b_.x);
    if (b_.x - a_.x <= Tolerance() || !(mid > a_.x && mid < b_.x)) {
        return State::Solved;
    }
    if (evaluations_ >= max_eval_) {
        return State::LimitReached;
    }
    return State::Running;
}

// Evaluates f at c, kept inside the interval, and keeps the half where the sign changes; the
// point evaluated is \p evaluated.
State Enclosure::Shrink(double c, Point& evaluated) {
    // A point at or beyond an end, or too close to one, would shrink the interval by next to
    // nothing: it moves a margin inside.
    const double margin = 0.25 * Tolerance();
    const double mid = quenmar::equation::Midpoint(a_.x, b_.x);
    if (std::isnan(c) || b_.x - a_.x <= 4.0 * margin) {
        c = mid;
    } else if (!(c >= a_.x + margin)) {
        c = a_.x + margin;
    } else if (!(c <= b_.x - margin)) {
        c = b_.x - margin;
    }
    if (!(c > a_.x && c < b_.x)) {
        c = mid;
    }
    const double fc = equation_.CalcFunValue(c);
    ++evaluations_;
    if (!equation_.NoError() || std::isnan(fc)) {
        return State::FunctionFailed;
    }
    const Point p{c, fc};
    evaluated = p;
    if (fc == 0.0) {
        a_ = p;
        b_ = p;
        return State::Solved;
    }
    if (OppositeSigns(fc, a_.f)) {
        b_ = p;
    } else {
        a_ = p;
    }
    // No end had |f| within the tolerance before, so p is now the better end.
    if (std::fabs(fc) <= f_eps_) {
        return State::Solved;
    }
    return Converged();
}

// Brent's method. b is the end of the interval with the smaller |f|, c the other end, a the
// point b was before the last step (c itself where c has just changed). Each step goes from b:
// by inverse quadratic interpolation through a, b and c, or by the secant through a and b where
// a is c; by bisection where that point falls outside the three quarters of the interval next to
// b, or where the steps do not shrink fast enough (a step no shorter than half the one before
// the last); and at least half the tolerance, so that the last step lands beyond the root.
State Enclosure::Run() {
    State state = Converged();
    if (state != State::Running) {
        return state;
    }
    Point b = Best();
    Point c = b.x == a_.x ? b_ : a_;
    Point a = c;
    double step = b.x - a.x;
    double step_before = step;
    for (;;) {
        // A negative x tolerance makes no step shorter than the relative one.
        const double tol = 0.5 * std::max(Tolerance(), kRelativeTolerance * std::fabs(b.x));
        const double half = 0.5 * c.x - 0.5 * b.x;
        if (std::fabs(step_before) < tol || std::fabs(a.f) <= std::fabs(b.f) || !MayInterpolate()) {
            step = half;
            step_before = half;
        } else {
            double p;
            double q;
            const double s = b.f / a.f;
            if (a.x == c.x) {
                p = 2.0 * half * s;
                q = 1.0 - s;
            } else {
                const double t = a.f / c.f;
                const double r = b.f / c.f;
                p = s * (2.0 * half * t * (t - r) - (b.x - a.x) * (r - 1.0));
                q = (t - 1.0) * (r - 1.0) * (s - 1.0);
            }
            if (p > 0.0) {
                q = -q;
            } else {
                p = -p;
            }
            const double limit = step_before;
            step_before = step;
            if (2.0 * p < 3.0 * half * q - std::fabs(tol * q) && p < std::fabs(0.5 * limit * q)) {
                step = p / q;
            } else {
                step = half;
                step_before = half;
            }
        }
        a = b;
        const double x = std::fabs(step) > tol ? b.x + step : (half > 0.0 ? b.x + tol : b.x - tol);
        state = Shrink(x, b);
        if (state != State::Running) {
            return state;
        }
        if (!OppositeSigns(b.f, c.f)) {
            c = a;
            step = b.x - a.x;
            step_before = step;
        }
        if (std::fabs(c.f) < std::fabs(b.f)) {
            a = b;
            b = c;
            c = a;
        }
    }
}

} // namespace

CalcEquationQuJianChaZhiFa::CalcEquationQuJianChaZhiFa(double a, double b, int max_eval,
                                                       double x_eps, double f_eps)
    : m_nSearch(0), m_dA(a), m_dB(b), m_dStart(0.0), m_dStep(0.0), m_nStepNum(0),
      m_nMaxEval(max_eval), m_dXEps(x_eps), m_nFunCallNum(0), m_nHasQuJian(0), m_dLastA(0.0),
      m_dLastB(0.0), m_nHasBest(0), m_dBestX(0.0), m_dBestF(0.0) {
    m_dEps = f_eps;
}

CalcEquationQuJianChaZhiFa::CalcEquationQuJianChaZhiFa(double start, double step, int step_count,
                                                       int max_eval, double x_eps, double f_eps)
    : m_nSearch(1), m_dA(0.0), m_dB(0.0), m_dStart(start), m_dStep(step), m_nStepNum(step_count),
      m_nMaxEval(max_eval), m_dXEps(x_eps), m_nFunCallNum(0), m_nHasQuJian(0), m_dLastA(0.0),
      m_dLastB(0.0), m_nHasBest(0), m_dBestX(0.0), m_dBestF(0.0) {
    m_dEps = f_eps;
}

CalcEquationQuJianChaZhiFa::CalcEquationQuJianChaZhiFa(const CalcEquationQuJianChaZhiFa& other) =
    default;

CalcEquationQuJianChaZhiFa&
CalcEquationQuJianChaZhiFa::operator=(const CalcEquationQuJianChaZhiFa& other) = default;

CalcEquationQuJianChaZhiFa::~CalcEquationQuJianChaZhiFa() = default;

void CalcEquationQuJianChaZhiFa::InitQuJian(double a, double b) {
    m_nSearch = 0;
    m_dA = a;
    m_dB = b;
}

void CalcEquationQuJianChaZhiFa::InitSearch(double start, double step, int step_count) {
    m_nSearch = 1;
    m_dStart = start;
    m_dStep = step;
    m_nStepNum = step_count;
}

void CalcEquationQuJianChaZhiFa::InitTolerance(int max_eval, double x_eps, double f_eps) {
    m_nMaxEval = max_eval;
    m_dXEps = x_eps;
    m_dEps = f_eps;
}

int CalcEquationQuJianChaZhiFa::ClacValue(double& x) {
    m_nFunCallNum = 0;
    m_nHasQuJian = 0;
    m_nHasBest = 0;
    const auto keep_best = [this](const Point& p) {
        m_nHasBest = 1;
        m_dBestX = p.x;
        m_dBestF = p.f;
    };
    const auto solved_at = [&](const Point& p) {
        keep_best(p);
        m_nHasQuJian = 1;
        m_dLastA = p.x;
        m_dLastB = p.x;
        x = p.x;
        return 1;
    };

    Point a;
    Point b;
    long long evaluations = 0;
    if (m_nSearch != 0) {
        quenmar::equation::Bracket found;
        const int result = quenmar::equation::FindBracket(*this, m_dStart, m_dStep, m_nStepNum,
                                                          found, &m_nFunCallNum);
        if (!result) {
            WriteMessage(QE_MESSAGE_BRACKETED_NO_BRACKET);
            return 0;
        }
        if (found.grid_root) {
            return solved_at(Point{found.root, found.value_at_root});
        }
        a = Point{found.first_end, found.value_at_first};
        b = Point{found.second_end, found.value_at_second};
        // The search saw f keep its sign up to the grid point before the change: the interval
        // from there is one step wide instead of k steps.
        if (found.inner_known) {
            (found.first_end == m_dStart ? a : b) = Point{found.inner, found.value_at_inner};
        }
        const Point& better = std::fabs(b.f) < std::fabs(a.f) ? b : a;
        keep_best(better);
        if (std::fabs(better.f) <= m_dEps) {
            return solved_at(better);
        }
    } else {
        if (!IsFinite(m_dA) || !IsFinite(m_dB)) {
            WriteMessage(QE_MESSAGE_BRACKETED_NO_BRACKET);
            return 0;
        }
        // The ends one at a time: a root at the first needs no second evaluation.
        const double ends[2] = {m_dA, m_dB};
        Point values[2];
        for (int k = 0; k < 2; ++k) {
            const double fx = CalcFunValue(ends[k]);
            ++m_nFunCallNum;
            ++evaluations;
            if (!NoError() || std::isnan(fx)) {
                WriteMessage(QE_MESSAGE_BRACKETED_FUNCTION_FAILED);
                return 0;
            }
            values[k] = Point{ends[k], fx};
            if (k == 0 || std::fabs(fx) < std::fabs(values[0].f)) {
                keep_best(values[k]);
            }
            if (fx == 0.0 || std::fabs(fx) <= m_dEps) {
                return solved_at(values[k]);
            }
        }
        a = values[0];
        b = values[1];
    }
    if (b.x < a.x) {
        const Point t = a;
        a = b;
        b = t;
    }
    if (!OppositeSigns(a.f, b.f)) {
        WriteMessage(QE_MESSAGE_BRACKETED_NO_BRACKET);
        return 0;
    }

    Enclosure enclosure(*this, a, b, evaluations, m_nMaxEval, m_dXEps, m_dEps);
    const State state = enclosure.Run();
    m_nFunCallNum += enclosure.Evaluations() - evaluations;
    m_nHasQuJian = 1;
    m_dLastA = enclosure.A();
    m_dLastB = enclosure.B();
    keep_best(enclosure.Best());
    switch (state) {
    case State::Solved:
        x = m_dBestX;
        return 1;
    case State::FunctionFailed:
        WriteMessage(QE_MESSAGE_BRACKETED_FUNCTION_FAILED);
        return 0;
    case State::LimitReached:
    case State::Running:
        break;
    }
    WriteMessage(QE_MESSAGE_BRACKETED_EVALUATION_LIMIT);
    return 0;
}

long long CalcEquationQuJianChaZhiFa::GetFunCallNum() const {
    return m_nFunCallNum;
}

int CalcEquationQuJianChaZhiFa::GetYouGenQuJian(double& a, double& b) const {
    if (!m_nHasQuJian) {
        return 0;
    }
    a = m_dLastA;
    b = m_dLastB;
    return 1;
}

int CalcEquationQuJianChaZhiFa::GetBestValue(double& x, double& fx) const {
    if (!m_nHasBest) {
        return 0;
    }
    x = m_dBestX;
    fx = m_dBestF;
    return 1;
}
