// Library-internal: window rows gathered to go through the rest of a block's pivots together.
#pragma once

#include "equation_group/sparse/SparseConfig.h"

#include <algorithm>
#include <cstddef>

namespace quenmar::equation_group {

/// \brief Up to kRowsTogether window rows that start the block's pivots at nearly the same slot,
///        so that one row's chain of divisions runs while the others' wait. Every batch of the
///        elimination is formed by these rules.
struct SparseRowBatch {
    unsigned int rows[kRowsTogether] = {};
    std::size_t starts[kRowsTogether] = {}; ///< the slot each row is at
    std::size_t size = 0;
    std::size_t first = 0; ///< the first row's slot
    std::size_t from = 0;  ///< the slot they go on from together
    /// The groups the first block kernel call plans; carried from one batch to the next.
    std::size_t first_most = 2;
    bool apart = false; ///< whether a row's slot differs from the first's

    /// Rows that start apart go eight at a time, as a stop in one row of a kernel call stops all;
    /// rows at the same slot up to kRowsTogether.
    bool Full() const { return size == kRowsTogether || (apart && size == kSparseBlockRows); }

    bool Holds(unsigned int j) const { return std::find(rows, rows + size, j) != rows + size; }

    /// Whether a row at `slot` may join: rows behind the first, or more than kCatchUpPivots
    /// ahead of it, would take too many pivots alone.
    bool Admits(std::size_t slot) const {
        return size == 0 || (slot >= first && slot < first + kCatchUpPivots);
    }

    void Add(unsigned int j, std::size_t slot) {
        if (size == 0) {
            first = slot;
            from = slot;
            apart = false;
        }
        apart = apart || slot != first;
        from = std::max(from, slot);
        starts[size] = slot;
        rows[size++] = j;
    }
};

} // namespace quenmar::equation_group
