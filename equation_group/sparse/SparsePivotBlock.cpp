// The pivot block: each pivot row saved as it stood at its own step, and what the kernels read
// of it.
#include "equation/CalcEquation.h"
#include "equation_group/sparse/SparseConfig.h"
#include "equation_group/sparse/SparseElimination.h"
#include "equation_group/sparse/SparseRow.h"
#include "equation_group/sparse/SparseRowValues.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace quenmar::equation_group {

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

void SparseElimination::NoteSavedPivot(std::size_t slot) {
    const Pivot& pivot = pivots_[slot];
    block_rows_[slot] = pivot.values + block_first_;
    // The near copy holds zeros beyond the row's end, as the row does: only the columns up to it
    // are copied, and those the slot's earlier row held beyond it are cleared.
    const std::size_t length = pivot.end > block_first_
                                   ? std::min<std::size_t>(pivot.end - block_first_, near_columns_)
                                   : 0;
    double* const near = near_rows_[slot];
    std::copy(pivot.values + block_first_, pivot.values + block_first_ + length, near);
    if (near_lengths_[slot] > length) {
        std::fill(near + length, near + near_lengths_[slot], 0.0);
    }
    near_lengths_[slot] = length;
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

} // namespace quenmar::equation_group
