// Solve times of the dense solver against the plain loop, OpenBLAS dgesv on one thread and
// Eigen's PartialPivLU, on the same systems; and the multiply-subtract peak of this processor.
//
// Every solver gets a fresh copy of the system for each solve; the copying is not timed. Small
// systems are solved in batches between two clock readings: an iteration is a batch, and the
// counter solve_time gives the time of one solve.
#include "BenchSystem.h"
#include "EigenSolve.h"
#include "Fastest.h"
#include "MultiplySubtractPeak.h"
#include "PlainLoop.h"

#include "equation_group/CCalcEquGroupYueDangXiaoQuFa2.h"
#include "equation_group/dense/DenseElimination.h"

#include <benchmark/benchmark.h>
#include <cblas.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <memory>
#include <vector>

extern "C" void dgesv_(const int* n, const int* nrhs, double* a, const int* lda, int* ipiv,
                       double* b, const int* ldb, int* info);

namespace {

using quenmar::equation_group::DenseInstructionSet;
using Solver = CCalcEquGroupYueDangXiaoQuFa2;

// Copies of a batch should stay in the second-level cache, as one system of that size would.
constexpr std::size_t kBatchBytes = 256 * 1024;
constexpr std::size_t kMaxBatch = 256;

// Prepares a batch of fresh copies with `make`, times `solve` over the batch, repeats.
template <class Make, class Solve>
void TimeSolves(benchmark::State& state, std::size_t bytes, Make make, Solve solve) {
    const std::size_t batch = std::clamp<std::size_t>(kBatchBytes / bytes, 1, kMaxBatch);
    using Copy = decltype(make());
    std::vector<Copy> copies;
    copies.reserve(batch);
    for (auto _ : state) {
        copies.clear();
        for (std::size_t c = 0; c < batch; ++c) {
            copies.push_back(make());
        }
        const auto start = std::chrono::steady_clock::now();
        for (Copy& copy : copies) {
            solve(copy);
        }
        const auto stop = std::chrono::steady_clock::now();
        benchmark::ClobberMemory();
        state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
    }
    // Seconds per solve, in the reports as "solve_time".
    state.counters["solve_time"] = benchmark::Counter(
        static_cast<double>(batch),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

const BenchSystem& System(unsigned n) {
    static std::vector<std::unique_ptr<BenchSystem>> systems;
    for (const auto& system : systems) {
        if (system->n == n) {
            return *system;
        }
    }
    systems.push_back(std::make_unique<BenchSystem>(n));
    return *systems.back();
}

std::size_t AugmentedBytes(unsigned n) {
    return (std::size_t(n) + 1) * (std::size_t(n) + 2) * sizeof(double);
}

// The library's solve: the solver class's CalcValue (pre-check, elimination, solutions).
void BM_Library(benchmark::State& state) {
    const unsigned n = static_cast<unsigned>(state.range(0));
    const BenchSystem& system = System(n);
    Solver prepared(n);
    for (unsigned i = 1; i <= n; ++i) {
        for (unsigned j = 0; j <= n; ++j) {
            prepared.SetParam(i, j, system.augmented[i * (std::size_t(n) + 2) + j]);
        }
    }
    TimeSolves(
        state, AugmentedBytes(n), [&] { return Solver(prepared); },
        [](Solver& solver) { benchmark::DoNotOptimize(solver.CalcValue()); });
}

template <void (*Eliminate)(double*, unsigned)> void BM_Kernel(benchmark::State& state) {
    const unsigned n = static_cast<unsigned>(state.range(0));
    const BenchSystem& system = System(n);
    TimeSolves(
        state, AugmentedBytes(n), [&] { return system.augmented; },
        [n](std::vector<double>& a) {
            Eliminate(a.data(), n);
            benchmark::DoNotOptimize(a.data());
        });
}

void PlainO2(double* a, unsigned n) {
    EliminatePlainLoopO2(a, n);
}
void BlockedPortable(double* a, unsigned n) {
    quenmar::equation_group::EliminateDenseBlocked(a, n, nullptr, DenseInstructionSet::kPortable);
}
void BlockedAvx2(double* a, unsigned n) {
    quenmar::equation_group::EliminateDenseBlocked(a, n, nullptr, DenseInstructionSet::kAvx2);
}

struct LapackCopy {
    std::vector<double> a;
    std::vector<double> b;
    std::vector<int> pivots;
};

void BM_Dgesv(benchmark::State& state) {
    const unsigned n = static_cast<unsigned>(state.range(0));
    const BenchSystem& system = System(n);
    TimeSolves(
        state, std::size_t(n) * n * sizeof(double),
        [&] {
            return LapackCopy{system.column_major, system.rhs, std::vector<int>(n)};
        },
        [n](LapackCopy& copy) {
            const int size = static_cast<int>(n);
            const int one = 1;
            int info = 0;
            dgesv_(&size, &one, copy.a.data(), &size, copy.pivots.data(), copy.b.data(), &size,
                   &info);
            benchmark::DoNotOptimize(info);
        });
}

void BM_EigenPartialPivLU(benchmark::State& state) {
    const unsigned n = static_cast<unsigned>(state.range(0));
    const BenchSystem& system = System(n);
    const EigenSystem eigen(system.column_major.data(), system.rhs.data(), n);
    // Eigen's input stays as it is, so one copy serves every solve.
    TimeSolves(
        state, std::size_t(n) * n * sizeof(double), [] { return 0; },
        [&eigen](int&) { benchmark::DoNotOptimize(eigen.Solve()); });
}

template <double (*Rounds)(const double*, std::size_t), const double& kUpdatesPerRound,
          bool kWide = false>
void BM_Peak(benchmark::State& state) {
    if (kWide && !quenmar::equation_group::DenseAvx512Available()) {
        state.SkipWithError("this processor does not run AVX-512");
        return;
    }
    std::vector<double> factors(kFactorCount);
    for (std::size_t i = 0; i < kFactorCount; ++i) {
        factors[i] = i % 2 == 0 ? 1e-3 : -1e-3;
    }
    constexpr std::size_t kRounds = 1 << 20;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Rounds(factors.data(), kRounds));
    }
    state.counters["updates_per_second"] = benchmark::Counter(
        kUpdatesPerRound * kRounds, benchmark::Counter::kIsIterationInvariantRate);
}

void Sizes(benchmark::internal::Benchmark* b, int largest, int smallest = 0) {
    for (const int n : {8, 32, 100, 300, 1000, 2000, 4000}) {
        if (n >= smallest && n <= largest) {
            b->Arg(n);
        }
    }
    b->UseManualTime()->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);
}

