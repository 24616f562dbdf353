// Library-internal: the tunables of the sparse solver, all in one place: the kernels' shapes, the
// elimination's blocks, batches and thread split, the windows' growth and the rows' storage.
// Nothing else in the sparse room holds such a number; the packed lists' format constants stay
// with the format (measured with bench/sparse; see docs/sparse-kernels.md).
#pragma once

#include <cstddef>
#include <cstdint>

namespace quenmar::equation_group {

// The kernels' shapes.

/// The pivots of one group of the head, tile and block kernels.
constexpr unsigned kSparseKernelPivots = 4;

/// \brief The most pivot rows one call of the window kernel subtracts: a row that goes through a
///        block alone takes up to this many pivots a pass over its run, only those that reach it,
///        so that the run is loaded and stored once for them.
constexpr unsigned kSparseWindowPivots = 16;
static_assert(kSparseWindowPivots >= kSparseKernelPivots, "a group fits one window kernel call");

/// Rows that the head and tile kernels take side by side.
constexpr unsigned kSparseTileRows = 4;

/// The most rows a block kernel call takes: two sets of kSparseTileRows, whose chains of divisions
/// overlap.
constexpr unsigned kSparseBlockRows = 2 * kSparseTileRows;

/// The most rows a block kernel call takes where the rows share their runs (the rows above a
/// band's pivots): sixteen or 32, so that each pivot value loaded serves two or four times as many
/// products, and as many chains of divisions overlap.
constexpr unsigned kSparseWideRows = 4 * kSparseBlockRows;

/// The most groups a block kernel call in the column form takes (its factors stay on the stack).
constexpr std::size_t kSparseColumnGroups = 64;

/// \brief The most columns the column form's runs reach beyond the task's last pivot (a band of
///        half-width 244 with its pivots' own slack). It reads four columns of every pivot row at a
///        time, which pays while the pivot rows' parts it reads stay in cache: on runs that reach
///        far (rows that fill out, as in random systems) the row form, which reads each pivot row
///        from start to end, is faster (docs/sparse-kernels.md).
constexpr std::size_t kSparseColumnReach = 256;

// The elimination's blocks and batches.

// The most pivots a block holds. The rows pass by once a block, so larger blocks move fewer rows
// through memory, as long as the block's saved pivot rows stay in cache.
constexpr unsigned int kMaxBlockPivots = 128;
static_assert(kMaxBlockPivots == 128, "kNearPivotColumns counts the block's pivots");

// Columns from a block's first pivot that the block kernel's near copy of each saved pivot row
// holds: every column a call in the column form reads (the block's pivots, then at most
// kSparseColumnReach beyond them), and a vector more. A call whose runs end within them reads
// that copy, whose rows lie close together, instead of the rows of n + 2 columns, each on a page
// of its own: on the large grids those pages did not fit the processor's address cache.
constexpr std::size_t kNearPivotColumns = 128 + kSparseColumnReach + 4;

// The distance between the near copies' rows, in doubles: an odd number of 32-byte vectors, so
// that the same column of successive rows falls into different cache sets.
constexpr std::size_t kNearPivotStride = (kNearPivotColumns / 8) * 8 + 4;

// Pivots for the next block, from how far the last pivot row reached.
inline unsigned int BlockPivotsFor(unsigned int reach) {
    if (reach <= 384) {
        return kMaxBlockPivots;
    }
    return reach <= 1024 ? kMaxBlockPivots / 2 : kMaxBlockPivots / 4;
}

// Window rows that go through a block together: 32 or sixteen take the pivots' groups in one
// kernel call while their runs end together, else eight, then four at a time.
constexpr std::size_t kRowsTogether = kSparseWideRows;

// Window rows whose runs reach at most this far beyond a block's first pivot as they start it go
// through the block kernel kSparseWideRows at a time, rows that reach farther half as many: on the
// 244 x 244 grid's longer runs 32 rows were slower than sixteen (docs/sparse-kernels.md).
constexpr unsigned int kWidestRowsReach = kMaxBlockPivots;

// The most pivots a window row takes alone to join the rows of its batch.
constexpr std::size_t kCatchUpPivots = 8;

// Columns behind the pivots that a window may keep before it gives them up.
constexpr unsigned int kPassedColumns = kMaxBlockPivots / 2;

// Window rows a range of the threaded pass holds at least, and the window rows from which a
// block's pass is split over the solver's threads (bench/sparse).
constexpr std::size_t kWindowRowsPerRange = 32;
constexpr std::size_t kThreadedWindowRows = 2 * kWindowRowsPerRange;
constexpr std::size_t kRangesPerThread = 4;

// How many window rows ahead of the one joining a batch its packed list is brought into cache.
constexpr std::size_t kPrefetchRowsAhead = 2 * kRowsTogether;

// A run this much longer than twice its entries still pays as a window.
constexpr std::size_t kWindowSlack = 64;

// A row kept as a map opens a window at a pivot once the run from the pivot's column to the
// farther of its last entry and the pivot row's is at most this many times their entries, plus
// kWindowSlack. Rows of random systems fill out pivot after pivot: while they spread thin, every
// update goes through the hash map (its lookups and growth), where the vector kernels compute a
// run of zeros faster than the map finds the entries.
constexpr std::size_t kWindowOpenSpread = 8;

// The windows' storage.

// Room a window's storage keeps beyond its run when it grows.
constexpr std::size_t kWindowGrowthRoom = 16;

// Columns behind the pivots a window usually carries before it gives them up; room for them is
// kept when the run shrinks.
constexpr std::size_t kWindowPassedRoom = 128;

// The least room a window's storage makes beyond its run when it is reallocated: a run slides
// back to the front of its storage once its blocks' growth has used the room, a copy of the whole
// run (on the large grids the windows outgrow the caches, and the copy is a pass over memory).
constexpr std::size_t kWindowBlocksRoom = 2 * kMaxBlockPivots;

// The rows' storage.

// The fewest slots a row's hash table has once it holds an entry.
constexpr std::uint32_t kRowMinCapacity = 4;

// The least a packed list's bytes grow by, and the index points it first has room for, so that
// short lists are not copied every few entries.
constexpr std::size_t kPackedLeastGrowth = 256;
constexpr std::size_t kPackedFirstIndexPoints = 8;

} // namespace quenmar::equation_group
