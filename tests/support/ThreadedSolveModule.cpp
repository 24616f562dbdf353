// A module that solves through the shared library on several threads, for the unload test: it
// links the library, so that loading it loads the library and unloading it unloads the library.
#include <QuenmarEquations.h>

#include <cstring>
#include <vector>

#ifdef _WIN32
#define QUENMAR_TEST_MODULE_EXPORT extern "C" __declspec(dllexport)
#else
#define QUENMAR_TEST_MODULE_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace {

// Large enough that the solver uses its threads.
constexpr unsigned kUnknowns = 600;

std::vector<double> Solve(int threads) {
    SetSolverThreadCount(threads);
    CCalcEquGroupYueDangXiaoQuFa2 solver(kUnknowns);
    unsigned state = 12345;
    for (unsigned i = 1; i <= kUnknowns; ++i) {
        for (unsigned j = 0; j <= kUnknowns; ++j) {
            state = state * 1103515245u + 12345u;
            const double value = static_cast<double>(state >> 16) / 65536.0 - 0.5;
            solver.SetParam(i, j, i == j ? value + kUnknowns : value);
        }
    }
    std::vector<double> x(kUnknowns + 1, 0.0);
    if (solver.CalcValue() != 1) {
        return {};
    }
    for (unsigned i = 1; i <= kUnknowns; ++i) {
        solver.GetX(i, x[i]);
    }
    SetSolverThreadCount(0);
    return x;
}

} // namespace

/// Solves one system on `threads` threads and on one; 1 when both give the same bits.
QUENMAR_TEST_MODULE_EXPORT int QuenmarTestThreadedSolve(int threads) {
    const std::vector<double> threaded = Solve(threads);
    const std::vector<double> single = Solve(1);
    return !threaded.empty() && threaded.size() == single.size() &&
                   std::memcmp(threaded.data(), single.data(), threaded.size() * sizeof(double)) ==
                       0
               ? 1
               : 0;
}
