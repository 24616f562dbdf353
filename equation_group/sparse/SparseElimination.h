// Library-internal: Gauss-Jordan elimination on sparse rows, with work that follows the pattern.
#pragma once

#include "equation_group/sparse/PackedEntries.h"
#include "equation_group/sparse/SparseKernels.h"
#include "equation_group/sparse/SparseRowBatch.h"
#include "equation_group/sparse/SparseWindow.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace quenmar::equation_group {

class SparseRow;

/// \brief Gauss-Jordan elimination without pivot search on rows 1..n of a sparse system.
///
/// Gives, bit for bit, the rows of the plain column loop: for each pivot i and each other row j
/// whose entry in column i is not 0.0, every column k = i..n of row j becomes
/// A[j][k] - A[i][k] * f with f = A[j][i] / A[i][i], removed when exactly 0.0, and the constant
/// term (key 0) becomes A[j][0] - A[i][0] * f.
///
/// A row is worked on in one of two forms. While sparse, only the columns where a step can change
/// a value are visited: the pivot row's entries in [i, n], and the entries of row j that hold 0.0,
/// a NaN or a subnormal (x - 0.0 * f need not give x back for those); a factor that is not finite
/// turns 0.0 * f into NaN, and such a row is updated column by column. Once its entries fill most
/// of the run from the pivot column to its last entry, the row keeps that run as a SparseWindow
/// and every step computes the whole run, as the plain loop does; entries left behind the pivot
/// are kept packed. The pivots are taken in blocks: each block's pivot rows are brought to the
/// state of their own step and saved, then every other row receives the block's steps in one
/// pass, so that a window stays in cache across them.
class SparseElimination {
public:
    /// \param rows the row array, rows[1..n] are the equations; \p n >= 1.
    SparseElimination(SparseRow* rows, unsigned int n);

    /// \brief Runs every pivot i = 1..n in turn.
    /// \returns 0 when every pivot passed, else the first pivot i whose value passes
    ///          CalcEquation::DoubleIsZero(); the rows then hold the changes of pivots 1..i-1.
    unsigned int Run();

private:
    // One pivot row as it stood at its own step.
    struct Pivot {
        unsigned int i = 0;
        double value = 0.0;
        double constant = 0.0;
        unsigned int end = 0;     // the row holds nothing in (end, n]; values[k] is 0.0 from end on
        double* values = nullptr; // indexed by column, n + 2 long
        // Entries in [i, n] that compare unequal to 0.0, by key, and lazily by Spread().
        std::vector<std::pair<int, double>> entries;
        std::vector<std::pair<int, double>> entries_by_spread;
        bool spread_ready = false;
    };

    enum class Outcome { kDone, kToMap };

    // The driver (SparseElimination.cpp).
    void Finish();
    unsigned int RunBlock(unsigned int first, unsigned int last);
    void Propagate(std::size_t count);
    std::size_t SlotOf(unsigned int i) const { return i - block_first_; }

    // The row index (SparseRowIndex.cpp).
    void IndexRows();
    // Inline, as it is taken for every entry an update adds.
    void NoteNewEntry(unsigned int j, int k) {
        column_rows_[static_cast<unsigned int>(k)].push_back(j);
        key_end_[j] = std::max(key_end_[j], static_cast<unsigned int>(k) + 1);
    }

    // The pivot block (SparsePivotBlock.cpp).
    bool SavePivot(unsigned int i, Pivot& pivot);
    // Notes what the block kernel reads of the pivot just saved in `slot`.
    void NoteSavedPivot(std::size_t slot);

