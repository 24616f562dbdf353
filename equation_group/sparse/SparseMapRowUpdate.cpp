// Updates of rows kept as maps: following the pattern, or column by column where a factor is not
// finite; and the opening and closing of windows.
#include "equation_group/sparse/SparseConfig.h"
#include "equation_group/sparse/SparseElimination.h"
#include "equation_group/sparse/SparseRow.h"
#include "equation_group/sparse/SparseRowValues.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace quenmar::equation_group {

// Applies pivots_[from, to) to row j, changing between window and map form as it goes. When
// ApplyToWindow() stops short, the window is closed at that pivot's column and the same slot is
// taken again as a map step, so no pivot is lost.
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

// Returns the first slot not yet handled. A step that opens a window ends the loop with its own
// pivot already applied there, so the caller goes on with the slot after it.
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
    // An infinite or NaN factor makes even 0.0 * f a NaN, so columns absent from the pivot row
    // change too and its pattern no longer suffices; 1e300 / 1e-300 overflows this way.
    if (std::isfinite(f)) {
        UpdateFollowingPattern(j, pivot, f);
    } else {
        UpdateColumnByColumn(j, pivot, f);
    }
    UpdateConstant(j, pivot, f);
}

bool SparseElimination::ShouldOpenWindow(unsigned int j, const Pivot& pivot) const {
    // Pivot column 100 with ends 160 and 180 gives a span of 80; sizes 10 and 15 make the bound 25
    // * kWindowOpenSpread + kWindowSlack. Columns present in both rows count twice.
    const std::size_t span = std::max(key_end_[j], pivot.end) - pivot.i;
    return span <= kWindowOpenSpread * (rows_[j].Size() + pivot.entries.size()) + kWindowSlack;
}

// Moves the entries in [i, end) from the map to the window; other keys stay in the map. Keys are
// gathered first and erased afterwards, so that the table does not change under ForEach().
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
    // Reads the window before Close() and passes over columns before i: with Lo 40, i 44 and Hi
    // 60, columns 44 to 59 are looked at.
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
    // Sorted once per pivot and then reused, so the entries must not change afterwards. Each entry
    // touches its own column alone, so the order does not alter the values.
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

// Needs a finite f: 0.0 * f is then a zero and ordinary entries outside the pivot's pattern keep
// their values, so only the listed unusual keys are revisited there.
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
            // Compacts the list in place; kept cannot overtake the key being read.
            unusual[kept++] = k;
        }
    }
    unusual.resize(kept);

    for (const auto& [k, pivot_value] : EntriesFor(row, pivot)) {
        // Looked up anew for each key, so no slot pointer is held across Remove() or Insert().
        // With f = 2 and a pivot entry of 2.5, a stored 5 becomes 0 and is removed, while an
        // absent column gets -5 and is noted as new.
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

// Visits every column from the pivot to n_ inclusive, since with an infinite or NaN f a column
// empty in both rows becomes NaN too. NaN == 0.0 is false, so such results are stored.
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
