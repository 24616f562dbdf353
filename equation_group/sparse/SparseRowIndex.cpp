// The row index: the rows that may hold an entry in each column, each row's unusual keys and
// where its map ends, and the constant terms kept apart.
#include "equation_group/sparse/SparseElimination.h"
#include "equation_group/sparse/SparseRow.h"
#include "equation_group/sparse/SparseRowValues.h"

#include <algorithm>
#include <vector>

namespace quenmar::equation_group {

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

} // namespace quenmar::equation_group