BENCHMARK(BM_Library)->Apply([](auto* b) { Sizes(b, 4000); });
BENCHMARK(BM_Kernel<PlainO2>)->Name("BM_PlainLoopO2")->Apply([](auto* b) { Sizes(b, 4000); });
BENCHMARK(BM_Kernel<BlockedPortable>)->Name("BM_BlockedPortable")->Apply([](auto* b) {
    Sizes(b, 2000);
});
// The blocked kernel without its 512-bit tiles, at the sizes where the library runs them.
BENCHMARK(BM_Kernel<BlockedAvx2>)->Name("BM_BlockedAvx2")->Apply([](auto* b) {
    if (quenmar::equation_group::DenseAvx512Available()) {
        Sizes(b, 4000, quenmar::equation_group::kDenseLanesMaximum + 1);
    }
});
BENCHMARK(BM_Dgesv)->Apply([](auto* b) { Sizes(b, 4000); });
BENCHMARK(BM_EigenPartialPivLU)->Apply([](auto* b) { Sizes(b, 4000); });
BENCHMARK(BM_Peak<MultiplySubtractRounds, kMultiplySubtractUpdatesPerRound>)
    ->Name("BM_MultiplySubtractPeak");
BENCHMARK(BM_Peak<FusedMultiplySubtractRounds, kFusedUpdatesPerRound>)
    ->Name("BM_FusedMultiplySubtractPeak");
BENCHMARK(BM_Peak<MultiplySubtractRounds512, kWideUpdatesPerRound, true>)
    ->Name("BM_MultiplySubtractPeak512");
BENCHMARK(BM_Peak<FusedMultiplySubtractRounds512, kWideUpdatesPerRound, true>)
    ->Name("BM_FusedMultiplySubtractPeak512");

} // namespace

int main(int argc, char** argv) {
    // Every competitor runs on one thread.
    openblas_set_num_threads(1);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
