// The demo: what each command does, on examples small enough to read.
#include "Demo.h"
#include "Format.h"
#include "LinearSolver.h"
#include "MessageLog.h"
#include "RootCommand.h"
#include "StandardOutput.h"

#include <cmath>
#include <cstdio>

namespace {

// The system of examples/data/tridiagonal.mtx: A x = b with x = (1, 2, 3).
constexpr unsigned kUnknowns = 3;
constexpr double kCoefficients[kUnknowns][kUnknowns] = {
    {3.0, -2.0, 0.0},
    {-2.0, 5.0, -2.0},
    {0.0, -2.0, 3.0},
};
constexpr double kRightHandSide[kUnknowns] = {-1.0, 2.0, 5.0};

// "4 x1 - x2 = 2": the terms with a coefficient, a coefficient of 1 left out.
std::string EquationText(unsigned row) {
    // Row 1 becomes "-2 x1 + 5 x2 - 2 x3 = 2": the sign goes in first, then the magnitude, then
    // the name counted from 1.
    std::string text;
    for (unsigned k = 0; k < kUnknowns; ++k) {
        const double c = kCoefficients[row][k];
        if (c == 0.0) {
            continue;
        }
        const double magnitude = std::fabs(c);
        // Tests the text rather than k == 0, because the first printed term need not be x1: row 2
        // starts at k = 1 and gives "-2 x2 + 3 x3 = 5".
        if (text.empty()) {
            text += c < 0.0 ? "-" : "";
        } else {
            text += c < 0.0 ? " - " : " + ";
        }
        if (magnitude != 1.0) {
            text += FormatDouble(magnitude) + " ";
        }
        text += "x" + std::to_string(k + 1);
    }
    return text + " = " + FormatDouble(kRightHandSide[row]);
}

// Succeeds when the solver reports result 1; the printed x is not compared with (1, 2, 3).
bool SolveLinear(SolverKind kind) {
    std::printf("%s solver:\n", kind == SolverKind::Dense ? "Dense" : "Sparse");
    const std::unique_ptr<LinearSolver> solver = LinearSolver::Create(kind, kUnknowns);
    for (unsigned i = 0; i < kUnknowns; ++i) {
        // The solver counts equations and unknowns from 1 and takes the constant term as column 0,
        // so coefficient k goes to column k + 1. The x it hands back is indexed from 0.
        solver->Set(i + 1, 0, kRightHandSide[i]);
        for (unsigned k = 0; k < kUnknowns; ++k) {
            if (kCoefficients[i][k] != 0.0) {
                solver->Set(i + 1, k + 1, kCoefficients[i][k]);
            }
        }
    }
    // Pushes out the heading before the solve starts, so that it comes ahead of anything reported
    // while solving.
    standard_output::Flush();
    const Outcome outcome = solver->Solve();
    if (outcome.result != 1) {
        std::printf("  not solved\n");
        return false;
    }
    for (unsigned i = 0; i < kUnknowns; ++i) {
        std::printf("  x%u = %s\n", i + 1, FormatDouble(outcome.x[i]).c_str());
    }
    return true;
}

// Sets just the fields bisection needs; the rest of RootOptions keeps its defaults.
RootOptions Bisection(const char* expression, double start, double step, int count, int iter,
                      double eps) {
    RootOptions options;
    options.expression = expression;
    options.method = RootOptions::Method::Bisection;
    options.start = start;
    options.step = step;
    options.count = count;
    options.iter = iter;
    options.eps = eps;
    return options;
}

RootOptions Secant(const char* expression, double x0, double x1, int iter, double eps) {
    RootOptions options;
    options.expression = expression;
    options.method = RootOptions::Method::Secant;
    options.x0 = x0;
    options.x1 = x1;
    options.iter = iter;
    options.eps = eps;
    return options;
}

// The command line shown and the run come from the same options, so they cannot drift apart.
// Returns the exit status for the caller to compare with the one it expects.
int ShowRoot(const char* title, const RootOptions& options, MessageLog& messages) {
    std::printf("\n%s\n$ %s\n", title, RootCommandLine(options).c_str());
    standard_output::Flush();
    return RunRoot(options, messages);
}

} // namespace

int RunDemo(MessageLog& messages) {
    std::printf("quenmar-solve demo: one built-in example of each kind.\n\n");
    std::printf("A linear system (examples/data/tridiagonal.mtx holds the same):\n");
    for (unsigned i = 0; i < kUnknowns; ++i) {
        std::printf("  %s\n", EquationText(i).c_str());
    }
    bool as_shown = SolveLinear(SolverKind::Sparse);
    // The call stands to the left of && so that the dense solver runs even after the sparse one
    // failed. The ShowRoot calls below keep the same order.
    as_shown = SolveLinear(SolverKind::Dense) && as_shown;

    as_shown = ShowRoot("x^2 - 2 = 0 by bisection, searching outward from 0 for a sign change:",
                        Bisection("x^2 - 2", 0.0, 1.0, 10, 100, 1e-12), messages) == kExitSolved &&
               as_shown;
    as_shown = ShowRoot("cos(x) - x = 0 by the secant method from 0 and 1:",
                        Secant("cos(x) - x", 0.0, 1.0, 50, 1e-12), messages) == kExitSolved &&
               as_shown;
    // Here failure is the expected outcome. The first secant step from 3 and 4 is 4 - 2.386 /
    // 0.288, about -4.29, where ln is undefined, so kExitNotSolved counts as behaving as shown.
    as_shown = ShowRoot("ln(x) + 1 = 0 by the secant method from 3 and 4, where a step leaves the "
                        "domain of ln:",
                        Secant("ln(x) + 1", 3.0, 4.0, 50, 1e-12), messages) == kExitNotSolved &&
               as_shown;
    standard_output::Flush();
    return as_shown ? kExitSolved : kExitNotSolved;
}
