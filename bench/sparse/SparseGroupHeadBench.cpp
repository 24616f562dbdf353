// The sparse solver's group head kernel alone: the own columns of one, four or eight rows (the
// second argument) under a group of sixteen pivots (or fewer, the first argument), every row
// holding the whole group and every pivot reaching it, as for rows of random systems that have
// filled out. The rows are reset before each call (inside the timing). Sets side by side in one
// run:
//
//   build/bench/bench/sparse/bench_sparse_kernel --benchmark_filter=GroupHead
#include "equation_group/sparse/SparseDispatch.h"
#include "equation_group/sparse/SparseKernels.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <random>

namespace {

using quenmar::equation_group::kSparseBlockRows;
using quenmar::equation_group::kSparseTileRows;
using quenmar::equation_group::kSparseWindowPivots;
using quenmar::equation_group::SparseGroupHeadKernel;
using quenmar::equation_group::SparseGroupHeadTask;
using quenmar::equation_group::SparseInstructionSet;

void GroupHead(benchmark::State& state, SparseInstructionSet set) {
    if (quenmar::equation_group::SparseRunnableSet(set) != set) {
        state.SkipWithError("this processor, or QUENMAR_ISA, does not allow this set");
        return;
    }
    const SparseGroupHeadKernel kernel = quenmar::equation_group::SparseKernelsOf(set).group_head;
    const std::size_t group = static_cast<std::size_t>(state.range(0));
    const std::size_t rows = static_cast<std::size_t>(state.range(1));
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> value(0.5, 1.5);
    double pivot_rows[kSparseWindowPivots][kSparseWindowPivots];
    double start[kSparseBlockRows][kSparseWindowPivots];
    double heads[kSparseBlockRows][kSparseWindowPivots];
    SparseGroupHeadTask task{};
    task.rows = rows;
    task.group = group;
    for (std::size_t q = 0; q < group; ++q) {
        for (double& p : pivot_rows[q]) {
            p = value(rng) * 0.01;
        }
        task.p[q] = pivot_rows[q];
        task.d[q] = 4.0 + value(rng);
        task.pc[q] = value(rng);
    }
    for (std::size_t r = 0; r < rows; ++r) {
        for (double& h : start[r]) {
            h = value(rng);
        }
        task.h[r] = heads[r];
        task.held[r] = static_cast<unsigned>(group);
        task.width[r] = static_cast<unsigned>(group);
    }
    for (auto _ : state) {
        for (std::size_t r = 0; r < rows; ++r) {
            std::copy(start[r], start[r] + group, heads[r]);
            task.c[r] = 1.0;
        }
        kernel(task);
        if (task.stop[0] != group) {
            state.SkipWithError("the kernel stopped");
            break;
        }
        benchmark::DoNotOptimize(heads[rows - 1][group - 1]);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * rows * group));
}

} // namespace

BENCHMARK_CAPTURE(GroupHead, Portable, SparseInstructionSet::kPortable)
    ->ArgsProduct({{4, 16}, {1, kSparseTileRows, kSparseBlockRows}});
BENCHMARK_CAPTURE(GroupHead, Avx512, SparseInstructionSet::kAvx512)
    ->ArgsProduct({{4, 16}, {1, kSparseTileRows, kSparseBlockRows}});
