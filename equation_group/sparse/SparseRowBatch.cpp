// Rows gathered to go through a block's pivots together.
#include "equation_group/sparse/SparseConfig.h"
#include "equation_group/sparse/SparseElimination.h"

#include <algorithm>
#include <utility>

namespace quenmar::equation_group {

void SparseElimination::BringForward(unsigned int first_row, unsigned int last_row,
                                     SparseRowBatch& batch) {
    const std::size_t to = SlotOf(first_row);
    for (unsigned int j = first_row; j <= last_row; ++j) {
        const unsigned int next = done_through_[j] + 1;
        std::size_t slot = next > block_first_ ? SlotOf(next) : 0;
        // A sparse row goes on alone until it opens a window.
        slot = ApplyMapSteps(j, slot, to);
        if (slot < to) {
            batch.Add(j, slot);
        }
    }
    FinishBatch(to, batch);
}

void SparseElimination::ApplyPivotsOrWait(unsigned int j, std::size_t slot, std::size_t to,
                                          SparseRowBatch& waiting) {
    slot = ApplyMapSteps(j, slot, to);
    if (slot >= to) {
        return;
    }
    if (!waiting.Admits(slot)) {
        FinishBatch(to, waiting);
    }
    waiting.Add(j, slot);
    if (waiting.Full()) {
        FinishBatch(to, waiting);
    }
}

void SparseElimination::FinishBatch(std::size_t to, SparseRowBatch& waiting) {
    if (waiting.size == 0) {
        return;
    }
    std::size_t stops[kRowsTogether];
    ApplyToBatch(waiting, to, stops);
    const std::size_t size = std::exchange(waiting.size, 0);
    for (std::size_t r = 0; r < size; ++r) {
        if (stops[r] < to) {
            // Back to its map: it takes the rest of these pivots alone.
            CloseWindow(waiting.rows[r], pivots_[stops[r]].i);
            ApplyPivots(waiting.rows[r], stops[r], to);
        }
    }
}

void SparseElimination::ApplyToBatch(SparseRowBatch& waiting, std::size_t to, std::size_t* stops) {
    const unsigned int* const rows = waiting.rows;
    const std::size_t* const starts = waiting.starts;
    const std::size_t size = waiting.size;
    const std::size_t from = waiting.from;
    std::size_t& first_most = waiting.first_most;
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
        // Rows that fill out (their runs reach far beyond the pivots, as in random systems) take
        // the wide groups below at once: pivots that pass them by stop the block kernel within a
        // group or two, and the wide groups share each pivot row's loads among eight rows, the
        // block kernel's row form between two.
        std::size_t slot = from;
        bool through = false;
        const bool far = windows_[batch[0]].Hi() > pivots_[from].i + kSparseColumnReach;
        for (std::size_t most = first_most; !far; most *= 2) {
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
        // Rows that fill out go on all eight together, sharing the pivot rows' loads; the others
        // four at a time.
        if (slot < to && windows_[batch[0]].Hi() > pivots_[slot].i + kSparseColumnReach) {
            ApplyToWindowRows(batch, batch_size, slot, to, batch_stops);
        } else {
            ApplyToWindowRows(batch, kTile, slot, to, batch_stops);
            ApplyToWindowRows(batch + kTile, kTile, slot, to, batch_stops + kTile);
        }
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

} // namespace quenmar::equation_group
