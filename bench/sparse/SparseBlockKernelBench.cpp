// The sparse solver's block kernel alone, on the runs that a band of width 63 gives it (the
// 63 x 63 grid), or 244 (the 244 x 244 grid, the third argument): eight rows, or sixteen or 32 (the
// fourth argument), under 2 to 32 groups of four pivots, each group's run four columns longer than
// the one before, the same for every row (so the kernel takes its column form). The rows are reset
// before each call (a copy of 8 x 72 to 32 x 373 doubles, inside the timing). The second argument
// moves every row that many doubles off a 32-byte boundary: the solver keeps them on one, as
// misplaced vectors straddle cache lines. MultiplySubtractPeak, beside it, is what the processor
// gives at best for the kernels' operation.
//
//   build/bench/bench/sparse/bench_sparse_kernel --benchmark_filter=Avx2
#include "equation_group/sparse/ColumnAlignment.h"
#include "equation_group/sparse/SparseDispatch.h"
#include "equation_group/sparse/SparseKernels.h"

#include <benchmark/benchmark.h>

#include <algorithm>

#include <cstddef>
#include <random>
#include <vector>

namespace {

using quenmar::equation_group::kSparseBlockRows;
using quenmar::equation_group::kSparseKernelPivots;
using quenmar::equation_group::kSparseWideRows;
using quenmar::equation_group::SparseBlockKernel;
using quenmar::equation_group::SparseBlockTask;
using quenmar::equation_group::SparseInstructionSet;

void BlockKernel(benchmark::State& state, SparseInstructionSet set) {
    if (quenmar::equation_group::SparseRunnableSet(set) != set) {
        state.SkipWithError("this processor, or QUENMAR_ISA, does not allow this set");
        return;
    }
    const SparseBlockKernel kernel = quenmar::equation_group::SparseKernelsOf(set).block;
    const std::size_t groups = static_cast<std::size_t>(state.range(0));
    const unsigned band = static_cast<unsigned>(state.range(2));
    const std::size_t rows = static_cast<std::size_t>(state.range(3));
    const std::size_t pivots = groups * kSparseKernelPivots;
    const std::size_t width = pivots + band + 1;
    std::mt19937_64 rng(5);
    std::uniform_real_distribution<double> value(0.5, 1.5);
    // Every row starts on a 32-byte boundary, as the solver's windows and pivot rows put the
    // first column of a block (state.range(1) doubles further on, to see what that costs).
    const std::size_t shift = static_cast<std::size_t>(state.range(1));
    const std::size_t stride = (width + 3 + 4) / 4 * 4;
    std::vector<double> storage((pivots + rows) * stride + 4, 0.0);
    double* const first_row = quenmar::equation_group::FirstVectorStart(storage.data()) + shift;
    std::vector<double*> pivot_rows(pivots);
    for (std::size_t q = 0; q < pivots; ++q) {
        pivot_rows[q] = first_row + q * stride;
    }
    std::vector<double> pivot_values(pivots);
    std::vector<double> pivot_constants(pivots);
    for (std::size_t q = 0; q < pivots; ++q) {
        for (std::size_t k = q + 1; k <= q + band && k < width; ++k) {
            pivot_rows[q][k] = value(rng) * 0.01;
        }
        pivot_values[q] = pivot_rows[q][q] = value(rng);
        pivot_constants[q] = value(rng);
    }
    std::vector<unsigned> ends(groups * rows);
    for (std::size_t g = 0; g < groups; ++g) {
        for (std::size_t r = 0; r < rows; ++r) {
            ends[g * rows + r] = static_cast<unsigned>(band + kSparseKernelPivots * (g + 1));
        }
    }
    const std::vector<double> start_row = [&] {
        std::vector<double> row(width);
        for (double& w : row) {
            w = value(rng);
        }
        return row;
    }();
    std::vector<double*> w(rows);
    for (std::size_t r = 0; r < rows; ++r) {
        w[r] = first_row + (pivots + r) * stride;
    }
    std::vector<double> constants(rows);
    std::vector<const double*> p(pivots);
    for (std::size_t q = 0; q < pivots; ++q) {
        p[q] = pivot_rows[q];
    }
    SparseBlockTask task;
    for (std::size_t r = 0; r < rows; ++r) {
        task.w[r] = w[r];
    }
    task.c = constants.data();
    task.p = p.data();
    task.d = pivot_values.data();
    task.pc = pivot_constants.data();
    task.end = ends.data();
    task.rows = rows;
    task.groups = groups;
    std::size_t updates = 0;
    for (std::size_t g = 0; g < groups; ++g) {
        updates += rows * (ends[g * rows] - kSparseKernelPivots * g);
    }
    updates *= kSparseKernelPivots;
    for (auto _ : state) {
        for (double* row : w) {
            std::copy(start_row.begin(), start_row.end(), row);
        }
        std::fill(constants.begin(), constants.end(), 1.0);
        if (kernel(task) != groups) {
            state.SkipWithError("the kernel stopped");
            break;
        }
        benchmark::DoNotOptimize(w[0][width - 1]);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * updates));
}

} // namespace

BENCHMARK_CAPTURE(BlockKernel, Portable, SparseInstructionSet::kPortable)
    ->ArgsProduct({{2, 4, 8, 16}, {0}, {63}, {kSparseBlockRows}});
BENCHMARK_CAPTURE(BlockKernel, Avx2, SparseInstructionSet::kAvx2)
    ->ArgsProduct({{2, 4, 8, 16, 32}, {0, 1, 2, 3}, {63}, {kSparseBlockRows}})
    ->ArgsProduct({{32}, {0}, {63, 244}, {2 * kSparseBlockRows, kSparseWideRows}})
    ->Args({32, 0, 244, kSparseBlockRows});
BENCHMARK_CAPTURE(BlockKernel, Avx512, SparseInstructionSet::kAvx512)
    ->ArgsProduct({{2, 4, 8, 16, 32}, {0, 1, 2, 3}, {63}, {kSparseBlockRows}})
    ->ArgsProduct({{32}, {0}, {63, 244}, {2 * kSparseBlockRows, kSparseWideRows}})
    ->Args({32, 0, 244, kSparseBlockRows});

BENCHMARK_MAIN();
