// The dense solver on a system that starts sparse (the random one of bench/sparse: five entries
// a row, which fill as the elimination goes) beside the full random system of the same size, on
// the given thread counts. The two alternate, so that a busy spell of the machine falls on both.
// Prints one line per measurement:
//   <system> <n> <threads> <fastest seconds> <median seconds>
//
//   quenmar_bench_dense_sparse_start [repetitions [n [threads ...]]]
//   taskset -c 9 quenmar_bench_dense_sparse_start 5 4000 1
#include "../sparse/SparseSystems.h"
#include "BenchSystem.h"

#include <QuenmarEquations.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The time of CalcValue alone, on a fresh copy of the prepared system.
double Solve(const CCalcEquGroupYueDangXiaoQuFa2& prepared) {
    CCalcEquGroupYueDangXiaoQuFa2 solver(prepared);
    const auto start = Clock::now();
    if (solver.CalcValue() != 1) {
        std::fprintf(stderr, "the solve failed\n");
        std::exit(1);
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void Report(const char* system, unsigned n, unsigned threads, std::vector<double> times) {
    std::sort(times.begin(), times.end());
    std::printf("%s %u %u %.6f %.6f\n", system, n, threads, times.front(), times[times.size() / 2]);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const unsigned n = argc > 2 ? static_cast<unsigned>(std::atoi(argv[2])) : 4000;
    std::vector<unsigned> counts;
    for (int k = 3; k < argc; ++k) {
        counts.push_back(static_cast<unsigned>(std::atoi(argv[k])));
    }
    if (counts.empty()) {
        counts = {1};
    }
    CCalcEquGroupYueDangXiaoQuFa2 sparse(n);
    for (const SparseEntry& e : RandomSystem(n).entries) {
        sparse.SetParam(e.i, e.j, e.value);
    }
    CCalcEquGroupYueDangXiaoQuFa2 full(n);
    {
        const BenchSystem system(n);
        for (unsigned i = 1; i <= n; ++i) {
            for (unsigned j = 0; j <= n; ++j) {
                full.SetParam(i, j, system.augmented[i * (std::size_t(n) + 2) + j]);
            }
        }
    }
    for (const unsigned threads : counts) {
        SetSolverThreadCount(static_cast<int>(threads));
        std::vector<double> sparse_times;
        std::vector<double> full_times;
        for (int r = 0; r < repetitions; ++r) {
            sparse_times.push_back(Solve(sparse));
            full_times.push_back(Solve(full));
        }
        Report("sparse-start", n, threads, sparse_times);
        Report("full", n, threads, full_times);
    }
    return 0;
}
