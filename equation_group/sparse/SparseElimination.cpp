// Gauss-Jordan elimination on sparse rows that visits only the columns a step can change, or,
// where a row has filled in, computes its filled run as a whole, several pivots in one pass.
#include "equation_group/sparse/SparseElimination.h"
#include "equation/CalcEquation.h"
#include "equation_group/sparse/ColumnAlignment.h"
#include "equation_group/sparse/SparseRow.h"
#include "support/Prefetch.h"
#include "support/SolverThreads.h"
#include "support/WorkerPool.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <exception>
#include <utility>

namespace quenmar::equation_group {

namespace {

// The most pivots a block holds. The rows pass by once a block, so larger blocks move fewer rows
// through memory, as long as the block's saved pivot rows stay in cache.
constexpr unsigned int kMaxBlockPivots = 128;

// Pivots for the next block, from how far the last pivot row reached.
unsigned int BlockPivotsFor(unsigned int reach) {
    if (reach <= 384) {
        return kMaxBlockPivots;
    }
    return reach <= 1024 ? kMaxBlockPivots / 2 : kMaxBlockPivots / 4;
}

// Window rows that go through a block together: eight take the pivots' groups in one kernel call
// while they can, then four at a time.
constexpr std::size_t kRowsTogether = kSparseBlockRows;

// The most pivots a window row takes alone to join the rows of its batch.
constexpr std::size_t kCatchUpPivots = 8;

// Columns behind the pivots that a window may keep before it gives them up.
constexpr unsigned int kPassedColumns = kMaxBlockPivots / 2;

// Window rows a range of the threaded pass holds at least, and the window rows from which a
// block's pass is split over the solver's threads (bench/sparse).
constexpr std::size_t kWindowRowsPerRange = 32;
constexpr std::size_t kThreadedWindowRows = 2 * kWindowRowsPerRange;
constexpr std::size_t kRangesPerThread = 4;

// How many window rows ahead of the one joining a batch its packed list is brought into cache.
constexpr std::size_t kPrefetchRowsAhead = 2 * kRowsTogether;

// A run this much longer than twice its entries still pays as a window.
constexpr std::size_t kWindowSlack = 64;

double ValueOrZero(const SparseRow& row, int key) {
    const double* value = row.Find(key);
    return value != nullptr ? *value : 0.0;
}

// Values for which x - 0.0 * f may differ from x: zeros (the difference is a zero, which is
// removed), NaNs (the result is a NaN the hardware chooses) and subnormals (flushed to zero where
// the floating-point environment treats them as zero). For any other x it is x exactly.
bool IsUnusual(double x) {
    return !(std::fabs(x) >= DBL_MIN);
}

} // namespace

SparseElimination::SparseElimination(SparseRow* rows, unsigned int n)
    : rows_(rows), n_(n), kernel_(ActiveSparseWindowKernel()),
      head_kernel_(ActiveSparseHeadKernel()), tile_kernel_(ActiveSparseTileKernel()),
      block_kernel_(ActiveSparseBlockKernel()) {}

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

void SparseElimination::IndexRows() {
    column_rows_.assign(n_ + 1, std::vector<unsigned int>());
    unusual_keys_.assign(n_ + 1, std::vector<int>());
    done_through_.assign(n_ + 1, 0);
    key_end_.assign(n_ + 1, 0);
    constants_.assign(n_ + 1, 0.0);
    has_constant_.assign(n_ + 1, 0);
    passed_.clear();
    passed_.resize(n_ + 1);
    window_listed_.assign(n_ + 1, 0);
    window_rows_.clear();
    // Last: Finish() looks at as many rows as there are windows.
    windows_.clear();
    windows_.resize(n_ + 1);
    const int n = static_cast<int>(n_);
    // Every entry may change, so packed ones go back into the table first. The columns' row
    // lists are counted before they are filled, so that each is allocated once.
    std::vector<unsigned int> in_column(n_ + 1, 0);
    for (unsigned int j = 1; j <= n_; ++j) {
        rows_[j].Thaw();
        rows_[j].ForEach([&](int key, double) {
            if (key >= 1 && key <= n) {
                ++in_column[static_cast<unsigned int>(key)];
            }
        });
    }
    for (unsigned int k = 1; k <= n_; ++k) {
        column_rows_[k].reserve(in_column[k]);
    }
    for (unsigned int j = 1; j <= n_; ++j) {
        rows_[j].ForEach([&](int key, double value) {
            if (key >= 1 && key <= n) {
                column_rows_[static_cast<unsigned int>(key)].push_back(j);
                if (IsUnusual(value)) {
                    unusual_keys_[j].push_back(key);
                }
                key_end_[j] = std::max(key_end_[j], static_cast<unsigned int>(key) + 1);
            }
        });
        if (const double* constant = rows_[j].Find(0)) {
            constants_[j] = *constant;
            has_constant_[j] = 1;
            rows_[j].Erase(0);
        }
    }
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
    // Each pivot row is brought to the state of its own step and saved. Every eight pivot rows
    // first take the block's pivots before them together, and the second four of them the first
    // four's pivots again, which leaves each row at most three pivots to take alone.
    Batch forward;
    for (unsigned int i = first; i <= last; ++i) {
        const std::size_t slot = SlotOf(i);
        if (slot % kSparseTileRows == 0 && slot > 0) {
            const unsigned int rows = slot % kRowsTogether == 0 ? kRowsTogether : kSparseTileRows;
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

void SparseElimination::NoteSavedPivot(std::size_t slot) {
    const Pivot& pivot = pivots_[slot];
    block_rows_[slot] = pivot.values + block_first_;
    block_values_[slot] = pivot.value;
    block_constants_[slot] = pivot.constant;
    if (slot + 1 >= kSparseKernelPivots) {
        const std::size_t group = slot + 1 - kSparseKernelPivots;
        unsigned int reach = 0;
        for (std::size_t q = group; q <= slot; ++q) {
            reach = std::max(reach, pivots_[q].end);
        }
        group_reach_[group] = reach;
    }
}

std::size_t SparseElimination::ApplyMapSteps(unsigned int j, std::size_t slot, std::size_t to) {
    const SparseRow& row = rows_[j];
    for (; slot < to && !windows_[j].Active(); ++slot) {
        // Most pivots pass a sparse row by: those without the call.
        Pivot& pivot = pivots_[slot];
        if (ValueOrZero(row, static_cast<int>(pivot.i)) == 0.0) {
            done_through_[j] = pivot.i;
            continue;
        }
        ApplyMapStep(j, pivot);
    }
    return slot;
}

void SparseElimination::BringForward(unsigned int first_row, unsigned int last_row, Batch& batch) {
    const std::size_t to = SlotOf(first_row);
    batch.from = 0;
    for (unsigned int j = first_row; j <= last_row; ++j) {
        const unsigned int next = done_through_[j] + 1;
        std::size_t slot = next > block_first_ ? SlotOf(next) : 0;
        // A sparse row goes on alone until it opens a window.
        slot = ApplyMapSteps(j, slot, to);
        if (slot < to) {
            batch.starts[batch.size] = slot;
            batch.rows[batch.size++] = j;
            batch.from = std::max(batch.from, slot);
        }
    }
    FinishBatch(to, batch);
}

void SparseElimination::Propagate(std::size_t count) {
    if (count == 0) {
        return;
    }
    std::vector<std::pair<unsigned int, std::size_t>> stopped;
    UpdateAllWindowRows(count, stopped);
    // Rows that open a window on their way through the block wait for others that do, and go
    // on together.
    Batch waiting;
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

void SparseElimination::ApplyPivotsOrWait(unsigned int j, std::size_t slot, std::size_t to,
                                          Batch& waiting) {
    slot = ApplyMapSteps(j, slot, to);
    if (slot >= to) {
        return;
    }
    if (waiting.size > 0 && (slot < waiting.first || slot >= waiting.first + kCatchUpPivots)) {
        FinishBatch(to, waiting);
    }
    if (waiting.size == 0) {
        waiting.first = slot;
        waiting.from = slot;
    }
    waiting.from = std::max(waiting.from, slot);
    waiting.starts[waiting.size] = slot;
    waiting.rows[waiting.size++] = j;
    if (waiting.size == kRowsTogether) {
        FinishBatch(to, waiting);
    }
}

void SparseElimination::FinishBatch(std::size_t to, Batch& waiting) {
    if (waiting.size == 0) {
        return;
    }
    std::size_t stops[kRowsTogether];
    ApplyToBatch(waiting.rows, waiting.starts, waiting.size, waiting.from, to, waiting.first_most,
                 stops);
    const std::size_t size = std::exchange(waiting.size, 0);
    for (std::size_t r = 0; r < size; ++r) {
        if (stops[r] < to) {
            // Back to its map: it takes the rest of these pivots alone.
            CloseWindow(waiting.rows[r], pivots_[stops[r]].i);
            ApplyPivots(waiting.rows[r], stops[r], to);
        }
    }
}

bool SparseElimination::SavePivot(unsigned int i, Pivot& pivot) {
    std::fill(pivot.values + pivot.i, pivot.values + pivot.end, 0.0);
    pivot.i = i;
    pivot.end = i;
    pivot.entries.clear();
    pivot.spread_ready = false;
    const SparseWindow& window = windows_[i];
    const SparseRow& row = rows_[i];
    if (window.Active()) {
        pivot.value = i < window.Hi() ? window.At(i) : 0.0;
    } else {
        pivot.value = ValueOrZero(row, static_cast<int>(i));
    }
    if (CalcEquation::DoubleIsZero(pivot.value)) {
        return false;
    }
    pivot.constant = has_constant_[i] != 0 ? constants_[i] : 0.0;
    // Only entries that compare unequal to 0.0 are kept: A[j][k] - z * f with a zero z gives,
    // for every A[j][k], a value equal to A[j][k] - 0.0 * f, and is removed where that is.
    if (window.Active()) {
        // The values first, then the entries from them, counted: a list that grows entry by
        // entry costs more than the scan.
        const unsigned int hi = window.Hi();
        const double* const run = window.From(i);
        double* const values = pivot.values;
        std::size_t count = 0;
        unsigned int end = i;
        for (unsigned int k = i; k < hi; ++k) {
            const double value = run[k - i];
            if (value != 0.0) {
                values[k] = value;
                ++count;
                end = k + 1;
            }
        }
        pivot.end = end;
        pivot.entries.resize(count);
        std::pair<int, double>* entry = pivot.entries.data();
        for (unsigned int k = i; k < end; ++k) {
            if (values[k] != 0.0) {
                *entry++ = {static_cast<int>(k), values[k]};
            }
        }
    } else {
        const int from = static_cast<int>(i);
        const int to = static_cast<int>(n_);
        row.ForEach([&](int key, double value) {
            if (key >= from && key <= to && value != 0.0) {
                const unsigned int k = static_cast<unsigned int>(key);
                pivot.values[k] = value;
                pivot.entries.emplace_back(key, value);
                pivot.end = std::max(pivot.end, k + 1);
            }
        });
        std::sort(pivot.entries.begin(), pivot.entries.end());
    }
    return true;
}

void SparseElimination::ApplyPivots(unsigned int j, std::size_t from, std::size_t to) {
    std::size_t slot = from;
    while (slot < to) {
        if (windows_[j].Active()) {
            slot = ApplyToWindow(j, slot, to);
            if (slot < to) {
                CloseWindow(j, pivots_[slot].i);
            }
            continue;
        }
        ApplyMapStep(j, pivots_[slot]);
        ++slot;
    }
}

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
            window.Close(rows_[j]);
        } else if (next_block - window.Lo() >= kPassedColumns) {
            window.SpillBelow(next_block, passed_[j]);
        }
    };
    // Rows that start the block at nearly the same pivot go through it together, so that the
    // one's chain of divisions runs while the others' wait; those behind take the first few
    // pivots alone.
    unsigned int batch[kRowsTogether] = {};
    std::size_t starts[kRowsTogether] = {};
    std::size_t batch_size = 0;
    std::size_t batch_first = 0;
    std::size_t batch_from = 0;
    std::size_t first_most = 2;
    const auto flush = [&] {
        std::size_t stops[kRowsTogether];
        ApplyToBatch(batch, starts, batch_size, batch_from, count, first_most, stops);
        // Rows that stopped before joining the others first, as they stopped.
        for (std::size_t r = 0; r < batch_size; ++r) {
            if (stops[r] < batch_from) {
                after(batch[r], stops[r]);
            }
        }
        for (std::size_t r = 0; r < batch_size; ++r) {
            if (stops[r] >= batch_from) {
                after(batch[r], stops[r]);
            }
        }
        batch_size = 0;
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
        if (std::find(batch, batch + batch_size, j) != batch + batch_size) {
            // Listed twice (closed and opened again within the block): the batch takes it once.
            continue;
        }
        if (batch_size > 0 && (from < batch_first || from >= batch_first + kCatchUpPivots)) {
            flush();
        }
        if (batch_size == 0) {
            batch_first = from;
            batch_from = from;
        }
        batch_from = std::max(batch_from, from);
        // The remainders the row's columns leave at the end of the block go to its packed list's
        // end, which has not been touched since the last block.
        passed_[j].PrefetchEnd();
        starts[batch_size] = from;
        batch[batch_size++] = j;
        if (batch_size == kRowsTogether) {
            flush();
        }
    }
    flush();
}

void SparseElimination::ApplyToBatch(const unsigned int* rows, const std::size_t* starts,
                                     std::size_t size, std::size_t from, std::size_t to,
                                     std::size_t& first_most, std::size_t* stops) {
    unsigned int batch[kRowsTogether];
    std::size_t place[kRowsTogether];
    std::size_t batch_size = 0;
    for (std::size_t r = 0; r < size; ++r) {
        if (size > 1 && starts[r] < from) {
            stops[r] = ApplyToWindow(rows[r], starts[r], from);
            if (stops[r] < from) {
                continue;
            }
        }
        place[batch_size] = r;
        batch[batch_size++] = rows[r];
    }
    constexpr std::size_t kTile = kSparseTileRows;
    std::size_t batch_stops[kRowsTogether];
    if (batch_size == 1) {
        batch_stops[0] = ApplyToWindow(batch[0], from, to);
    } else if (batch_size == kSparseBlockRows) {
        SparseWindow* window[kSparseBlockRows];
        for (std::size_t r = 0; r < batch_size; ++r) {
            window[r] = &windows_[batch[r]];
        }
        // Few groups first and more after each call that went through, as for four rows;
        // after a batch that went through the whole block, the next one starts with all of it.
        std::size_t slot = from;
        bool through = false;
        for (std::size_t most = first_most;; most *= 2) {
            const std::size_t planned = std::min(most, (to - slot) / kSparseKernelPivots);
            const std::size_t done =
                planned > 0 ? ApplyGroupsToTile(batch, window, batch_size, slot, to, most) : 0;
            slot += done;
            through = done > 0 && done == planned * kSparseKernelPivots;
            if (!through || to - slot < kSparseKernelPivots) {
                break;
            }
        }
        first_most = through ? kMaxBlockPivots / kSparseKernelPivots : 2;
        ApplyToWindowRows(batch, kTile, slot, to, batch_stops);
        ApplyToWindowRows(batch + kTile, kTile, slot, to, batch_stops + kTile);
    } else if (batch_size > kTile) {
        ApplyToWindowRows(batch, kTile, from, to, batch_stops);
        ApplyToWindowRows(batch + kTile, batch_size - kTile, from, to, batch_stops + kTile);
    } else if (batch_size > 1) {
        ApplyToWindowRows(batch, batch_size, from, to, batch_stops);
    }
    for (std::size_t r = 0; r < batch_size; ++r) {
        stops[place[r]] = batch_stops[r];
    }
}

void SparseElimination::ApplyToWindowRows(const unsigned int* row_of, std::size_t count_rows,
                                          std::size_t from, std::size_t to, std::size_t* stops) {
    SparseWindow* window[kRowsTogether];
    for (std::size_t r = 0; r < count_rows; ++r) {
        window[r] = &windows_[row_of[r]];
    }
    std::size_t slot = from;
    // Groups a kernel call takes at most: few after a stop, more after each call that went
    // through, so that rows that keep stopping are not planned far ahead.
    std::size_t most = 2;
    while (slot < to) {
        if (count_rows == kSparseTileRows) {
            const std::size_t planned = std::min(most, (to - slot) / kSparseKernelPivots);
            const std::size_t done = ApplyGroupsToTile(row_of, window, count_rows, slot, to, most);
            most = done == planned * kSparseKernelPivots ? 2 * most : 2;
            if (done > 0) {
                slot += done;
                continue;
            }
        }
        const unsigned int head = pivots_[slot].i;
        const std::size_t group = std::min<std::size_t>(kSparseKernelPivots, to - slot);
        bool together = group > 1;
        unsigned int end[kRowsTogether];
        for (std::size_t r = 0; r < count_rows && together; ++r) {
            const unsigned int hi = window[r]->Hi();
            together = head < hi && Reaches(*window[r], slot, group);
            end[r] = hi;
            for (std::size_t q = 0; q < group && together; ++q) {
                const Pivot& pivot = pivots_[slot + q];
                if (pivot.end > hi) {
                    together = WorthExtending(hi, pivot);
                    end[r] = std::max(end[r], pivot.end);
                }
            }
        }
        if (!together) {
            break;
        }
        unsigned int head_end[kRowsTogether];
        const double* rows[kRowsTogether][kSparseKernelPivots];
        double factors[kRowsTogether][kSparseKernelPivots];
        unsigned int active[kRowsTogether];
        std::size_t stop[kRowsTogether];
        bool heads_fit = count_rows == kSparseTileRows && group == kSparseKernelPivots;
        for (std::size_t r = 0; r < count_rows; ++r) {
            window[r]->ExtendTo(end[r]);
            head_end[r] = std::min<unsigned int>(head + unsigned(group), window[r]->Hi());
            heads_fit = heads_fit && head + group <= window[r]->Hi();
            active[r] = 0;
            stop[r] = group;
        }
        if (heads_fit && ApplyGroupToTile(row_of, window, slot)) {
            slot += group;
            continue;
        }
        for (std::size_t q = 0; q < group; ++q) {
            const Pivot& pivot = pivots_[slot + q];
            const unsigned int i = pivot.i;
            for (std::size_t r = 0; r < count_rows; ++r) {
                SparseWindow& w = *window[r];
                if (q >= stop[r] || i >= w.Hi()) {
                    continue;
                }
                const double entry = w.At(i);
                if (entry == 0.0) {
                    continue;
                }
                const double f = entry / pivot.value;
                if (!std::isfinite(f)) {
                    stop[r] = q;
                    continue;
                }
                for (unsigned int k = i; k < head_end[r]; ++k) {
                    w.At(k) = w.At(k) - pivot.values[k] * f;
                }
                rows[r][active[r]] = pivot.values + head_end[r];
                factors[r][active[r]] = f;
                ++active[r];
                UpdateConstant(row_of[r], pivot, f);
            }
        }
        bool parted = false;
        for (std::size_t r = 0; r < count_rows; ++r) {
            SparseWindow& w = *window[r];
            if (active[r] > 0 && w.Hi() > head_end[r]) {
                kernel_(w.From(head_end[r]), rows[r], factors[r], active[r], w.Hi() - head_end[r]);
            }
            if (stop[r] > 0) {
                done_through_[row_of[r]] = pivots_[slot + stop[r] - 1].i;
            }
            parted = parted || stop[r] < group;
        }
        if (parted) {
            // A factor that is not finite: the rows go on one by one from where they are.
            for (std::size_t r = 0; r < count_rows; ++r) {
                stops[r] = ApplyToWindow(row_of[r], slot + stop[r], to);
            }
            return;
        }
        slot += group;
    }
    for (std::size_t r = 0; r < count_rows; ++r) {
        stops[r] = ApplyToWindow(row_of[r], slot, to);
    }
}

bool SparseElimination::ApplyGroupToTile(const unsigned int* row_of, SparseWindow* const* window,
                                         std::size_t slot) {
    constexpr unsigned kPivots = kSparseKernelPivots;
    const unsigned int head = pivots_[slot].i;
    double* heads[kSparseTileRows];
    for (unsigned r = 0; r < kSparseTileRows; ++r) {
        heads[r] = window[r]->From(head);
    }
    const double* pivot_rows[kPivots];
    double pivot_values[kPivots];
    for (unsigned q = 0; q < kPivots; ++q) {
        pivot_rows[q] = pivots_[slot + q].values + head;
        pivot_values[q] = pivots_[slot + q].value;
    }
    double constants[kSparseTileRows];
    for (unsigned r = 0; r < kSparseTileRows; ++r) {
        const unsigned int j = row_of[r];
        constants[r] = has_constant_[j] != 0 ? constants_[j] : 0.0;
    }
    double pivot_constants[kPivots];
    for (unsigned q = 0; q < kPivots; ++q) {
        pivot_constants[q] = pivots_[slot + q].constant;
    }
    double factors[kSparseTileRows * kPivots];
    unsigned present[kSparseTileRows];
    if (!head_kernel_(heads, pivot_rows, pivot_values, constants, pivot_constants, factors,
                      present)) {
        // A factor that is not finite: the caller takes the rows one pivot at a time.
        return false;
    }
    const unsigned int from = head + kPivots;
    const double* tails[kPivots];
    for (unsigned q = 0; q < kPivots; ++q) {
        tails[q] = pivot_rows[q] + kPivots;
    }
    for (unsigned r = 0; r < kSparseTileRows; ++r) {
        if (present[r] != 0) {
            constants_[row_of[r]] = constants[r];
            has_constant_[row_of[r]] = 1;
        }
    }
    constexpr unsigned kAll = (1u << kPivots) - 1;
    bool full = true;
    unsigned int shortest = window[0]->Hi();
    for (unsigned r = 0; r < kSparseTileRows; ++r) {
        full = full && present[r] == kAll;
        shortest = std::min(shortest, window[r]->Hi());
    }
    const std::size_t common = full ? shortest - from : 0;
    if (common > 0) {
        double* tile[kSparseTileRows];
        for (unsigned r = 0; r < kSparseTileRows; ++r) {
            tile[r] = window[r]->From(from);
        }
        tile_kernel_(tile, tails, factors, common);
    }
    for (unsigned r = 0; r < kSparseTileRows; ++r) {
        SparseWindow& w = *window[r];
        const unsigned int start = from + static_cast<unsigned int>(common);
        const double* rows[kPivots];
        double row_factors[kPivots];
        unsigned active = 0;
        for (unsigned q = 0; q < kPivots; ++q) {
            if ((present[r] >> q & 1u) != 0) {
                rows[active] = tails[q] + common;
                row_factors[active] = factors[r * kPivots + q];
                ++active;
            }
        }
        if (active > 0 && w.Hi() > start) {
            kernel_(w.From(start), rows, row_factors, active, w.Hi() - start);
        }
        done_through_[row_of[r]] = pivots_[slot + kPivots - 1].i;
    }
    return true;
}

std::size_t SparseElimination::ApplyGroupsToTile(const unsigned int* row_of,
                                                 SparseWindow* const* window, std::size_t rows,
                                                 std::size_t slot, std::size_t to,
                                                 std::size_t most) {
    constexpr unsigned kPivots = kSparseKernelPivots;
    constexpr std::size_t kMaxGroups = kMaxBlockPivots / kPivots;
    const std::size_t planned = std::min(most, kMaxGroups);
    const unsigned int first = pivots_[slot].i;
    unsigned int hi[kSparseBlockRows];
    unsigned int limit[kSparseBlockRows];
    for (std::size_t r = 0; r < rows; ++r) {
        const SparseWindow& w = *window[r];
        hi[r] = w.Hi();
        // A row passed by at the first pivots goes on alone; and a call grows no window by more
        // than kWindowSlack columns beyond the pivots it plans, so that a row that stops early
        // has not been grown for nothing.
        if (first + kPivots > hi[r] || w.At(first) == 0.0) {
            return 0;
        }
        limit[r] = hi[r] + static_cast<unsigned int>(kWindowSlack + planned * kPivots);
    }
    // Rows whose runs end together (the rows above the pivots of a band do) are planned as one.
    bool same_end = true;
    for (std::size_t r = 1; r < rows; ++r) {
        same_end = same_end && hi[r] == hi[0];
    }
    const std::size_t planned_rows = same_end ? 1 : rows;
    // Each group's run for each row, as the group's pivots extend it.
    unsigned ends[kMaxGroups * kSparseBlockRows];
    std::size_t groups = 0;
    for (; groups < planned && slot + (groups + 1) * kPivots <= to; ++groups) {
        const std::size_t at = slot + groups * kPivots;
        const unsigned int head = pivots_[at].i;
        const unsigned int reach = group_reach_[at];
        // A row that holds nothing from the head on is passed by: no reason to grow it. The
        // conditions are taken for all rows at once; a run that grows far is looked at after.
        bool fits = true;
        bool far = false;
        for (std::size_t r = 0; r < planned_rows; ++r) {
            fits &=
                (head < hi[r]) & (head + kPivots <= std::max(hi[r], reach)) & (reach <= limit[r]);
            far |= reach > hi[r] + kWindowSlack;
        }
        for (std::size_t r = 0; r < planned_rows && fits && far; ++r) {
            if (reach > hi[r] + kWindowSlack) {
                for (unsigned q = 0; q < kPivots && fits; ++q) {
                    const Pivot& pivot = pivots_[at + q];
                    fits = pivot.end <= hi[r] || WorthExtending(hi[r], pivot);
                }
            }
        }
        if (!fits) {
            break;
        }
        for (std::size_t r = 0; r < planned_rows; ++r) {
            hi[r] = std::max(hi[r], reach);
        }
        for (std::size_t r = 0; r < rows; ++r) {
            ends[groups * rows + r] = hi[same_end ? 0 : r] - first;
        }
    }
    if (groups == 0) {
        return 0;
    }
    for (std::size_t r = planned_rows; r < rows; ++r) {
        hi[r] = hi[0];
    }
    const std::size_t count = groups * kPivots;
    // The saved rows from the first pivot's column on: as noted for the block where the call
    // starts at its first pivot, as most do.
    const double* const* pivot_rows = block_rows_.data();
    const double* moved_rows[kMaxBlockPivots];
    if (slot > 0) {
        for (std::size_t q = 0; q < count; ++q) {
            moved_rows[q] = block_rows_[slot + q] + slot;
        }
        pivot_rows = moved_rows;
    }
    double constants[kSparseBlockRows];
    SparseBlockTask task;
    for (std::size_t r = 0; r < rows; ++r) {
        window[r]->ExtendTo(hi[r]);
        task.w[r] = window[r]->From(first);
        const unsigned int j = row_of[r];
        constants[r] = has_constant_[j] != 0 ? constants_[j] : 0.0;
    }
    task.c = constants;
    task.p = pivot_rows;
    task.d = block_values_.data() + slot;
    task.pc = block_constants_.data() + slot;
    task.end = ends;
    task.rows = rows;
    task.groups = groups;
    const std::size_t done = block_kernel_(task) * kPivots;
    if (done > 0) {
        for (std::size_t r = 0; r < rows; ++r) {
            const unsigned int j = row_of[r];
            constants_[j] = constants[r];
            has_constant_[j] = 1;
            done_through_[j] = pivots_[slot + done - 1].i;
        }
    }
    return done;
}

bool SparseElimination::WorthExtending(unsigned int hi, const Pivot& pivot) {
    if (pivot.end - hi <= kWindowSlack) {
        return true;
    }
    const auto beyond = std::lower_bound(
        pivot.entries.begin(), pivot.entries.end(), static_cast<int>(hi),
        [](const std::pair<int, double>& entry, int key) { return entry.first < key; });
    const std::size_t count = static_cast<std::size_t>(pivot.entries.end() - beyond);
    return pivot.end - hi <= 2 * count + kWindowSlack;
}

bool SparseElimination::Reaches(const SparseWindow& window, std::size_t slot,
                                std::size_t group) const {
    // Only a pivot whose column holds an entry, or is filled by an earlier one, changes the row.
    for (std::size_t q = 0; q < group; ++q) {
        const unsigned int i = pivots_[slot + q].i;
        if (i < window.Hi() && window.At(i) != 0.0) {
            return true;
        }
    }
    return false;
}

std::size_t SparseElimination::ApplyToWindow(unsigned int j, std::size_t from, std::size_t to) {
    SparseWindow& window = windows_[j];
    std::size_t slot = from;
    while (slot < to) {
        const unsigned int head = pivots_[slot].i;
        if (head >= window.Hi()) {
            // The row holds nothing from here on, so no later pivot of the block reaches it.
            done_through_[j] = pivots_[to - 1].i;
            return to;
        }
        const std::size_t group = std::min<std::size_t>(kSparseKernelPivots, to - slot);
        if (!Reaches(window, slot, group)) {
            // Nothing to do, and no reason to grow the window.
            done_through_[j] = pivots_[slot + group - 1].i;
            slot += group;
            continue;
        }
        unsigned int end = window.Hi();
        bool fits = group > 1;
        for (std::size_t q = 0; q < group && fits; ++q) {
            const Pivot& pivot = pivots_[slot + q];
            if (pivot.end > window.Hi()) {
                fits = WorthExtending(window.Hi(), pivot);
                end = std::max(end, pivot.end);
            }
        }
        if (!fits) {
            if (WindowStep(j, pivots_[slot]) == Outcome::kToMap) {
                return slot;
            }
            ++slot;
            continue;
        }
        window.ExtendTo(end);
        // The group's own columns one pivot after the other, so that each factor is taken from
        // its column as the earlier pivots left it; the rest of the run in one vector pass.
        const unsigned int head_end = std::min<unsigned int>(head + unsigned(group), window.Hi());
        const double* rows[kSparseKernelPivots];
        double factors[kSparseKernelPivots];
        unsigned int active = 0;
        std::size_t q = 0;
        for (; q < group; ++q) {
            const Pivot& pivot = pivots_[slot + q];
            const unsigned int i = pivot.i;
            if (i >= window.Hi()) {
                continue;
            }
            const double entry = window.At(i);
            if (entry == 0.0) {
                continue;
            }
            const double f = entry / pivot.value;
            if (!std::isfinite(f)) {
                break;
            }
            for (unsigned int k = i; k < head_end; ++k) {
                window.At(k) = window.At(k) - pivot.values[k] * f;
            }
            rows[active] = pivot.values + head_end;
            factors[active] = f;
            ++active;
            UpdateConstant(j, pivot, f);
        }
        if (active > 0 && window.Hi() > head_end) {
            kernel_(window.From(head_end), rows, factors, active, window.Hi() - head_end);
        }
        if (q == 0) {
            // A factor that is not finite: that pivot alone, over every column.
            WindowStep(j, pivots_[slot]);
            ++slot;
            continue;
        }
        done_through_[j] = pivots_[slot + q - 1].i;
        slot += q;
    }
    return to;
}

SparseElimination::Outcome SparseElimination::WindowStep(unsigned int j, const Pivot& pivot) {
    SparseWindow& window = windows_[j];
    const unsigned int i = pivot.i;
    if (i >= window.Hi()) {
        done_through_[j] = i;
        return Outcome::kDone;
    }
    const double entry = window.At(i);
    if (entry == 0.0) {
        done_through_[j] = i;
        return Outcome::kDone;
    }
    const double f = entry / pivot.value;
    if (!std::isfinite(f)) {
        // 0.0 * f is NaN: every column to n receives a value.
        window.ExtendTo(n_ + 1);
    } else if (pivot.end > window.Hi()) {
        if (!WorthExtending(window.Hi(), pivot)) {
            return Outcome::kToMap;
        }
        window.ExtendTo(pivot.end);
    }
    const double* row = pivot.values + i;
    kernel_(window.From(i), &row, &f, 1, window.Hi() - i);
    UpdateConstant(j, pivot, f);
    done_through_[j] = i;
    return Outcome::kDone;
}

void SparseElimination::ApplyMapStep(unsigned int j, Pivot& pivot) {
    const unsigned int i = pivot.i;
    SparseRow& row = rows_[j];
    done_through_[j] = i;
    const double entry = ValueOrZero(row, static_cast<int>(i));
    if (entry == 0.0) {
        return;
    }
    if (ShouldOpenWindow(j, pivot)) {
        OpenWindow(j, i, std::max(key_end_[j], pivot.end));
        WindowStep(j, pivot);
        return;
    }
    const double f = entry / pivot.value;
    if (std::isfinite(f)) {
        UpdateFollowingPattern(j, pivot, f);
    } else {
        UpdateColumnByColumn(j, pivot, f);
    }
    UpdateConstant(j, pivot, f);
}

bool SparseElimination::ShouldOpenWindow(unsigned int j, const Pivot& pivot) const {
    const std::size_t span = std::max(key_end_[j], pivot.end) - pivot.i;
    return span <= 2 * (rows_[j].Size() + pivot.entries.size()) + kWindowSlack;
}

void SparseElimination::OpenWindow(unsigned int j, unsigned int i, unsigned int end) {
    SparseRow& row = rows_[j];
    SparseWindow& window = windows_[j];
    window.Open(i, end);
    std::vector<int>& moved = moved_keys_;
    moved.clear();
    const int from = static_cast<int>(i);
    const int to = static_cast<int>(end);
    row.ForEach([&](int key, double value) {
        if (key >= from && key < to) {
            window.At(static_cast<unsigned int>(key)) = value;
            moved.push_back(key);
        }
    });
    row.EraseFromTable(moved.data(), moved.size());
    unusual_keys_[j] = std::vector<int>();
    window_rows_.push_back(j);
}

void SparseElimination::CloseWindow(unsigned int j, unsigned int i) {
    SparseWindow& window = windows_[j];
    std::vector<int>& unusual = unusual_keys_[j];
    unusual.clear();
    for (unsigned int k = std::max(window.Lo(), i); k < window.Hi(); ++k) {
        const double value = window.At(k);
        if (value != 0.0) {
            column_rows_[k].push_back(j);
            if (IsUnusual(value)) {
                unusual.push_back(static_cast<int>(k));
            }
        }
    }
    key_end_[j] = std::max(key_end_[j], window.Hi());
    window.Close(rows_[j]);
}

const std::vector<std::pair<int, double>>& SparseElimination::EntriesFor(const SparseRow& row,
                                                                         Pivot& pivot) {
    if (row.KeysAreSlots()) {
        return pivot.entries;
    }
    if (!pivot.spread_ready) {
        // In this order the lookups in an updated row run through its table in one direction.
        pivot.entries_by_spread = pivot.entries;
        std::sort(pivot.entries_by_spread.begin(), pivot.entries_by_spread.end(),
                  [](const auto& a, const auto& b) {
                      return SparseRow::Spread(a.first) < SparseRow::Spread(b.first);
                  });
        pivot.spread_ready = true;
    }
    return pivot.entries_by_spread;
}

void SparseElimination::NoteNewEntry(unsigned int j, int k) {
    column_rows_[static_cast<unsigned int>(k)].push_back(j);
    key_end_[j] = std::max(key_end_[j], static_cast<unsigned int>(k) + 1);
}

void SparseElimination::UpdateConstant(unsigned int j, const Pivot& pivot, double f) {
    const double constant = has_constant_[j] != 0 ? constants_[j] : 0.0;
    constants_[j] = constant - pivot.constant * f;
    has_constant_[j] = 1;
}

void SparseElimination::UpdateFollowingPattern(unsigned int j, Pivot& pivot, double f) {
    SparseRow& row = rows_[j];
    const int pivot_key = static_cast<int>(pivot.i);
    std::vector<int>& unusual = unusual_keys_[j];

    // Columns of row j where the pivot row has no entry: A[i][k] reads 0.0 there.
    std::size_t kept = 0;
    for (const int k : unusual) {
        if (k < pivot_key || pivot.values[k] != 0.0) {
            continue; // passed, or recomputed with the pivot row's entries below
        }
        double* slot = row.Find(k);
        if (slot == nullptr) {
            continue;
        }
        const double v = *slot - 0.0 * f;
        if (v == 0.0) {
            row.Remove(slot);
            continue;
        }
        *slot = v;
        if (k > pivot_key && IsUnusual(v)) {
            unusual[kept++] = k;
        }
    }
    unusual.resize(kept);

    for (const auto& [k, pivot_value] : EntriesFor(row, pivot)) {
        double* slot = row.Find(k);
        const double v = (slot != nullptr ? *slot : 0.0) - pivot_value * f;
        if (v == 0.0) {
            if (slot != nullptr) {
                row.Remove(slot);
            }
            continue;
        }
        if (slot != nullptr) {
            *slot = v;
        } else {
            row.Insert(k, v);
            NoteNewEntry(j, k);
        }
        if (k > pivot_key && IsUnusual(v)) {
            unusual.push_back(k);
        }
    }
}

void SparseElimination::UpdateColumnByColumn(unsigned int j, const Pivot& pivot, double f) {
    SparseRow& row = rows_[j];
    std::vector<int>& unusual = unusual_keys_[j];
    unusual.clear();
    for (unsigned int column = pivot.i; column <= n_; ++column) {
        const int k = static_cast<int>(column);
        const double v = ValueOrZero(row, k) - pivot.values[column] * f;
        if (v == 0.0) {
            row.Erase(k);
            continue;
        }
        if (row.Set(k, v)) {
            NoteNewEntry(j, k);
        }
        if (column > pivot.i && IsUnusual(v)) {
            unusual.push_back(k);
        }
    }
}

} // namespace quenmar::equation_group
