// Bracketed interpolation (Alefeld, Potra and Shi's enclosing method) within a sign change.
#include "equation/CalcEquationQuJianChaZhiFa.h"
#include "equation/BracketSearch.h"
#include "equation/EnclosingSteps.h"
#include "support/DebugChannel.h"

#include <cfloat>
#include <cmath>
#include <limits>

using quenmar::equation::Point;
using quenmar::platform::WriteMessage;

namespace {

// The width that counts as converged grows with the root, so that a tolerance of 0 still ends.
constexpr double kRelativeTolerance = 4.0 * DBL_EPSILON;

// An iteration may evaluate f four times and is sure to halve the interval only once, so on an f
// that interpolates badly (a pole, a step) it can fall far behind bisection. Iterations go on
// only while the evaluations spent, with the next iteration's excess, stay within a quarter more
// than the halvings achieved plus one iteration; bisection finishes otherwise. Interpolation that
// starts slowly and then converges fast keeps its chance, and no f costs much more than bisection.
constexpr int kIterationExcess = 3;
constexpr int kPaceSlack = 4;

bool IsFinite(double x) {
    return x - x == 0.0;
}

bool OppositeSigns(double p, double q) {
    return (p < 0.0 && q > 0.0) || (p > 0.0 && q < 0.0);
}

enum class State { Running, Solved, FunctionFailed, LimitReached };

// One solve within [a, b]: the interval, the two points it has discarded last (d, then e) for
// the interpolations, and the count of evaluations against the limit.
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
    const Point& Root() const { return root_; }

private:
    double HalfWidth() const { return b_.x * 0.5 - a_.x * 0.5; }
    double Tolerance() const { return x_eps_ + kRelativeTolerance * std::fabs(Best().x); }
    bool OnPace() const {
        const long long achieved = quenmar::equation::HalvingsDone(half_width_, HalfWidth());
        const long long spent = evaluations_ - start_evaluations_;
        return spent + kIterationExcess <= kPaceSlack + achieved + achieved / 4;
    }
    State Shrink(double c);
    State Converged();
    State Iterate();

    CalcEquation& equation_;
    Point a_;
    Point b_;
    Point d_;
    Point e_;
    bool e_known_ = false;
    Point root_;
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
        root_ = Best();
        return State::Solved;
    }
    if (evaluations_ >= max_eval_) {
        return State::LimitReached;
    }
    return State::Running;
}

// Evaluates f at c, kept well inside the interval, and keeps the half where the sign changes;
// the other end becomes d.
State Enclosure::Shrink(double c) {
    // A point at or beyond an end, or too close to one, would shrink the interval by next to
    // nothing: it moves a margin inside. Near the root that margin is what makes the last step
    // land on the far side of it, so that the interval closes from both ends.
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
    if (fc == 0.0) {
        a_ = p;
        b_ = p;
        root_ = p;
        return State::Solved;
    }
    if (OppositeSigns(fc, a_.f)) {
        d_ = b_;
        b_ = p;
    } else {
        d_ = a_;
        a_ = p;
    }
    if (std::fabs(fc) <= f_eps_) {
        root_ = p;
        return State::Solved;
    }
    return Converged();
}

// One iteration: two interpolation steps, a double-length secant step from the better end, and
// a bisection step where the three together did not halve the interval.
State Enclosure::Iterate() {
    using quenmar::equation::InverseCubicPoint;
    using quenmar::equation::NewtonQuadraticPoint;
    const double width = b_.x - a_.x;
    const auto interpolate = [this](int newton_steps) {
        double c =
            e_known_ ? InverseCubicPoint(a_, b_, d_, e_) : std::numeric_limits<double>::quiet_NaN();
        if (!(c > a_.x && c < b_.x)) {
            c = NewtonQuadraticPoint(a_, b_, d_, newton_steps);
        }
        return c;
    };

    double c = interpolate(2);
    e_ = d_;
    e_known_ = true;
    State state = Shrink(c);
    if (state != State::Running) {
        return state;
    }
    state = Shrink(interpolate(3));
    if (state != State::Running) {
        return state;
    }
    const Point kept = d_;

    const Point u = Best();
    c = u.x - (2.0 * u.f) / quenmar::equation::Slope(a_, b_);
    if (!(std::fabs(c - u.x) <= 0.5 * (b_.x - a_.x))) {
        c = quenmar::equation::Midpoint(a_.x, b_.x);
    }
    state = Shrink(c);
    if (state != State::Running) {
        return state;
    }
    if (b_.x - a_.x < 0.5 * width) {
        e_ = kept;
        return State::Running;
    }
    e_ = d_;
    return Shrink(quenmar::equation::Midpoint(a_.x, b_.x));
}

State Enclosure::Run() {
    State state = Converged();
    if (state != State::Running) {
        return state;
    }
    state = Shrink(quenmar::equation::SecantPoint(a_, b_));
    while (state == State::Running) {
        state = OnPace() ? Iterate() : Shrink(quenmar::equation::Midpoint(a_.x, b_.x));
    }
    return state;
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
    keep_best(state == State::Solved ? enclosure.Root() : enclosure.Best());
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
