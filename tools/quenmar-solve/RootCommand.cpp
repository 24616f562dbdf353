// The root command: an expression as f, one of the three single-equation solvers.
#include "RootCommand.h"
#include "ExpressionEquation.h"
#include "Format.h"
#include "Json.h"
#include "MessageLog.h"
#include "Outcome.h"
#include "StandardOutput.h"

#include <QuenmarEquations.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <utility>

namespace {

// The shortest text that reads back as the same double: what a person would type.
std::string Shortest(double value) {
    // The longest shortest form, such as -2.2250738585072014e-308, takes 24 characters, so 32
    // leave room. to_chars writes no terminating null, which is why the string is built from two
    // pointers.
    char text[32];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return ec == std::errc() ? std::string(text, end) : FormatDouble(value);
}

// The name goes both into the summary sentences and into the JSON member "method", so new wording
// here also changes what programs read.
const char* MethodName(RootOptions::Method method) {
    switch (method) {
    case RootOptions::Method::Bisection:
        return "bisection";
    case RootOptions::Method::Secant:
        return "secant";
    case RootOptions::Method::Bracketed:
        break;
    }
    return "bracketed interpolation";
}

// Only a count of exactly 1 takes the singular: "1 evaluation of f", but "0 evaluations of f".
std::string Evaluations(long long count) {
    return std::to_string(count) + (count == 1 ? " evaluation" : " evaluations") + " of f";
}

// Failure() compares this with whole log entries, so it must equal the library's message (the
// divisor is zero, the solve fails) byte for byte in UTF-8. With any difference the general
// sentence is given instead.
constexpr const char kDivisorGuard[] = "除数为零,失败退出!";

// What a solve gave beyond its result: for the verdict and the report.
struct RootSolve {
    long long evaluations = 0;
    std::optional<double> fx; // f at the answer, when the library solved
    struct Point {
        double x;
        double fx;
    };
    // Empty when the solver offered no point; the failure sentence then ends after the number of
    // evaluations.
    std::optional<Point> best;
    std::optional<std::pair<double, double>> interval; // bracketed interpolation's, at a failure
};

// Builds the summary for a result other than 1, adding only what is known: the count, then the
// best point, then the interval that holds the root.
std::string Failure(const RootOptions& options, const RootSolve& solve, const MessageLog& log) {
    const std::string method = MethodName(options.method);
    std::string text =
        "not solved: " + method + " returned 0 after " + Evaluations(solve.evaluations);
    if (!solve.best) {
        return text;
    }
    const std::string best =
        "x = " + FormatDouble(solve.best->x) + ", where f(x) = " + Brief(solve.best->fx);
    const std::vector<std::string>& messages = log.Messages();
    const bool guard = std::find(messages.begin(), messages.end(), kDivisorGuard) != messages.end();
    // The guard message alone proves nothing about the root. For x^2 - 2 from -1 and 1, f is -1 at
    // both points, so the secant's divisor is 0 far from a root; |f| = 1 is then above --ftol and
    // the general sentence is used.
    if (options.method == RootOptions::Method::Secant && guard &&
        std::fabs(solve.best->fx) <= options.ftol) {
        // The points had closed in on the root until f at the last two agreed to rounding; the
        // guard then stopped the method before a step small enough for --eps.
        return text + ": it had reached " + best +
               ", the root to rounding, before x changed by at most --eps " + Brief(options.eps) +
               ", and then met its divisor guard; a looser --eps ends it there";
    }
    text += "; best estimate " + best;
    if (solve.interval) {
        text += "; the root lies between " + FormatDouble(solve.interval->first) + " and " +
                FormatDouble(solve.interval->second);
    }
    return text;
}

// Sets the status and summary by the first test that fails: the library's result, then a finite
// f(x), then --ftol. outcome.result itself stays as the library gave it. For a result of 1,
// RunRoot() must have stored x in outcome.x beforehand, because front() is read here.
void Judge(Outcome& outcome, const RootOptions& options, const RootSolve& solve,
           const MessageLog& log) {
    const std::string method = MethodName(options.method);
    if (outcome.result != 1) {
        outcome.status = kExitNotSolved;
        outcome.summary = Failure(options, solve, log);
        return;
    }
    const double fx = solve.fx.value_or(0.0);
    const std::string at = " at x = " + FormatDouble(outcome.x.front());
    // This needs its own test ahead of the bound: with --ftol inf, an infinite f(x) would pass the
    // comparison below.
    if (!std::isfinite(fx)) {
        outcome.status = kExitNotSolved;
        outcome.summary = "not solved: f(x) = " + FormatDouble(fx) + at +
                          " is not a finite number, although " + method + " returned 1";
        return;
    }
    const std::string value = "f(x) = " + Brief(fx) + at;
    if (!(std::fabs(fx) <= options.ftol)) {
        // The method's own stopping rule explains the refusal. Bisection with --eps 0.01 may stop
        // at f = 0.005, which is still above the default --ftol of 1e-6.
        const char* why =
            options.method == RootOptions::Method::Secant
                ? "the secant method stops when x changes by at most --eps, which need not make "
                  "f small"
            : options.method == RootOptions::Method::Bisection
                ? "bisection stops when |f(mid)| <= --eps"
                : "bracketed interpolation stops when the interval is narrow, which need not make "
                  "f small where f jumps";
        outcome.status = kExitNotSolved;
        outcome.summary = "not solved: " + value + ", |f(x)| is above --ftol " +
                          Brief(options.ftol) + " (" + method + " returned 1 after " +
                          Evaluations(solve.evaluations) + "; " + why + ")";
        return;
    }
    outcome.status = kExitSolved;
    outcome.summary =
        "solved by " + method + ": " + value + " after " + Evaluations(solve.evaluations);
}

// A template because each solver gives a different ExpressionEquation type. Call it after
// ClacValue() and before the equation goes out of scope; the count and the point are copied, so
// they outlive it.
template <class Equation> void Record(Equation& equation, RootSolve& solve) {
    solve.evaluations = equation.Evaluations();
    if (equation.Best()) {
        solve.best = RootSolve::Point{equation.Best()->x, equation.Best()->fx};
    }
}

// Writes the key in both cases, so a reader finds null rather than a missing member.
void JsonNumberOrNull(JsonWriter& json, const char* key, std::optional<double> value) {
    json.Key(key);
    if (value) {
        json.Number(*value);
    } else {
        json.Null();
    }
}

} // namespace

