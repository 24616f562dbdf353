// Updates of rows kept as windows: one row, four rows side by side, or eight or sixteen under whole
// groups of pivots in one block kernel call.
#include "equation_group/sparse/SparseConfig.h"
#include "equation_group/sparse/SparseElimination.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace quenmar::equation_group {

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

void SparseElimination::ApplyGroupHeads(const unsigned int* row_of, SparseWindow* const* window,
                                        std::size_t rows, std::size_t slot, std::size_t group,
                                        const unsigned int* head_end, ReachingPivots* reaching,
                                        std::size_t* stop) {
    // The group's own columns one pivot after the other, so that each factor is taken from its
    // column as the earlier pivots left it; the rows side by side, so that their chains of
    // divisions overlap.
    const unsigned int head = pivots_[slot].i;
    double* h[kSparseBlockRows];
    unsigned int hi[kSparseBlockRows];
    unsigned int width[kSparseBlockRows];
    double constant[kSparseBlockRows];
    bool updated[kSparseBlockRows];
    for (std::size_t r = 0; r < rows; ++r) {
        h[r] = window[r]->From(head);
        hi[r] = window[r]->Hi();
        width[r] = head_end[r] - head;
        const unsigned int j = row_of[r];
        constant[r] = has_constant_[j] != 0 ? constants_[j] : 0.0;
        updated[r] = false;
        reaching[r].count = 0;
        stop[r] = group;
    }
    for (std::size_t q = 0; q < group; ++q) {
        const Pivot& pivot = pivots_[slot + q];
        const double* values = pivot.values + head;
        for (std::size_t r = 0; r < rows; ++r) {
            if (stop[r] < group || pivot.i >= hi[r] || h[r][q] == 0.0) {
                continue;
            }
            const double f = h[r][q] / pivot.value;
            if (!std::isfinite(f)) {
                stop[r] = q;
                continue;
            }
            double* w = h[r];
            for (unsigned int k = static_cast<unsigned int>(q); k < width[r]; ++k) {
                w[k] = w[k] - values[k] * f;
            }
            ReachingPivots& own = reaching[r];
            own.rows[own.count] = values + width[r];
            own.factors[own.count] = f;
            own.slots[own.count] = slot + q;
            ++own.count;
            constant[r] = constant[r] - pivot.constant * f;
            updated[r] = true;
        }
    }
    for (std::size_t r = 0; r < rows; ++r) {
        if (updated[r]) {
            constants_[row_of[r]] = constant[r];
            has_constant_[row_of[r]] = 1;
        }
    }
}

std::size_t SparseElimination::ApplyGroupToWindow(unsigned int j, SparseWindow& window,
                                                  std::size_t slot, std::size_t group,
                                                  unsigned int head_end) {
    // The rest of the run under the pivots that reach the row in one vector pass.
    SparseWindow* const rows[] = {&window};
    ReachingPivots reaching;
    std::size_t q = 0;
    ApplyGroupHeads(&j, rows, 1, slot, group, &head_end, &reaching, &q);
    if (reaching.count > 0 && window.Hi() > head_end) {
        kernel_(window.From(head_end), reaching.rows, reaching.factors, reaching.count,
                window.Hi() - head_end);
    }
    return q;
}

