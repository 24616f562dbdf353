// Library-internal: the working storage of the blocked elimination, from the heap. Included only
// by units built for any processor: it brings in the standard library's containers.
#pragma once

#include "equation_group/dense/DenseEliminationBlocked.h"

#include <cstddef>
#include <vector>

namespace quenmar::equation_group {

/// \brief The working storage of one blocked elimination of n unknowns in blocks of `block`
///        pivots, from the heap.
/// \warning Throws std::bad_alloc where it cannot be had.
class DenseBlockedWorkspace {
public:
    DenseBlockedWorkspace(unsigned n, std::size_t block);
    // The scratch points into the vectors.
    DenseBlockedWorkspace(const DenseBlockedWorkspace&) = delete;
    DenseBlockedWorkspace& operator=(const DenseBlockedWorkspace&) = delete;

    const DenseBlockedScratch& Scratch() const { return scratch_; }

private:
    std::vector<double> doubles_;
    std::vector<unsigned char> bytes_;
    std::vector<unsigned> rows_;
    DenseBlockedScratch scratch_ = {};
};

} // namespace quenmar::equation_group
