// One equation f(x) = 0: derive from a solver, supply f, call ClacValue. The README shows both
// solvers as they are used here.
#include <QuenmarEquations.h>

#include <cmath>
#include <cstdio>

namespace {

// x^2 - 2 = 0 by bisection.
class Root2 : public CalcEquationErFenFa {
public:
    // Search from 0 in steps of 1, up to 10 steps each way; at most 100 midpoints; |f| <= 1e-12.
    Root2() : CalcEquationErFenFa(0.0, 1.0, 10, 100, 1e-12) {}
    double CalcFunValue(double x) override { return x * x - 2.0; }
};

void Bisection() {
    Root2 equation;
    double x = 0.0;
    if (equation.ClacValue(x)) {
        std::printf("x = %.17g\n", x); // x = 1.4142135623733338
    }
}

// ln x + 1 = 0 by the secant method; f raises the error flag where ln is undefined.
class LogRoot : public CalcEquationXuanQueFa {
public:
    // From 0.2 and 0.5; at most 50 steps that do not converge; done when x moves <= 1e-12.
    LogRoot() : CalcEquationXuanQueFa(0.2, 0.5, 50, 1e-12) {}
    double CalcFunValue(double x) override {
        if (x <= 0.0) {
            SetError(); // this solve fails, and every later one until ReSetError()
            return 0.0;
        }
        return std::log(x) + 1.0;
    }
};

void Secant() {
    LogRoot equation;
    double x = 0.0;
    if (equation.ClacValue(x)) {
        std::printf("x = %.17g\n", x); // x = 0.36787944117144233
    }
}

} // namespace

int main() {
    Bisection();
    Secant();
    return 0;
}