// One Expression serves both the solver and the check of its answer, so FirstFailure() covers the
// two. It is therefore asked only after f has been evaluated at the answer.
int RunRoot(const RootOptions& options, MessageLog& log) {
    Expression expression(options.expression);
    Outcome outcome;
    double x = 0.0;
    RootSolve solve;
    switch (options.method) {
    case RootOptions::Method::Bisection: {
        ExpressionEquation<CalcEquationErFenFa> equation(expression, options.start, options.step,
                                                         options.count, options.iter, options.eps);
        outcome.result = equation.ClacValue(x);
        Record(equation, solve);
        break;
    }
    case RootOptions::Method::Secant: {
        ExpressionEquation<CalcEquationXuanQueFa> equation(expression, options.x0, options.x1,
                                                           options.iter, options.eps);
        outcome.result = equation.ClacValue(x);
        Record(equation, solve);
        break;
    }
    case RootOptions::Method::Bracketed: {
        // The library reports the interval and its better end; f 0 only where it is exactly 0.
        using Equation = ExpressionEquation<CalcEquationQuJianChaZhiFa>;
        // The two ways to give the interval use different constructors, and the object must
        // outlive the if; hence an optional filled by emplace.
        std::optional<Equation> equation;
        if (options.bracket_given) {
            equation.emplace(expression, options.a, options.b, options.iter, options.eps, 0.0);
        } else {
            equation.emplace(expression, options.start, options.step, options.count, options.iter,
                             options.eps, 0.0);
        }
        outcome.result = equation->ClacValue(x);
        Record(*equation, solve);
        double best_x = 0.0;
        double best_fx = 0.0;
        // The library's own best point, when it has one, replaces the one that Record() took from
        // the equation.
        if (equation->GetBestValue(best_x, best_fx)) {
            solve.best = RootSolve::Point{best_x, best_fx};
        }
        double lo = 0.0;
        double hi = 0.0;
        if (outcome.result != 1 && equation->GetYouGenQuJian(lo, hi)) {
            solve.interval = std::make_pair(lo, hi);
        }
        break;
    }
    }
    if (outcome.result == 1) {
        outcome.x.push_back(x);
        // This evaluation is not in the reported count, which Record() has copied already.
        solve.fx = expression.Value(x);
    }
    if (const auto& failure = expression.FirstFailure()) {
        // Text still buffered for standard output goes out first, so that the two streams keep
        // their order on a shared terminal.
        standard_output::Flush();
        std::fprintf(stderr, "quenmar-solve: f cannot be evaluated at x = %s: %s\n",
                     FormatDouble(failure->x).c_str(), failure->reason.c_str());
    }
    Judge(outcome, options, solve, log);
    return Report(outcome, options.json, /*scalar=*/true, log, [&](JsonWriter& json) {
        json.Key("method");
        json.String(MethodName(options.method));
        JsonNumberOrNull(json, "fx", solve.fx);
        json.Key("evaluations");
        json.Integer(solve.evaluations);
        // The answer when solved; else the point of smallest |f| evaluated.
        const bool solved = outcome.result == 1;
        // Here solved means that the library returned 1, not that Judge() agreed. An answer
        // refused by --ftol is thus still given as best_x, with its f(x) as best_fx.
        JsonNumberOrNull(json, "best_x",
                         solved       ? std::optional<double>(x)
                         : solve.best ? std::optional<double>(solve.best->x)
                                      : std::nullopt);
        JsonNumberOrNull(json, "best_fx",
                         solved       ? solve.fx
                         : solve.best ? std::optional<double>(solve.best->fx)
                                      : std::nullopt);
    });
}

std::string RootCommandLine(const RootOptions& options) {
    std::string line = "quenmar-solve root '" + options.expression + "'";
    // Shared by bisection and by bracketed interpolation without a given interval, since both
    // begin with the same search.
    const auto search = [&] {
        return " --start " + Shortest(options.start) + " --step " + Shortest(options.step) +
               " --count " + std::to_string(options.count);
    };
    switch (options.method) {
    case RootOptions::Method::Bisection:
        line += " --bisect" + search();
        break;
    case RootOptions::Method::Secant:
        line += " --secant --x0 " + Shortest(options.x0) + " --x1 " + Shortest(options.x1);
        break;
    case RootOptions::Method::Bracketed:
        line += options.bracket_given
                    ? " --bracket " + Shortest(options.a) + " " + Shortest(options.b)
                    : search();
        break;
    }
    // The limit and tolerance are written even at their defaults, but --ftol only when it differs.
    // For x^2 - 2 on 0 to 2 with default settings the line is: quenmar-solve root 'x^2 - 2'
    // --bracket 0 2 --iter 100 --eps 0
    line += " --iter " + std::to_string(options.iter) + " --eps " + Shortest(options.eps);
    if (options.ftol != RootOptions{}.ftol) {
        line += " --ftol " + Shortest(options.ftol);
    }
    if (options.json) {
        line += " --json";
    }
    return line;
}
