// Construction, entry and solve of sparse systems: the library's sparse solver against its dense
// solver on the same systems, and against the plain column loop on std::unordered_map rows with n
// buckets reserved. dense/full/4000 is the dense solver on the dense benchmarks' full random system
// of 4000 unknowns, timed as they time it (a copy of the entered solver and its solve), the measure
// the large grid's time is held against.
//
//   cmake --preset bench && cmake --build --preset bench
//   build/bench/bench/sparse/bench_sparse --benchmark_filter='^library/'
//
// The literal form takes tens of seconds from n = 2000 on and three minutes for the largest grid;
// docs/benchmarks-sparse.md has the results.
#include "../dense/BenchSystem.h"
#include "SparseSystems.h"
#include "equation_group/sparse/SparseReference.h"

#include <QuenmarEquations.h>
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

template <typename Solver> void Solve(benchmark::State& state, const SparseSystem& system) {
    for (auto _ : state) {
        Solver solver(system.n);
        for (const SparseEntry& e : system.entries) {
            solver.SetParam(e.i, e.j, e.value);
        }
        if (solver.CalcValue() != 1) {
            state.SkipWithError("the system did not solve");
            break;
        }
        double x = 0.0;
        solver.GetX(system.n, x);
        benchmark::DoNotOptimize(x);
    }
    state.counters["n"] = system.n;
}

void DenseOnFullSystem(benchmark::State& state, unsigned n) {
    const BenchSystem system(n);
    CCalcEquGroupYueDangXiaoQuFa2 prepared(n);
    for (unsigned i = 1; i <= n; ++i) {
        for (unsigned j = 0; j <= n; ++j) {
            prepared.SetParam(i, j, system.augmented[i * (std::size_t(n) + 2) + j]);
        }
    }
    for (auto _ : state) {
        CCalcEquGroupYueDangXiaoQuFa2 solver(prepared);
        if (solver.CalcValue() != 1) {
            state.SkipWithError("the system did not solve");
            break;
        }
        double x = 0.0;
        solver.GetX(n, x);
        benchmark::DoNotOptimize(x);
    }
    state.counters["n"] = n;
}

std::vector<SparseSystem> Systems() {
    std::vector<SparseSystem> systems;
    for (const unsigned int n : {500u, 1000u, 2000u, 4000u}) {
        systems.push_back(TridiagonalSystem(n));
    }
    for (const unsigned int side : {22u, 32u, 45u, 63u}) {
        systems.push_back(GridSystem(side));
    }
    for (const unsigned int n : {500u, 1000u, 2000u, 4000u}) {
        systems.push_back(RandomSystem(n));
    }
    return systems;
}

} // namespace

int main(int argc, char** argv) {
    static const std::vector<SparseSystem> systems = Systems();
    for (const SparseSystem& system : systems) {
        const std::string name = system.name + "/" + std::to_string(system.n);
        benchmark::RegisterBenchmark(("library/" + name).c_str(),
                                     [&system](benchmark::State& state) {
                                         Solve<CCalcEquGroupYueDangXiaoQuFa>(state, system);
                                     })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("dense/" + name).c_str(),
                                     [&system](benchmark::State& state) {
                                         Solve<CCalcEquGroupYueDangXiaoQuFa2>(state, system);
                                     })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(
            ("literal/" + name).c_str(),
            [&system](benchmark::State& state) { Solve<SparseReference>(state, system); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    benchmark::RegisterBenchmark("dense/full/4000",
                                 [](benchmark::State& state) { DenseOnFullSystem(state, 4000); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
