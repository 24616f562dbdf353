// Library-internal: the factorisation of small systems, whose whole matrix stays in cache: one
// pass per step over whole rows of vectors, no blocks, no threads, no working storage. The same
// order of operations as every other path (PivotingLu.h).
#pragma once

#include "equation_group/pivoting/PivotingLu.h"

#include <cstddef>

namespace quenmar::equation_group {

/// The most unknowns the small path takes.
constexpr std::size_t kPivotingLuSmallMost = 96;

/// The storage rows of the small path are a multiple of this many doubles wide.
constexpr std::size_t kPivotingLuSmallStrideMultiple = 8;

/// \returns whether the small path takes m: at most kPivotingLuSmallMost unknowns, a stride a
///          multiple of kPivotingLuSmallStrideMultiple.
bool PivotingLuSmallTakes(const PivotingLuMatrix& m);

// Each set's small path, for a matrix PivotingLuSmallTakes(); each returns what
// FactorPivotingLu() returns, with its reports. The columns from n to the stride are worked on
// as if they belonged to the matrix, and are of no meaning after.
std::size_t FactorPivotingLuSmallPortable(const PivotingLuMatrix& m, DenseProgress progress);
std::size_t FactorPivotingLuSmallAvx2(const PivotingLuMatrix& m, DenseProgress progress);
std::size_t FactorPivotingLuSmallAvx512(const PivotingLuMatrix& m, DenseProgress progress);

} // namespace quenmar::equation_group