    // Batches of rows (SparseRowBatch.cpp).
    // Pivot rows first_row..last_row (at most kSparseBlockRows) through the block's pivots before
    // first_row's, as `batch` (empty; its first_most carries over from one call to the next).
    void BringForward(unsigned int first_row, unsigned int last_row, SparseRowBatch& batch);
    // Pivots [slot, to) for row j; a row that is, or turns into, a window joins `waiting` for
    // them instead, which goes through them once it is full.
    void ApplyPivotsOrWait(unsigned int j, std::size_t slot, std::size_t to,
                           SparseRowBatch& waiting);
    // Brings the rows of `waiting` through pivots [waiting.from, to), and empties it.
    void FinishBatch(std::size_t to, SparseRowBatch& waiting);
    // The rows of `batch`, at slots starts[r] <= from, through pivots [from, to): rows behind
    // take theirs alone first, then all go together; stops[r] receives where row r stopped. The
    // batch's first_most is updated for the next one; its rows stay listed.
    void ApplyToBatch(SparseRowBatch& batch, std::size_t to, std::size_t* stops);
    // kSparseWideRows rows, or half or a quarter as many, through pivots [from, to): together
    // where their runs end at the same column, else in halves; stops and first_most as for
    // ApplyGroupsToRows.
    void ApplyToRowSet(const unsigned int* rows, std::size_t count, std::size_t from,
                       std::size_t to, std::size_t& first_most, std::size_t* stops);
    // `count` rows (kSparseBlockRows or more) that go on together from `from`: whole
    // groups in block kernel calls while they go through, the rest four rows at a time;
    // first_most as for ApplyToBatch.
    void ApplyGroupsToRows(const unsigned int* rows, std::size_t count, std::size_t from,
                           std::size_t to, std::size_t& first_most, std::size_t* stops);

    // Rows kept as maps (SparseMapRowUpdate.cpp).
    void ApplyPivots(unsigned int j, std::size_t from, std::size_t to);
    // Pivots from `slot` for sparse row j, up to `to` or to the pivot after the one at which it
    // opens a window; returns that slot.
    std::size_t ApplyMapSteps(unsigned int j, std::size_t slot, std::size_t to);
    void ApplyMapStep(unsigned int j, Pivot& pivot);
    bool ShouldOpenWindow(unsigned int j, const Pivot& pivot) const;
    void OpenWindow(unsigned int j, unsigned int i, unsigned int end);
    void CloseWindow(unsigned int j, unsigned int i);
    static const std::vector<std::pair<int, double>>& EntriesFor(const SparseRow& row,
                                                                 Pivot& pivot);
    void UpdateFollowingPattern(unsigned int j, Pivot& pivot, double f);
    void UpdateColumnByColumn(unsigned int j, const Pivot& pivot, double f);
    // Inline: map and window rows alike take it at every step.
    void UpdateConstant(unsigned int j, const Pivot& pivot, double f) {
        const double constant = has_constant_[j] != 0 ? constants_[j] : 0.0;
        constants_[j] = constant - pivot.constant * f;
        has_constant_[j] = 1;
    }

    // Rows kept as windows (SparseWindowRowUpdate.cpp).
    static bool WorthExtending(unsigned int hi, const Pivot& pivot);
    bool Reaches(const SparseWindow& window, std::size_t slot, std::size_t group) const;
    std::size_t ApplyToWindow(unsigned int j, std::size_t from, std::size_t to);
    // The pivots of a group that reach a window row: their rows from the group's head_end on,
    // their factors and slots, in order.
    struct ReachingPivots {
        const double* rows[kSparseWindowPivots];
        double factors[kSparseWindowPivots];
        std::size_t slots[kSparseWindowPivots];
        unsigned count = 0;
    };
    // The `group` pivots from `slot` (at most kSparseWindowPivots) for window row j, whose run
    // holds them (it ends at or after head_end, the group's last column + 1, or at the run's end);
    // up to the first whose factor is not finite. Returns the pivots done.
    std::size_t ApplyGroupToWindow(unsigned int j, SparseWindow& window, std::size_t slot,
                                   std::size_t group, unsigned int head_end);
    // ApplyGroupToWindow() up to the group's own columns for `rows` rows (at most
    // kSparseBlockRows), head_end[r] row r's: the pivots that reach a row applied to those columns
    // and its constant term, listed in reaching[r] for the rest; stop[r] the pivots row r did.
    void ApplyGroupHeads(const unsigned int* row_of, SparseWindow* const* window, std::size_t rows,
                         std::size_t slot, std::size_t group, const unsigned int* head_end,
                         ReachingPivots* reaching, std::size_t* stop);
    // ApplyGroupToWindow() for `rows` rows (at most kSparseBlockRows) whose windows hold the
    // group's columns; stop[r] receives the pivots row r did. Rows that take the same pivots share
    // their loads.
    void ApplyGroupToRows(const unsigned int* row_of, SparseWindow* const* window, std::size_t rows,
                          std::size_t slot, std::size_t group, std::size_t* stop);
    Outcome WindowStep(unsigned int j, const Pivot& pivot);
    // ApplyToWindow() for `count_rows` rows at once (at most kSparseTileRows, or kSparseBlockRows
    // that go on in the wide groups at once); stops[r] receives
    // where row r stopped.
    void ApplyToWindowRows(const unsigned int* row_of, std::size_t count_rows, std::size_t from,
                           std::size_t to, std::size_t* stops);
    // One group of kSparseKernelPivots pivots for kSparseTileRows rows whose windows hold the
    // group's columns; false, with nothing changed, where a factor is not finite. `whole` tells
    // whether every pivot reached every row.
    bool ApplyGroupToTile(const unsigned int* row_of, SparseWindow* const* window, std::size_t slot,
                          bool& whole);
    // Up to `most` whole groups of pivots from `slot` on, as many as `rows` rows (kSparseTileRows,
    // kSparseBlockRows or more) take in one kernel call; returns the pivots done (none where the
    // first group does not fit or stops).
    std::size_t ApplyGroupsToTile(const unsigned int* row_of, SparseWindow* const* window,
                                  std::size_t rows, std::size_t slot, std::size_t to,
                                  std::size_t most);

