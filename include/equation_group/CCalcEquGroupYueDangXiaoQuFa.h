// Linear system solver: Gauss-Jordan elimination without pivot search, on sparse rows.
#pragma once

#include "support/QuenmarExport.h"

#include <cstddef>
#include <memory>

/// \file
/// \brief CCalcEquGroupYueDangXiaoQuFa, the sparse linear solver.

namespace quenmar::equation_group {
class SparseRow;
}

/// \brief Solves n linear equations in n unknowns by Gauss-Jordan elimination without pivot
/// search, each equation kept as a sparse map from column to value.
///
/// Equation i (1..n) reads A[i][1] x_1 + ... + A[i][n] x_n = A[i][0]: column 0 holds the constant
/// term. Enter the entries with SetParam(), call CalcValue(), read each unknown with GetX(). No
/// rows are exchanged: each diagonal entry in turn is the pivot, and the solve fails at the first
/// one that CalcEquation::DoubleIsZero() calls zero. The solve works in place, so GetParam()
/// afterwards returns the transformed entries.
///
/// Failures return 0 and write a message to the debug output (none where an entry is merely
/// absent):
/// - "EQS:i的值不能小于等于零": a row index of 0;
/// - "EQS:i,j的值不合理": a row or column index beyond n;
/// - "EQS:Aii不能为零", then "EQS:数据有问题": a diagonal entry absent or equal to 0.0 before
///   the solve (with n = 0 only the second);
/// - "EQS:A<i><i> : value:<A[i][i]>   不能为零，方程组中有可能有等价方程,解方程失败!": pivot i
///   became zero during the solve.
///
/// Memory follows the entries: a row holds only what is set or what elimination makes non-zero.
///
/// Results are those of the plain column loop bit for bit, -0.0 included, except that the sign
/// and payload of a NaN that the solve computes are unspecified (which of two NaNs an operation
/// passes on is the hardware's and the compiler's choice); a NaN's text in DebugOutInfo() after a
/// solve may be "nan" or "-nan". Stored values keep their bits until a solve works on them.
class QUENMAR_EXPORT CCalcEquGroupYueDangXiaoQuFa {
public:
    /// \brief An empty system of \p n equations in \p n unknowns.
    /// \param n the number of unknowns; 0 gives an object on which every operation fails.
    /// \warning Throws std::length_error, before allocating anything, for n >= 60000: the solved
    ///          values are kept under column key 60000, which must not be a coefficient column.
    explicit CCalcEquGroupYueDangXiaoQuFa(unsigned int n);
    CCalcEquGroupYueDangXiaoQuFa(const CCalcEquGroupYueDangXiaoQuFa&) = delete;
    CCalcEquGroupYueDangXiaoQuFa& operator=(const CCalcEquGroupYueDangXiaoQuFa&) = delete;
    virtual ~CCalcEquGroupYueDangXiaoQuFa();

    /// \brief Stores \p value as A[i][j], also when it is 0.0 (a present entry that reads 0.0).
    /// \param i equation, 1..n
    /// \param j column, 0 (the constant term) to n
    /// \param value the entry; any double, NaN and infinities included.
    /// \returns 1, or 0 for an index out of range (with its message).
    /// \warning Throws std::bad_alloc when a row cannot grow for the entry (a new one, or after a
    ///          solve one that the row keeps packed); the value is then not stored and every
    ///          other entry is kept.
    int SetParam(unsigned int i, unsigned int j, double value);

    /// \brief Reads A[i][j].
    /// \param i equation, 1..n
    /// \param j column, 0 (the constant term) to n
    /// \param value receives the entry; left unchanged when there is none.
    /// \returns 1 when the entry is present; 0 when it is absent (no message) or an index is out of
    ///          range (with its message).
    int GetParam(unsigned int i, unsigned int j, double& value);

    /// \brief Reads the solved x_i.
    /// \param i unknown, 1..n
    /// \param x receives it; left unchanged when no solution is stored for row i.
    /// \returns 1 when a solution is stored; 0 when none is (no message) or i is 0 or beyond n
    ///          (with its message).
    int GetX(unsigned int i, double& x);

    /// \brief Stores entries from coordinate arrays: SetParam(rows[k], columns[k], values[k]) for
    ///        k = 0..count - 1, in that order, with the same effects and messages. A later
    ///        duplicate overwrites an earlier one; a value of 0.0 is stored as a present entry.
    /// \param rows equation numbers, 1..n
    /// \param columns columns, 0 (the constant term) to n
    /// \param values the entries
    /// \param count how many; the arrays may be null when it is 0.
    /// \returns 1 when every entry was stored; 0 when an index was out of range (that entry
    ///          written with its message, the others stored) or, with nothing stored and no
    ///          message, when an array is null.
    /// \warning Throws std::bad_alloc as SetParam() does; the entries before are then stored.
    int SetEntries(const unsigned int* rows, const unsigned int* columns, const double* values,
                   std::size_t count);

    /// \brief Reads every solved unknown at once: GetX(i, x[i - 1]) for i = 1..n.
    /// \param x room for n values; a place whose solution is not stored is left unchanged.
    /// \returns 1 when every solution is stored; 0 when one is not, or x is null (no message).
    int GetSolution(double* x);

    /// \brief Checks the diagonal, eliminates and stores the solution of every row.
    /// \returns 1 when solved. 0 when a diagonal entry is absent or 0.0 (nothing changed) or a
    ///          pivot became zero (the rows keep the changes made before it; solutions of an
    ///          earlier solve stay readable).
    /// \warning Infinities and NaNs are not failures: a system that meets no zero pivot is
    ///          reported as solved whatever its values.
    /// \warning Throws std::bad_alloc when memory runs out (for the elimination's indexes, an entry
    ///          it creates, a solution or a message). The entries and solutions are then partly
    ///          transformed; every operation still works, and after ReSetParam() the object
    ///          solves a system entered again as a new object does.
    int CalcValue();

    /// Discards every entry, solutions included; n stays.
    void ReSetParam();

    /// Writes one message "EQS:A<i><k> = <A[i][k]>" for every i, k = 1..n, row by row, absent
    /// entries as 0.000000. Constant terms and solutions are not written.
    void DebugOutInfo();

private:
    int ChackIJ(unsigned int i, unsigned int j);
    int DataChack();
    int SP(unsigned int i, unsigned int j, double value);
    double GP(unsigned int i, unsigned int j);
    void DP(unsigned int i, unsigned int j);

    // Rows 0..n; row 0 is never used. Null when n = 0.
    std::unique_ptr<quenmar::equation_group::SparseRow[]> m_arrParam;
    unsigned int m_nEquNum;
};
