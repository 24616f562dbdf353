// The pass of a block's pivots over the window rows, in ranges over the solver's threads where
// there are enough of them.
#include "equation_group/sparse/SparseConfig.h"
#include "equation_group/sparse/SparseElimination.h"
#include "equation_group/sparse/SparseRow.h"
#include "support/Prefetch.h"
#include "support/WorkerPool.h"

#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

namespace quenmar::equation_group {

bool SparseElimination::WindowRowsListedOnce() {
    listed_now_.resize(std::size_t(n_) + 1, 0);
    bool once = true;
    for (const unsigned int j : window_rows_) {
        once = once && listed_now_[j] == 0;
        listed_now_[j] = 1;
    }
    for (const unsigned int j : window_rows_) {
        listed_now_[j] = 0;
    }
    return once;
}

void SparseElimination::UpdateAllWindowRows(
    std::size_t count, std::vector<std::pair<unsigned int, std::size_t>>& stopped) {
    const std::size_t rows = window_rows_.size();
    // A row listed twice (closed and opened again within the block) is worked on by one pass.
    if (threads_ <= 1 || rows < kThreadedWindowRows || !WindowRowsListedOnce()) {
        UpdateWindowRows(0, rows, count, stopped);
        return;
    }
    struct Range {
        std::vector<std::pair<unsigned int, std::size_t>> stopped;
        std::exception_ptr error;
    };
    std::vector<Range> parts(std::min<std::size_t>(std::size_t(threads_) * kRangesPerThread,
                                                   rows / kWindowRowsPerRange));
    struct Job {
        SparseElimination* self;
        std::size_t rows;
        std::size_t count;
        std::vector<Range>* parts;
    } job{this, rows, count, &parts};
    platform::RunInParallel(
        parts.size(), threads_,
        [](void* context, std::size_t range) {
            const Job& job = *static_cast<const Job*>(context);
            Range& part = (*job.parts)[range];
            const std::size_t ranges = job.parts->size();
            try {
                job.self->UpdateWindowRows(job.rows * range / ranges,
                                           job.rows * (range + 1) / ranges, job.count,
                                           part.stopped);
            } catch (...) {
                part.error = std::current_exception();
            }
        },
        &job);
    for (Range& part : parts) {
        if (part.error) {
            std::rethrow_exception(part.error);
        }
        stopped.insert(stopped.end(), part.stopped.begin(), part.stopped.end());
    }
}

void SparseElimination::UpdateWindowRows(
    std::size_t first, std::size_t last, std::size_t count,
    std::vector<std::pair<unsigned int, std::size_t>>& stopped) {
    const unsigned int first_pivot = pivots_[0].i;
    const unsigned int next_block = pivots_[count - 1].i + 1;
    const auto after = [&](unsigned int j, std::size_t slot) {
        if (slot < count) {
            stopped.emplace_back(j, slot);
            return;
        }
        // Columns behind the block are not read again while the elimination runs. They leave
        // the window once they are half a block's worth, so that windows hold little more than
        // their live run.
        SparseWindow& window = windows_[j];
        if (window.Hi() <= next_block) {
            // Nothing of the row lies beyond the block, so no later pivot reaches it: what the
            // window holds are its last remainders, which join the others in the packed list
            // (the window then closes empty) rather than the row's hash map.
            window.SpillBelow(window.Hi(), passed_[j]);
            window.Close(rows_[j]);
        } else if (next_block - window.Lo() >= kPassedColumns) {
            window.SpillBelow(next_block, passed_[j]);
        }
    };
    // Rows that start the block at nearly the same pivot go through it together, so that the
    // one's chain of divisions runs while the others' wait; those behind take the first few
    // pivots alone.
    SparseRowBatch batch;
    const auto flush = [&] {
        std::size_t stops[kRowsTogether];
        ApplyToBatch(batch, count, stops);
        // Rows that stopped before joining the others first, as they stopped.
        for (std::size_t r = 0; r < batch.size; ++r) {
            if (stops[r] < batch.from) {
                after(batch.rows[r], stops[r]);
            }
        }
        for (std::size_t r = 0; r < batch.size; ++r) {
            if (stops[r] >= batch.from) {
                after(batch.rows[r], stops[r]);
            }
        }
        batch.size = 0;
    };
    for (std::size_t index = first; index < last; ++index) {
        const unsigned int j = window_rows_[index];
        if (index + kPrefetchRowsAhead < last) {
            // The packed list's own fields, for PrefetchEnd() when that row joins a batch.
            platform::Prefetch(&passed_[window_rows_[index + kPrefetchRowsAhead]]);
        }
        if (!windows_[j].Active()) {
            continue;
        }
        const unsigned int next = done_through_[j] + 1;
        const std::size_t from = next > first_pivot ? next - first_pivot : 0;
        if (from >= count) {
            after(j, count);
            continue;
        }
        if (batch.Holds(j)) {
            // Listed twice (closed and opened again within the block): the batch takes it once.
            continue;
        }
        if (!batch.Admits(from)) {
            flush();
        }
        // The remainders the row's columns leave at the end of the block go to its packed list's
        // end, which has not been touched since the last block.
        passed_[j].PrefetchEnd();
        batch.Add(j, from);
        if (batch.Full()) {
            flush();
        }
    }
    flush();
}

} // namespace quenmar::equation_group
