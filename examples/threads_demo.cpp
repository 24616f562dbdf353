// Several threads for a large linear solve: the answer is the same to the bit, only sooner.
#include <QuenmarEquations.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr unsigned int kUnknowns = 800; // threads start at 600 unknowns

// A diagonally dominant system whose every coefficient is non-zero.
std::vector<double> Solve() {
    CCalcEquGroupYueDangXiaoQuFa2 system(kUnknowns);
    for (unsigned int i = 1; i <= kUnknowns; ++i) {
        for (unsigned int j = 1; j <= kUnknowns; ++j) {
            system.SetParam(i, j, i == j ? 2.0 * kUnknowns : 1.0 / (i + 2.0 * j));
        }
        system.SetParam(i, 0, static_cast<double>(i));
    }
    std::vector<double> x(kUnknowns, 0.0);
    if (system.CalcValue()) {
        for (unsigned int i = 1; i <= kUnknowns; ++i) {
            system.GetX(i, x[i - 1]);
        }
    }
    return x;
}

} // namespace

int main() {
    const std::vector<double> alone = Solve(); // by default every solve runs on its caller alone

    SetSolverThreadCount(4); // this and later solves may use 4 threads: the same bits, sooner
    const std::vector<double> shared = Solve();
    SetSolverThreadCount(0); // back to QUENMAR_NUM_THREADS, or 1

    const bool same = std::memcmp(alone.data(), shared.data(), alone.size() * sizeof(double)) == 0;
    std::printf("%u unknowns on 1 and on 4 threads: %s\n", kUnknowns,
                same ? "the same bits" : "different bits");
    return same ? 0 : 1;
}
