// A module of the CAD host that uses the solver classes of QuenmarEquations.arx: it links against
// that file, and solves when the host initialises it.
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

void Solve() {
    SquareRootOfTwo equation;
    double x = 0.0;
    if (equation.ClacValue(x)) {
        std::printf("   client: x^2 - 2 = 0 by bisection: x = %.17g\n", x);
    } else {
        std::printf("   client: x^2 - 2 = 0 by bisection failed\n");
    }
}

} // namespace

// The host's message codes 1 (init) and 2 (unload); the client answers 0 to every message.
extern "C" std::int32_t acrxEntryPoint(std::int32_t code, void*) {
    if (code == 1) {
        Solve();
    }
    return 0;
}
