// quenmar-solve root EXPR (--bracket A B | --start S --step H --count N [--bisect] |
//                          --secant --x0 A --x1 B) [--iter M] [--eps E] [--ftol F] [--json]
#pragma once

#include <string>

class MessageLog;

struct RootOptions {
    enum class Method { Bracketed, Bisection, Secant };

    std::string expression;
    Method method = Method::Bracketed;
    // Bracketed interpolation within a given interval (else after the bracket search).
    bool bracket_given = false;
    double a = 0.0;
    double b = 0.0;
    // Bisection and bracketed interpolation: the bracket search's start, step and number of
    // steps on each side.
    double start = 0.0;
    double step = 0.0;
    int count = 0;
    // Secant: the two start points.
    double x0 = 0.0;
    double x1 = 0.0;
    // The iteration limit (midpoints, steps, evaluations) and the tolerance (on |f| for bisection,
    // on the change of x for the secant method, on the interval's width for bracketed
    // interpolation).
    int iter = kDefaultIter;
    double eps = 0.0;
    /// The largest |f(x)| accepted for the answer; infinity accepts every finite f(x).
    double ftol = 1e-6;
    bool json = false;

    static constexpr int kDefaultIter = 100;
    /// --eps when not given: bisection and secant 1e-12, bracketed interpolation 0 (to rounding).
    static double DefaultEps(Method method) { return method == Method::Bracketed ? 0.0 : 1e-12; }
};

/// \brief Solves f(x) = 0 for f given by options.expression with CalcEquationQuJianChaZhiFa,
/// CalcEquationErFenFa or CalcEquationXuanQueFa, and reports the outcome.
///
/// Where f cannot be evaluated, the solver's error flag is raised; the first such point and the
/// reason are named on standard error after the solve. The answer counts as solved only when
/// f(x) is finite and |f(x)| <= options.ftol. A failed solve reports its best estimate: the point
/// of smallest |f| that it evaluated.
/// \param log the library's messages.
/// \returns the exit status.
/// \throws InputError for an expression that cannot be parsed.
int RunRoot(const RootOptions& options, MessageLog& log);

/// The command line that runs \p options, for showing it (the expression in single quotes).
std::string RootCommandLine(const RootOptions& options);
