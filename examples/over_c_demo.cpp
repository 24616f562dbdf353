// The solver classes over the C interface: the same code as against <QuenmarEquations.h>, but the
// program links only the library's C functions, so another compiler than the library's may build
// it.
#include <QuenmarEquationsOverC.h>

#include <cstdio>

namespace {

class SquareRootOfTwo : public CalcEquationErFenFa {
public:
    SquareRootOfTwo() : CalcEquationErFenFa(0.0, 1.0, 10, 100, 1e-12) {}
    double CalcFunValue(double x) override { return x * x - 2.0; }
};

void Progress(int step, int n) {
    std::printf("step %d of %d\n", step, n);
}

} // namespace

int main() {
    SquareRootOfTwo equation;
    double x = 0.0;
    if (equation.ClacValue(x) == 1) {
        std::printf("x^2 - 2 = 0 (over C)  x = %.12f\n", x);
    }

    // 2 x1 + x2 = 5, x1 + 3 x2 = 10
    CCalcEquGroupYueDangXiaoQuFa2 system(2);
    system.SetParam(1, 1, 2.0);
    system.SetParam(1, 2, 1.0);
    system.SetParam(1, 0, 5.0);
    system.SetParam(2, 1, 1.0);
    system.SetParam(2, 2, 3.0);
    system.SetParam(2, 0, 10.0);
    system.SetEquGroupCallFun(&Progress);
    double x1 = 0.0;
    double x2 = 0.0;
    if (system.CalcValue() == 1 && system.GetX(1, x1) == 1 && system.GetX(2, x2) == 1) {
        std::printf("x1 = %g, x2 = %g\n", x1, x2);
    }
    return 0;
}
