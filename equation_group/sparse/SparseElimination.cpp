// The sparse elimination's driver: the rows indexed, the pivots taken block by block, each block's
// pivots propagated to the other rows, and the entries kept apart handed back to the rows.
#include "equation_group/sparse/SparseElimination.h"
#include "equation_group/sparse/ColumnAlignment.h"
#include "equation_group/sparse/SparseConfig.h"
#include "equation_group/sparse/SparseDispatch.h"
#include "equation_group/sparse/SparseRow.h"
#include "support/SolverThreads.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace quenmar::equation_group {

SparseElimination::SparseElimination(SparseRow* rows, unsigned int n)
    : rows_(rows), n_(n), kernel_(ActiveSparseKernels().window),
      head_kernel_(ActiveSparseKernels().head), tile_kernel_(ActiveSparseKernels().tile),
      block_kernel_(ActiveSparseKernels().block),
      wide_tile_kernel_(ActiveSparseKernels().wide_tile) {}

unsigned int SparseElimination::Run() {
    unsigned int failed = 0;
    try {
        IndexRows();
        threads_ = platform::SolverThreadCount();
        pivots_.assign(kMaxBlockPivots, Pivot());
        // Each saved row puts column 1 at a vector's start, as the windows do.
        const std::size_t stride = (std::size_t(n_) + 2 + 2 * kColumnsPerVector - 1) /
                                   kColumnsPerVector * kColumnsPerVector;
        pivot_storage_.assign(std::size_t(kMaxBlockPivots) * stride + kColumnsPerVector, 0.0);
        double* const rows = FirstVectorStart(pivot_storage_.data()) + kColumnsPerVector - 1;
        for (std::size_t slot = 0; slot < kMaxBlockPivots; ++slot) {
            pivots_[slot].values = rows + slot * stride;
        }
        block_rows_.assign(kMaxBlockPivots, nullptr);
        block_values_.assign(kMaxBlockPivots, 0.0);
        block_constants_.assign(kMaxBlockPivots, 0.0);
        group_reach_.assign(kMaxBlockPivots, 0);
        near_storage_.assign(std::size_t(kMaxBlockPivots) * kNearPivotStride + kColumnsPerVector,
                             0.0);
        near_rows_.assign(kMaxBlockPivots, nullptr);
        near_lengths_.assign(kMaxBlockPivots, 0);
        double* const near = FirstVectorStart(near_storage_.data());
        for (std::size_t slot = 0; slot < kMaxBlockPivots; ++slot) {
            near_rows_[slot] = near + slot * kNearPivotStride;
        }
        unsigned int block = kMaxBlockPivots / 2;
        for (unsigned int first = 1; first <= n_ && failed == 0;) {
            const unsigned int last = first + std::min(n_ - first, block - 1);
            failed = RunBlock(first, last);
            const Pivot& pivot = pivots_[SlotOf(last)];
            block = BlockPivotsFor(pivot.end - pivot.i);
            first = last + 1;
        }
    } catch (...) {
        // Entries kept apart go back into the rows, as far as memory allows.
        Finish();
        throw;
    }
    Finish();
    return failed;
}

void SparseElimination::Finish() {
    for (unsigned int j = 1; j < windows_.size(); ++j) {
        // The window's entries follow the ones it left behind, so the row keeps them all packed;
        // the table holds none of their keys.
        if (windows_[j].Active()) {
            windows_[j].SpillBelow(windows_[j].Hi(), passed_[j]);
            windows_[j].Close(rows_[j]);
        }
        if (!passed_[j].Empty()) {
            passed_[j].ShrinkToFit();
            rows_[j].AdoptPacked(std::move(passed_[j]));
        }
        if (has_constant_[j] != 0) {
            rows_[j].Set(0, constants_[j]);
            has_constant_[j] = 0;
        }
    }
}

unsigned int SparseElimination::RunBlock(unsigned int first, unsigned int last) {
    block_first_ = first;
    // The saved rows hold columns up to n + 1.
    near_columns_ = std::min<std::size_t>(kNearPivotColumns, std::size_t(n_) + 2 - first);
    // Each pivot row is brought to the state of its own step and saved. Every eight pivot rows
    // first take the block's pivots before them together, and the second four of them the first
    // four's pivots again, which leaves each row at most three pivots to take alone.
    SparseRowBatch forward;
    for (unsigned int i = first; i <= last; ++i) {
        const std::size_t slot = SlotOf(i);
        if (slot % kSparseTileRows == 0 && slot > 0) {
            const unsigned int rows =
                slot % kSparseBlockRows == 0 ? kSparseBlockRows : kSparseTileRows;
            BringForward(i, std::min(last, i + rows - 1), forward);
        }
        const unsigned int next = done_through_[i] + 1;
        ApplyPivots(i, next > first ? SlotOf(next) : 0, slot);
        if (!SavePivot(i, pivots_[slot])) {
            Propagate(slot);
            return i;
        }
        done_through_[i] = i;
        NoteSavedPivot(slot);
    }
    Propagate(last - first + 1);
    return 0;
}

void SparseElimination::Propagate(std::size_t count) {
    if (count == 0) {
        return;
    }
    std::vector<std::pair<unsigned int, std::size_t>> stopped;
    UpdateAllWindowRows(count, stopped);
    // Rows that open a window on their way through the block wait for others that do, and go
    // on together.
    SparseRowBatch waiting;
    for (const auto& [j, slot] : stopped) {
        CloseWindow(j, pivots_[slot].i);
        ApplyPivotsOrWait(j, slot, count, waiting);
    }
    // Sparse rows, found through the columns they hold.
    for (std::size_t slot = 0; slot < count; ++slot) {
        const unsigned int i = pivots_[slot].i;
        const std::vector<unsigned int> candidates = std::move(column_rows_[i]);
        column_rows_[i] = std::vector<unsigned int>();
        for (const unsigned int j : candidates) {
            if (j == i || done_through_[j] >= i || windows_[j].Active()) {
                continue;
            }
            ApplyPivotsOrWait(j, slot, count, waiting);
        }
    }
    FinishBatch(count, waiting);
    std::size_t kept = 0;
    for (const unsigned int j : window_rows_) {
        if (windows_[j].Active() && window_listed_[j] != block_first_) {
            window_listed_[j] = block_first_;
            window_rows_[kept++] = j;
        }
    }
    window_rows_.resize(kept);
}

} // namespace quenmar::equation_group
