// Library-internal: Gauss-Jordan elimination on sparse rows, with work that follows the pattern.
#pragma once

#include <utility>
#include <vector>

namespace quenmar::equation_group {

class SparseRow;

/// \brief Gauss-Jordan elimination without pivot search on rows 1..n of a sparse system.
///
/// Gives, bit for bit, the rows of the plain column loop: for each pivot i and each other row j
/// whose entry in column i is not 0.0, every column k = i..n of row j becomes
/// A[j][k] - A[i][k] * f with f = A[j][i] / A[i][i], removed when exactly 0.0, and the constant
/// term (key 0) becomes A[j][0] - A[i][0] * f. Only the columns where that can change a value
/// are visited: the pivot row's entries in [i, n], and the entries of row j that hold 0.0, a
/// NaN or a subnormal (x - 0.0 * f need not give x back for those). A factor that is not finite
/// turns 0.0 * f into NaN, and such a row is updated column by column.
class SparseElimination {
public:
    /// \param rows the row array, rows[1..n] are the equations; \p n >= 1.
    SparseElimination(SparseRow* rows, unsigned int n);

    /// \brief Runs every pivot i = 1..n in turn.
    /// \returns 0 when every pivot passed, else the first pivot i whose value passes
    ///          CalcEquation::DoubleIsZero(); the rows then hold the changes of pivots 1..i-1.
    unsigned int Run();

private:
    void IndexRows();
    void GatherPivotEntries(unsigned int i);
    void UpdateFollowingPattern(unsigned int j, unsigned int i, double f);
    void UpdateColumnByColumn(unsigned int j, unsigned int i, double f);
    void NoteNewEntry(unsigned int j, int k);

    SparseRow* rows_;
    unsigned int n_;
    // Rows that may hold an entry in each column; a row may appear more than once.
    std::vector<std::vector<unsigned int>> column_rows_;
    // Keys of each row, beyond the current pivot, whose value may be 0.0, NaN or subnormal.
    std::vector<std::vector<int>> unusual_keys_;
    // The last pivot that updated each row, so that a row listed twice is updated once.
    std::vector<unsigned int> updated_at_;
    // The current pivot row's entries with keys in [i, n], by key and by SparseRow::Spread().
    std::vector<std::pair<int, double>> pivot_entries_;
    std::vector<std::pair<int, double>> pivot_entries_by_spread_;
};

} // namespace quenmar::equation_group
