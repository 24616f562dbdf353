// quenmar-solve root EXPR (--bisect ... | --secant ...) --iter M --eps E [--ftol F] [--json]
#pragma once

#include <string>

class MessageLog;

struct RootOptions {
    enum class Method { Bisection, Secant };

    std::string expression;
    Method method = Method::Bisection;
    // Bisection: the bracket search's start, step and number of steps on each side.
    double start = 0.0;
    double step = 0.0;
    int count = 0;
    // Secant: the two start points.
    double x0 = 0.0;
    double x1 = 0.0;
    // Both: the iteration limit and the tolerance (on |f| for bisection, on the change of x for
    // the secant method).
    int iter = 0;
    double eps = 0.0;
    /// The largest |f(x)| accepted for the answer; infinity accepts every finite f(x).
    double ftol = 1e-6;
    bool json = false;
};

/// \brief Solves f(x) = 0 for f given by options.expression with CalcEquationErFenFa or
/// CalcEquationXuanQueFa, and reports the outcome.
///
/// Where f cannot be evaluated, the solver's error flag is raised; the first such point and the
/// reason are named on standard error after the solve. The answer counts as solved only when
/// f(x) is finite and |f(x)| <= options.ftol.
/// \param log the library's messages.
/// \returns the exit status.
/// \throws InputError for an expression that cannot be parsed.
int RunRoot(const RootOptions& options, const MessageLog& log);

/// The command line that runs \p options, for showing it (the expression in single quotes).
std::string RootCommandLine(const RootOptions& options);
