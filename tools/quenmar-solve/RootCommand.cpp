// The root command: an expression as f, one of the two single-equation solvers.
#include "RootCommand.h"
#include "ExpressionEquation.h"
#include "Format.h"
#include "Json.h"
#include "Outcome.h"
#include "StandardOutput.h"

#include <QuenmarEquations.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>

namespace {

// The shortest text that reads back as the same double: what a person would type.
std::string Shortest(double value) {
    // to_chars writes no terminator, so the string is built from the range up to end. A value of
    // 0.1 becomes "0.1", where 17 digits would give 0.10000000000000001.
    char text[32];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return ec == std::errc() ? std::string(text, end) : FormatDouble(value);
}

} // namespace

namespace {

const char* MethodName(RootOptions::Method method) {
    return method == RootOptions::Method::Bisection ? "bisection" : "secant";
}

std::string Evaluations(long long count) {
    return std::to_string(count) + (count == 1 ? " evaluation" : " evaluations") + " of f";
}

// Takes the cases in order: solver gave up, f(x) not finite, |f(x)| too large, solved. fx and
// outcome.x are looked at only when the result is 1, so both must be set by then.
void Judge(Outcome& outcome, const RootOptions& options, double fx, long long evaluations) {
    const std::string method = MethodName(options.method);
    if (outcome.result != 1) {
        outcome.status = kExitNotSolved;
        outcome.summary = "not solved: " + method + " returned 0 after " + Evaluations(evaluations);
        return;
    }
    const std::string at = " at x = " + FormatDouble(outcome.x.front());
    // Must come before the tolerance test: with an infinite ftol, |f(x)| = infinity would pass
    // that comparison.
    if (!std::isfinite(fx)) {
        outcome.status = kExitNotSolved;
        outcome.summary = "not solved: f(x) = " + FormatDouble(fx) + at +
                          " is not a finite number, although " + method + " returned 1";
        return;
    }
    const std::string value = "f(x) = " + Brief(fx) + at;
    // The negated comparison also rejects the answer when ftol is NaN. A solver's own success is
    // not enough: where f has a slope of 1e6, an x that is off by 1e-9 leaves |f(x)| near 1e-3,
    // far above the default 1e-6.
    if (!(std::fabs(fx) <= options.ftol)) {
        outcome.status = kExitNotSolved;
        outcome.summary =
            "not solved: " + value + ", |f(x)| is above --ftol " + Brief(options.ftol) + " (" +
            method + " returned 1 after " + Evaluations(evaluations) + "; " +
            (options.method == RootOptions::Method::Secant
                 ? "the secant method stops when x changes by at most --eps, which need not "
                   "make f small"
                 : "bisection stops when |f(mid)| <= --eps") +
            ")";
        return;
    }
    outcome.status = kExitSolved;
    outcome.summary = "solved by " + method + ": " + value + " after " + Evaluations(evaluations);
}

} // namespace

int RunRoot(const RootOptions& options, const MessageLog& log) {
    Expression expression(options.expression);
    Outcome outcome;
    double x = 0.0;
    long long evaluations = 0;
    // Each solver object lives only inside its branch, so its evaluation count is read there,
    // right after the solve.
    if (options.method == RootOptions::Method::Bisection) {
        ExpressionEquation<CalcEquationErFenFa> equation(expression, options.start, options.step,
                                                         options.count, options.iter, options.eps);
        outcome.result = equation.ClacValue(x);
        evaluations = equation.Evaluations();
    } else {
        ExpressionEquation<CalcEquationXuanQueFa> equation(expression, options.x0, options.x1,
                                                           options.iter, options.eps);
        outcome.result = equation.ClacValue(x);
        evaluations = equation.Evaluations();
    }
    // Stays empty when there is no answer to check, which keeps "not evaluated" apart from a true
    // f(x) = 0 in the JSON.
    std::optional<double> fx;
    if (outcome.result == 1) {
        outcome.x.push_back(x);
        // Evaluates f afresh at the returned x instead of relying on the solver's result. This
        // goes to the expression directly, after the count was taken, so it is not among the
        // reported evaluations.
        fx = expression.Value(x);
    }
    // Asked after the check above, so that a failure in that last evaluation can be named too.
    if (const auto& failure = expression.FirstFailure()) {
        standard_output::Flush();
        std::fprintf(stderr, "quenmar-solve: f cannot be evaluated at x = %s: %s\n",
                     FormatDouble(failure->x).c_str(), failure->reason.c_str());
    }
    // The 0.0 is only a filler for the unsolved case, where Judge returns before looking at it.
    Judge(outcome, options, fx.value_or(0.0), evaluations);
    // Capturing by reference works because Report calls the lambda before it returns. In text mode
    // the lambda is not called.
    return Report(outcome, options.json, /*scalar=*/true, log, [&](JsonWriter& json) {
        json.Key("method");
        json.String(MethodName(options.method));
        json.Key("fx");
        if (fx) {
            json.Number(*fx);
        } else {
            json.Null();
        }
        json.Key("evaluations");
        json.Integer(evaluations);
    });
}

// Writes only the options of the chosen method, then those common to both. Numbers go through
// Shortest so that they read back as the same doubles and a rerun starts from identical values.
std::string RootCommandLine(const RootOptions& options) {
    std::string line = "quenmar-solve root '" + options.expression + "'";
    if (options.method == RootOptions::Method::Bisection) {
        line += " --bisect --start " + Shortest(options.start) + " --step " +
                Shortest(options.step) + " --count " + std::to_string(options.count);
    } else {
        line += " --secant --x0 " + Shortest(options.x0) + " --x1 " + Shortest(options.x1);
    }
    line += " --iter " + std::to_string(options.iter) + " --eps " + Shortest(options.eps);
    // Comparing with a default-constructed RootOptions keeps this in step with the default in the
    // header; at 1e-6 the option is left out.
    if (options.ftol != RootOptions{}.ftol) {
        line += " --ftol " + Shortest(options.ftol);
    }
    if (options.json) {
        line += " --json";
    }
    return line;
}
