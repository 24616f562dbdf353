// Library-internal: each instruction set's unit of the pivoting factorisation and the working
// storage of its blocked form. The dispatch (PivotingLuDispatch.cpp) chooses among them.
#pragma once

#include "equation_group/pivoting/PivotingLu.h"

#include <cstddef>

namespace quenmar::equation_group {

/// \brief The working storage of one blocked factorisation (owned by its caller), for blocks of
///        B steps.
struct PivotingLuScratch {
    double* packed_rows;    ///< B * stride: each block's pivot rows right of it, packed
    double* packed_factors; ///< B * (n + kPivotingLuPaddingRows): the factors below the block
    unsigned threads;       ///< threads the updates are split over, the calling thread included
    /// The same again for each next block's panel, factorised while the pair above serves the
    /// rest of the block's updates; null where the panels wait for the updates.
    double* ahead_rows;
    double* ahead_factors;
};

// Each set's factorisation: blocked with `scratch` (sized for n and `block`, one of
// kPivotingLuBlockSizes, any other value running as the largest), or without blocks where
// `scratch` is null. Each returns what FactorPivotingLu() returns.
std::size_t FactorPivotingLuPortable(const PivotingLuMatrix& m, DenseProgress progress,
                                     const PivotingLuScratch* scratch, std::size_t block);
std::size_t FactorPivotingLuAvx2(const PivotingLuMatrix& m, DenseProgress progress,
                                 const PivotingLuScratch* scratch, std::size_t block);
std::size_t FactorPivotingLuAvx512(const PivotingLuMatrix& m, DenseProgress progress,
                                   const PivotingLuScratch* scratch, std::size_t block);

} // namespace quenmar::equation_group
