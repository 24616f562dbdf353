// n linear equations in n unknowns with both solvers; the README shows the two functions below.
// Equation i reads A[i][1] x_1 + ... + A[i][n] x_n = A[i][0]: column 0 is the constant term.
#include <QuenmarEquations.h>

#include <cstdio>

namespace {

void Sparse() {
    // 2 x1 +   x2 =  5
    //   x1 + 3 x2 = 10
    CCalcEquGroupYueDangXiaoQuFa system(2);
    system.SetParam(1, 1, 2.0);
    system.SetParam(1, 2, 1.0);
    system.SetParam(1, 0, 5.0);
    system.SetParam(2, 1, 1.0);
    system.SetParam(2, 2, 3.0);
    system.SetParam(2, 0, 10.0);
    if (system.CalcValue()) {
        double x1 = 0.0, x2 = 0.0;
        system.GetX(1, x1);
        system.GetX(2, x2);
        std::printf("x1 = %g, x2 = %g\n", x1, x2); // x1 = 1, x2 = 3
    }
}

void Progress(int step, int count) {
    std::printf("step %d of %d\n", step, count);
}

void Dense() {
    CCalcEquGroupYueDangXiaoQuFa2 system(2); // the same system
    system.SetParam(1, 1, 2.0);
    system.SetParam(1, 2, 1.0);
    system.SetParam(1, 0, 5.0);
    system.SetParam(2, 1, 1.0);
    system.SetParam(2, 2, 3.0);
    system.SetParam(2, 0, 10.0);
    system.SetEquGroupCallFun(&Progress); // optional: step 1 of 2, step 2 of 2
    if (system.CalcValue()) {
        double x1 = 0.0, x2 = 0.0;
        system.GetX(1, x1);
        system.GetX(2, x2);
        std::printf("x1 = %g, x2 = %g\n", x1, x2); // x1 = 1, x2 = 3
    }
}

} // namespace

int main() {
    Sparse();
    Dense();
    return 0;
}
