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
    if (size > kSparseBlockRows &&
        std::any_of(starts, starts + size, [&](std::size_t slot) { return slot != from; })) {
        // Rows apart, as in random systems: batches of eight, each going on from its own rows'
        // farthest slot, so that no row takes more pivots alone than among eight.
        for (std::size_t at = 0; at < size; at += kSparseBlockRows) {
            SparseRowBatch part;
            part.first_most = first_most;
            for (std::size_t r = at; r < std::min(size, at + kSparseBlockRows); ++r) {
                part.Add(rows[r], starts[r]);
            }
            ApplyToBatch(part, to, stops + at);
            first_most = part.first_most;
        }
        return;
    }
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
    constexpr std::size_t kBlock = kSparseBlockRows;
    std::size_t batch_stops[kRowsTogether];
    if (batch_size == 1) {
        batch_stops[0] = ApplyToWindow(batch[0], from, to);
    } else if (batch_size == kSparseWideRows) {
        ApplyToRowSet(batch, batch_size, from, to, first_most, batch_stops);
    } else {
        // Eight at a time, as a stop in any row of a kernel call stops all of them.
        for (std::size_t at = 0; at < batch_size; at += kBlock) {
            const std::size_t part = std::min(kBlock, batch_size - at);
            if (part == kBlock) {
                ApplyGroupsToRows(batch + at, part, from, to, first_most, batch_stops + at);
            } else if (part > kTile) {
                ApplyToWindowRows(batch + at, kTile, from, to, batch_stops + at);
                ApplyToWindowRows(batch + at + kTile, part - kTile, from, to,
                                  batch_stops + at + kTile);
            } else if (part > 1) {
                ApplyToWindowRows(batch + at, part, from, to, batch_stops + at);
            } else {
                batch_stops[at] = ApplyToWindow(batch[at], from, to);
            }
        }
    }
    for (std::size_t r = 0; r < batch_size; ++r) {
        stops[place[r]] = batch_stops[r];
    }
}

void SparseElimination::ApplyToRowSet(const unsigned int* rows, std::size_t count, std::size_t from,
                                      std::size_t to, std::size_t& first_most, std::size_t* stops) {
    // More than eight rows go together only where their runs end at the same column (the rows
    // above a band's pivots) and reach no farther than the column form's runs: then they share
    // their runs in every kernel call, and a stop in one of them is rare (rows that fill out, as
    // in random systems, often meet a 0.0 entry); the most of them only where the runs are short.
    // Else they go in halves.
    const unsigned int hi = windows_[rows[0]].Hi();
    const unsigned int reach = hi - pivots_[from].i;
    bool together = count <= kSparseBlockRows ||
                    reach <= (count < kSparseWideRows ? kSparseColumnReach : kWidestRowsReach);
    for (std::size_t r = 1; r < count && together && count > kSparseBlockRows; ++r) {
        together = windows_[rows[r]].Hi() == hi;
    }
    if (!together) {
        const std::size_t half = count / 2;
        ApplyToRowSet(rows, half, from, to, first_most, stops);
        ApplyToRowSet(rows + half, half, from, to, first_most, stops + half);
        return;
    }
    ApplyGroupsToRows(rows, count, from, to, first_most, stops);
}

void SparseElimination::ApplyGroupsToRows(const unsigned int* rows, std::size_t count,
                                          std::size_t from, std::size_t to, std::size_t& first_most,
                                          std::size_t* stops) {
    SparseWindow* window[kRowsTogether];
    for (std::size_t r = 0; r < count; ++r) {
        window[r] = &windows_[rows[r]];
    }
    // Few groups first and more after each call that went through, as for four rows; after rows
    // that went through the whole block, the next ones start with all of it. Eight rows that fill
    // out (their runs reach far beyond the pivots, as in random systems) take the wide groups
    // below at once: pivots that pass them by stop the block kernel within a group or two, and the
    // wide groups share each pivot row's loads among eight rows, the block kernel's row form
    // between two.
    const auto fill_out = [&](std::size_t at) {
        return count == kSparseBlockRows &&
               windows_[rows[0]].Hi() > pivots_[at].i + kSparseColumnReach;
    };
    std::size_t slot = from;
    bool through = false;
    for (std::size_t most = first_most; !fill_out(from); most *= 2) {
        const std::size_t planned = std::min(most, (to - slot) / kSparseKernelPivots);
        const std::size_t done =
            planned > 0 ? ApplyGroupsToTile(rows, window, count, slot, to, most) : 0;
        slot += done;
        through = done > 0 && done == planned * kSparseKernelPivots;
        if (!through || to - slot < kSparseKernelPivots) {
            break;
        }
    }
    first_most = through ? kMaxBlockPivots / kSparseKernelPivots : 2;
    if (slot < to && fill_out(slot)) {
        // Rows that fill out go on all eight together, sharing the pivot rows' loads.
        ApplyToWindowRows(rows, count, slot, to, stops);
        return;
    }
    for (std::size_t at = 0; at < count; at += kSparseTileRows) {
        ApplyToWindowRows(rows + at, kSparseTileRows, slot, to, stops + at);
    }
}

} // namespace quenmar::equation_group
