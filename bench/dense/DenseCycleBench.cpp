// The whole cycle of a small solve as a caller of the shared library runs it: construct the
// solver, set every element, solve, read every unknown. Against it, Eigen's PartialPivLU
// compute plus solve on a matrix already filled.
#include "BenchSystem.h"
#include "EigenSolve.h"
#include "Fastest.h"

#include <QuenmarEquations.h>
#include <benchmark/benchmark.h>

#include <cstddef>

namespace {

void BM_LibraryWholeCycle(benchmark::State& state) {
    const unsigned n = static_cast<unsigned>(state.range(0));
    const BenchSystem system(n);
    const std::size_t stride = std::size_t(n) + 2;
    for (auto _ : state) {
        CCalcEquGroupYueDangXiaoQuFa2 solver(n);
        for (unsigned i = 1; i <= n; ++i) {
            for (unsigned j = 0; j <= n; ++j) {
                solver.SetParam(i, j, system.augmented[i * stride + j]);
            }
        }
        benchmark::DoNotOptimize(solver.CalcValue());
        double sum = 0.0;
        for (unsigned i = 1; i <= n; ++i) {
            double x = 0.0;
            solver.GetX(i, x);
            sum += x;
        }
        benchmark::DoNotOptimize(sum);
    }
}

void BM_EigenComputeSolve(benchmark::State& state) {
    const unsigned n = static_cast<unsigned>(state.range(0));
    const BenchSystem system(n);
    const EigenSystem eigen(system.column_major.data(), system.rhs.data(), n);
    for (auto _ : state) {
        benchmark::DoNotOptimize(eigen.Solve());
    }
}

BENCHMARK(BM_LibraryWholeCycle)
    ->Arg(8)
    ->Arg(32)
    ->Unit(benchmark::kNanosecond)
    ->ComputeStatistics("min", Fastest);
BENCHMARK(BM_EigenComputeSolve)
    ->Arg(8)
    ->Arg(32)
    ->Unit(benchmark::kNanosecond)
    ->ComputeStatistics("min", Fastest);

} // namespace

BENCHMARK_MAIN();
