// The root command: an expression as f, one of the two single-equation solvers.
#include "RootCommand.h"
#include "ExpressionEquation.h"
#include "Format.h"
#include "Outcome.h"

#include <QuenmarEquations.h>

#include <charconv>
#include <cstdio>

namespace {

// The shortest text that reads back as the same double: what a person would type.
std::string Shortest(double value) {
    char text[32];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return ec == std::errc() ? std::string(text, end) : FormatDouble(value);
}

} // namespace

int RunRoot(const RootOptions& options, const std::vector<std::string>& messages) {
    Expression expression(options.expression);
    Outcome outcome;
    double x = 0.0;
    if (options.method == RootOptions::Method::Bisection) {
        ExpressionEquation<CalcEquationErFenFa> equation(expression, options.start, options.step,
                                                         options.count, options.iter, options.eps);
        outcome.result = equation.ClacValue(x);
    } else {
        ExpressionEquation<CalcEquationXuanQueFa> equation(expression, options.x0, options.x1,
                                                           options.iter, options.eps);
        outcome.result = equation.ClacValue(x);
    }
    if (outcome.result == 1) {
        outcome.x.push_back(x);
    }
    if (const auto& failure = expression.FirstFailure()) {
        std::fflush(stdout);
        std::fprintf(stderr, "quenmar-solve: f cannot be evaluated at x = %s: %s\n",
                     FormatDouble(failure->x).c_str(), failure->reason.c_str());
    }
    return Report(outcome, options.json, /*scalar=*/true, messages);
}

std::string RootCommandLine(const RootOptions& options) {
    std::string line = "quenmar-solve root '" + options.expression + "'";
    if (options.method == RootOptions::Method::Bisection) {
        line += " --bisect --start " + Shortest(options.start) + " --step " +
                Shortest(options.step) + " --count " + std::to_string(options.count);
    } else {
        line += " --secant --x0 " + Shortest(options.x0) + " --x1 " + Shortest(options.x1);
    }
    line += " --iter " + std::to_string(options.iter) + " --eps " + Shortest(options.eps);
    if (options.json) {
        line += " --json";
    }
    return line;
}
