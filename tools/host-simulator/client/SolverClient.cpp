// A module of the CAD host that uses the solver classes of QuenmarEquations.arx: it links against
// that file, and solves when the host initialises it.
#include "SolverClientExport.h"

#include <QuenmarEquations.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// x^2 - 2 = 0 by bisection: search outward from 0 in steps of 1, then halve until |f| <= 1e-12.
class SquareRootOfTwo : public CalcEquationErFenFa {
public:
    SquareRootOfTwo() : CalcEquationErFenFa(0.0, 1.0, 10, 100, 1e-12) {}
    double CalcFunValue(double x) override { return x * x - 2.0; }
};

void SolveEquation() {
    SquareRootOfTwo equation;
    double x = 0.0;
    if (equation.ClacValue(x)) {
        std::printf("   client: x^2 - 2 = 0 by bisection: x = %.17g\n", x);
    } else {
        std::printf("   client: x^2 - 2 = 0 by bisection failed\n");
    }
}

// The dense solver's progress callback: after each elimination step.
void Progress(int step, int count) {
    std::printf("   client: elimination step %d of %d\n", step, count);
}

//    2 x1 + x2 -   x3 =   8
//   -3 x1 - x2 + 2 x3 = -11
//   -2 x1 + x2 + 2 x3 =  -3      solved by x = (2, 3, -1)
// Both linear solvers take the system the same way: column 0 is the constant term.
template <typename Solver> void SolveSystem(Solver& solver, const char* method) {
    const double system[3][4] = {{8, 2, 1, -1}, {-11, -3, -1, 2}, {-3, -2, 1, 2}};
    for (unsigned int i = 1; i <= 3; ++i) {
        for (unsigned int j = 0; j <= 3; ++j) {
            solver.SetParam(i, j, system[i - 1][j]);
        }
    }
    if (!solver.CalcValue()) {
        std::printf("   client: the %s solver failed\n", method);
        return;
    }
    double x[3] = {};
    for (unsigned int i = 1; i <= 3; ++i) {
        solver.GetX(i, x[i - 1]);
    }
    std::printf("   client: 3 linear equations, %s Gauss-Jordan: x = (%.12g, %.12g, %.12g)\n",
                method, x[0], x[1], x[2]);
}

void SolveSystems() {
    CCalcEquGroupYueDangXiaoQuFa sparse(3);
    SolveSystem(sparse, "sparse");
    CCalcEquGroupYueDangXiaoQuFa2 dense(3);
    dense.SetEquGroupCallFun(&Progress);
    SolveSystem(dense, "dense");
}

// Large enough for the solver's threads, when the environment asks for them.
constexpr unsigned kLargeSystem = 600;

std::vector<double> SolveLarge() {
    CCalcEquGroupYueDangXiaoQuFa2 solver(kLargeSystem);
    unsigned state = 2024;
    for (unsigned i = 1; i <= kLargeSystem; ++i) {
        for (unsigned j = 0; j <= kLargeSystem; ++j) {
            state = state * 1103515245u + 12345u;
            const double value = static_cast<double>(state >> 16) / 65536.0 - 0.5;
            solver.SetParam(i, j, i == j ? value + kLargeSystem : value);
        }
    }
    std::vector<double> x(kLargeSystem + 1, 0.0);
    if (solver.CalcValue() != 1) {
        return {};
    }
    for (unsigned i = 1; i <= kLargeSystem; ++i) {
        solver.GetX(i, x[i]);
    }
    return x;
}

// The same system on the threads QUENMAR_NUM_THREADS gives, then on one thread.
void SolveLargeSystem() {
    const std::vector<double> threaded = SolveLarge();
    const int previous = SetSolverThreadCount(1);
    const std::vector<double> single = SolveLarge();
    SetSolverThreadCount(previous);
    const bool same =
        !threaded.empty() && threaded.size() == single.size() &&
        std::memcmp(threaded.data(), single.data(), threaded.size() * sizeof(double)) == 0;
    std::printf("   client: %u dense equations, on the threads the environment asks for and on "
                "one: %s\n",
                kLargeSystem, same ? "the same bits" : "DIFFERENT RESULTS");
}

} // namespace

// The host's message codes 1 (init) and 2 (unload); the client answers 0 to every message.
extern "C" QUENMAR_SOLVER_CLIENT_EXPORT std::int32_t acrxEntryPoint(std::int32_t code, void*) {
    if (code == 1) {
        SolveEquation();
        SolveSystems();
        SolveLargeSystem();
    }
    return 0;
}
