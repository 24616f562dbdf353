// Gauss-Jordan elimination on sparse rows that visits only the columns a step can change.
#include "equation_group/sparse/SparseElimination.h"
#include "equation/CalcEquation.h"
#include "equation_group/sparse/SparseRow.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace quenmar::equation_group {

namespace {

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

SparseElimination::SparseElimination(SparseRow* rows, unsigned int n) : rows_(rows), n_(n) {}

unsigned int SparseElimination::Run() {
    IndexRows();
    for (unsigned int i = 1; i <= n_; ++i) {
        const int pivot_key = static_cast<int>(i);
        const SparseRow& pivot_row = rows_[i];
        const double pivot = ValueOrZero(pivot_row, pivot_key);
        if (CalcEquation::DoubleIsZero(pivot)) {
            return i;
        }
        GatherPivotEntries(i);
        const double pivot_constant = ValueOrZero(pivot_row, 0);
        // New entries in this step all lie beyond column i, so this list is complete.
        const std::vector<unsigned int> candidates = std::move(column_rows_[i]);
        column_rows_[i] = std::vector<unsigned int>();
        for (const unsigned int j : candidates) {
            if (j == i || updated_at_[j] == i) {
                continue;
            }
            updated_at_[j] = i;
            SparseRow& row = rows_[j];
            const double entry = ValueOrZero(row, pivot_key);
            const double f = entry / pivot;
            if (entry == 0.0) {
                continue;
            }
            if (std::isfinite(f)) {
                UpdateFollowingPattern(j, i, f);
            } else {
                UpdateColumnByColumn(j, i, f);
            }
            if (double* constant = row.Find(0)) {
                *constant = *constant - pivot_constant * f;
            } else {
                row.Insert(0, 0.0 - pivot_constant * f);
            }
        }
    }
    return 0;
}

void SparseElimination::IndexRows() {
    column_rows_.assign(n_ + 1, std::vector<unsigned int>());
    unusual_keys_.assign(n_ + 1, std::vector<int>());
    updated_at_.assign(n_ + 1, 0);
    const int n = static_cast<int>(n_);
    for (unsigned int j = 1; j <= n_; ++j) {
        rows_[j].ForEach([&](int key, double value) {
            if (key >= 1 && key <= n) {
                column_rows_[static_cast<unsigned int>(key)].push_back(j);
                if (IsUnusual(value)) {
                    unusual_keys_[j].push_back(key);
                }
            }
        });
    }
}

void SparseElimination::GatherPivotEntries(unsigned int i) {
    const int first = static_cast<int>(i);
    const int last = static_cast<int>(n_);
    pivot_entries_.clear();
    rows_[i].ForEach([&](int key, double value) {
        if (key >= first && key <= last) {
            pivot_entries_.emplace_back(key, value);
        }
    });
    // In these orders the lookups in an updated row run through its table in one direction.
    std::sort(pivot_entries_.begin(), pivot_entries_.end());
    pivot_entries_by_spread_ = pivot_entries_;
    std::sort(pivot_entries_by_spread_.begin(), pivot_entries_by_spread_.end(),
              [](const auto& a, const auto& b) {
                  return SparseRow::Spread(a.first) < SparseRow::Spread(b.first);
              });
}

void SparseElimination::NoteNewEntry(unsigned int j, int k) {
    column_rows_[static_cast<unsigned int>(k)].push_back(j);
}

void SparseElimination::UpdateFollowingPattern(unsigned int j, unsigned int i, double f) {
    SparseRow& row = rows_[j];
    const SparseRow& pivot_row = rows_[i];
    const int pivot_key = static_cast<int>(i);
    std::vector<int>& unusual = unusual_keys_[j];

    // Columns of row j where the pivot row has no entry: A[i][k] reads 0.0 there.
    std::size_t kept = 0;
    for (const int k : unusual) {
        if (k < pivot_key || pivot_row.Find(k) != nullptr) {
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

    const auto& pivot_entries = row.KeysAreSlots() ? pivot_entries_ : pivot_entries_by_spread_;
    for (const auto& [k, pivot_value] : pivot_entries) {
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

void SparseElimination::UpdateColumnByColumn(unsigned int j, unsigned int i, double f) {
    SparseRow& row = rows_[j];
    const SparseRow& pivot_row = rows_[i];
    std::vector<int>& unusual = unusual_keys_[j];
    unusual.clear();
    for (unsigned int column = i; column <= n_; ++column) {
        const int k = static_cast<int>(column);
        const double v = ValueOrZero(row, k) - ValueOrZero(pivot_row, k) * f;
        if (v == 0.0) {
            row.Erase(k);
            continue;
        }
        if (row.Set(k, v)) {
            NoteNewEntry(j, k);
        }
        if (column > i && IsUnusual(v)) {
            unusual.push_back(k);
        }
    }
}

} // namespace quenmar::equation_group