void SparseElimination::ApplyGroupToRows(const unsigned int* row_of, SparseWindow* const* window,
                                         std::size_t rows, std::size_t slot, std::size_t group,
                                         std::size_t* stop) {
    const unsigned int head = pivots_[slot].i;
    ReachingPivots reaching[kSparseBlockRows];
    unsigned int head_end[kSparseBlockRows] = {};
    for (std::size_t r = 0; r < rows; ++r) {
        head_end[r] = std::min<unsigned int>(head + unsigned(group), window[r]->Hi());
    }
    ApplyGroupHeads(row_of, window, rows, slot, group, head_end, reaching, stop);
    // A pivot whose column is empty passes all rows by alike (in random systems a quarter of the
    // pivots do), so the rows mostly take the same pivots: then they share the pivot rows' loads
    // as far as their runs go together.
    bool same = (rows == kSparseTileRows || rows == kSparseBlockRows) && reaching[0].count > 0;
    unsigned int shortest = window[0]->Hi();
    for (std::size_t r = 1; r < rows && same; ++r) {
        same =
            head_end[r] == head_end[0] && reaching[r].count == reaching[0].count &&
            std::equal(reaching[r].slots, reaching[r].slots + reaching[r].count, reaching[0].slots);
        shortest = std::min(shortest, window[r]->Hi());
    }
    std::size_t common = 0;
    if (same && shortest > head_end[0]) {
        common = shortest - head_end[0];
        double* tile[kSparseBlockRows];
        double factors[kSparseBlockRows * kSparseWindowPivots];
        for (std::size_t r = 0; r < rows; ++r) {
            tile[r] = window[r]->From(head_end[0]);
            std::copy(reaching[r].factors, reaching[r].factors + reaching[r].count,
                      factors + r * kSparseWindowPivots);
        }
        wide_tile_kernel_(tile, rows, reaching[0].rows, factors, reaching[0].count, common);
    }
    for (std::size_t r = 0; r < rows; ++r) {
        SparseWindow& w = *window[r];
        ReachingPivots& own = reaching[r];
        const unsigned int start = head_end[r] + static_cast<unsigned int>(common);
        if (own.count > 0 && w.Hi() > start) {
            for (unsigned q = 0; q < own.count; ++q) {
                own.rows[q] += common;
            }
            kernel_(w.From(start), own.rows, own.factors, own.count, w.Hi() - start);
        }
    }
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
        std::size_t group = std::min<std::size_t>(kSparseWindowPivots, to - slot);
        if (!Reaches(window, slot, group)) {
            // Nothing to do, and no reason to grow the window.
            done_through_[j] = pivots_[slot + group - 1].i;
            slot += group;
            continue;
        }
        // The group ends before the first pivot whose run is not worth growing the window for.
        unsigned int end = window.Hi();
        std::size_t fit = 0;
        for (; fit < group; ++fit) {
            const Pivot& pivot = pivots_[slot + fit];
            if (pivot.end > window.Hi()) {
                if (!WorthExtending(window.Hi(), pivot)) {
                    break;
                }
                end = std::max(end, pivot.end);
            }
        }
        group = fit;
        if (group < 2) {
            if (WindowStep(j, pivots_[slot]) == Outcome::kToMap) {
                return slot;
            }
            ++slot;
            continue;
        }
        window.ExtendTo(end);
        const unsigned int head_end = std::min<unsigned int>(head + unsigned(group), window.Hi());
        const std::size_t q = ApplyGroupToWindow(j, window, slot, group, head_end);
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
    // Once a pivot has passed a row by, or the block kernel could not take the next group, the
    // rows go on in groups of up to kSparseWindowPivots pivots, each row taking only those that
    // reach it.
    bool wide = count_rows > kSparseTileRows;
    while (slot < to) {
        if (count_rows == kSparseTileRows && !wide) {
            const std::size_t planned = std::min(most, (to - slot) / kSparseKernelPivots);
            const std::size_t done = ApplyGroupsToTile(row_of, window, count_rows, slot, to, most);
            most = done == planned * kSparseKernelPivots ? 2 * most : 2;
            if (done > 0) {
                slot += done;
                continue;
            }
            wide = true;
        }
        const unsigned int head = pivots_[slot].i;
        const std::size_t group =
            std::min<std::size_t>(wide ? kSparseWindowPivots : kSparseKernelPivots, to - slot);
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
        bool heads_fit = !wide && count_rows == kSparseTileRows && group == kSparseKernelPivots;
        for (std::size_t r = 0; r < count_rows; ++r) {
            window[r]->ExtendTo(end[r]);
            heads_fit = heads_fit && head + group <= window[r]->Hi();
        }
        bool whole = true;
        if (heads_fit && ApplyGroupToTile(row_of, window, slot, whole)) {
            slot += group;
            wide = !whole;
            continue;
        }
        // Each row takes the pivots that reach it.
        std::size_t stop[kRowsTogether];
        bool parted = false;
        ApplyGroupToRows(row_of, window, count_rows, slot, group, stop);
        for (std::size_t r = 0; r < count_rows; ++r) {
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
                                         std::size_t slot, bool& whole) {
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
    whole = full;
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
    unsigned int hi[kSparseWideRows];
    unsigned int limit[kSparseWideRows];
    for (std::size_t r = 0; r < rows; ++r) {
        const SparseWindow& w = *window[r];
        hi[r] = w.Hi();
        // A row passed by at the first pivots goes on alone; and a call grows no window by more
        // than kWindowSlack columns beyond the pivots it plans, so that a row that stops early
        // has not been grown for nothing.
        if (first >= hi[r] || w.At(first) == 0.0) {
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
    unsigned ends[kMaxGroups * kSparseWideRows];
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
    // starts at its first pivot, as most do; their near copies where the runs end within them.
    unsigned int farthest = 0;
    for (std::size_t r = 0; r < rows; ++r) {
        farthest = std::max(farthest, hi[r]);
    }
    const bool near = farthest <= block_first_ + near_columns_;
    const double* const* pivot_rows =
        near ? static_cast<const double* const*>(near_rows_.data()) : block_rows_.data();
    const double* moved_rows[kMaxBlockPivots];
    if (slot > 0) {
        for (std::size_t q = 0; q < count; ++q) {
            moved_rows[q] = pivot_rows[slot + q] + slot;
        }
        pivot_rows = moved_rows;
    }
    double constants[kSparseWideRows];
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

} // namespace quenmar::equation_group
