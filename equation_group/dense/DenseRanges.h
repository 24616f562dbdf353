// Library-internal: how a block's work is cut into ranges for the threads. Plain functions,
// compiled for any processor, so that every kernel unit may call them.
#pragma once

#include <cstddef>

namespace quenmar::equation_group {

/// The most ranges CutDenseRowRanges() makes.
constexpr std::size_t kDenseMaxRowRanges = 256;

/// \brief Cuts a block's `others` rows into ranges for `threads` threads: range r holds rows
///        start[r]..start[r + 1] - 1.
///
/// Each range takes a share of the rows still left (two ranges a thread), so that the ranges
/// shrink towards the end and the threads run out of work at about the same time, whichever
/// thread a slow range fell to. Every range starts at a multiple of `multiple`, holds at least
/// `least` rows (a multiple of `multiple`) where that many are left, and there are never more
/// than kDenseMaxRowRanges. With one thread, the rows make one range.
/// \param start room for kDenseMaxRowRanges + 1 values
/// \returns the number of ranges (0 for no rows).
std::size_t CutDenseRowRanges(std::size_t others, unsigned threads, std::size_t least,
                              std::size_t multiple, std::size_t* start);

/// \brief The columns a range of `width` trailing columns holds, for `threads` threads: a whole
///        number of tiles of `tile` columns, at least `least_tiles` of them, two ranges a thread
///        where the width allows; the whole width with one thread.
std::size_t DenseColumnSpan(std::size_t width, unsigned threads, std::size_t tile,
                            std::size_t least_tiles);

} // namespace quenmar::equation_group