    // The pass over the window rows (SparseWindowRowPass.cpp).
    bool WindowRowsListedOnce();
    // UpdateWindowRows() for every window row, in ranges over the solve's threads where there
    // are enough of them; `stopped` in the order of one pass.
    void UpdateAllWindowRows(std::size_t count,
                             std::vector<std::pair<unsigned int, std::size_t>>& stopped);
    // The block's first `count` pivots for window rows window_rows_[first, last); a row that has
    // to go back to its map is listed in `stopped` with the pivot it stopped at. Touches nothing
    // but the rows it updates.
    void UpdateWindowRows(std::size_t first, std::size_t last, std::size_t count,
                          std::vector<std::pair<unsigned int, std::size_t>>& stopped);

    SparseRow* rows_;
    unsigned int n_;
    // Threads the window rows of a block are split over (the solver's count, read once a solve).
    unsigned int threads_ = 1;
    std::vector<unsigned char> listed_now_;
    SparseWindowKernel kernel_;
    SparseHeadKernel head_kernel_;
    SparseTileKernel tile_kernel_;
    SparseBlockKernel block_kernel_;
    SparseWideTileKernel wide_tile_kernel_;
    // Rows that may hold an entry in each column; a row may appear more than once.
    std::vector<std::vector<unsigned int>> column_rows_;
    // Keys of each sparse row, beyond the current pivot, whose value may be 0.0, NaN or subnormal.
    std::vector<std::vector<int>> unusual_keys_;
    // The last pivot each row has received (updated by it or passed over).
    std::vector<unsigned int> done_through_;
    // Above every key in [1, n] the row's map holds.
    std::vector<unsigned int> key_end_;
    // Constant terms, kept apart while the elimination runs.
    std::vector<double> constants_;
    std::vector<unsigned char> has_constant_;
    std::vector<SparseWindow> windows_;
    // The keys OpenWindow() moves out of a row's map.
    std::vector<int> moved_keys_;
    // Entries that windows left behind the pivots, in column order, for the rows when the run
    // ends.
    std::vector<PackedEntries> passed_;
    std::vector<unsigned int> window_rows_;
    // The block at whose end a row was last listed in window_rows_.
    std::vector<unsigned int> window_listed_;
    // The current block's pivots and their saved rows.
    unsigned int block_first_ = 0;
    std::vector<Pivot> pivots_;
    std::vector<double> pivot_storage_;
    // What the block kernel reads of each saved pivot, by slot: its row from the block's first
    // column on, its value and its constant term; and the farthest end of the four pivots from
    // each slot on.
    std::vector<const double*> block_rows_;
    std::vector<double> block_values_;
    std::vector<double> block_constants_;
    std::vector<unsigned int> group_reach_;
    // The saved rows' columns [block_first_, block_first_ + near_columns_) side by side, for the
    // block kernel's calls that read no further (kNearPivotColumns).
    std::vector<double> near_storage_;
    std::vector<double*> near_rows_;
    // The columns of each near copy that may hold a value other than 0.0.
    std::vector<std::size_t> near_lengths_;
    std::size_t near_columns_ = 0;
};

} // namespace quenmar::equation_group
