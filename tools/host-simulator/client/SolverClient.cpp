// A module of the CAD host that uses the solver classes of QuenmarEquations.arx: it links against
// that file, and solves when the host initialises it.
#include "SolverClientExport.h"

#include <QuenmarEquations.h>

#include <cstdint>
#include <cstdio>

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

} // namespace

// The host's message codes 1 (init) and 2 (unload); the client answers 0 to every message.
extern "C" QUENMAR_SOLVER_CLIENT_EXPORT std::int32_t acrxEntryPoint(std::int32_t code, void*) {
    if (code == 1) {
        SolveEquation();
        SolveSystems();
    }
    return 0;
}
