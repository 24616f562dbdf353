// Dense Gauss-Jordan solver for a system of n linear equations, with a progress callback.
#pragma once

#include "support/QuenmarExport.h"

#include <cstddef>

/// \file
/// \brief CCalcEquGroupYueDangXiaoQuFa2, the dense linear solver with a progress callback.

/// \brief Solves n linear equations in n unknowns by Gauss-Jordan elimination without pivot
/// search, on one contiguous (n + 1) x (n + 2) matrix.
///
/// Equation i (1..n) reads A[i][1] x_1 + ... + A[i][n] x_n = A[i][0]: column 0 holds the constant
/// term, columns 1..n the coefficients, column n + 1 the solution; row 0 is never used. Enter the
/// system with SetParam(), optionally set a progress callback, call CalcValue(), read each
/// unknown with GetX().
///
/// Messages on the debug output:
/// - "EQS:i的值不能小于等于零": an index i of 0;
/// - "EQS:i,j的值不合理": i or j above n;
/// - "EQS:A%d%d不能为零" (i, i), then "EQS:数据有问题": a diagonal element is zero before the
///   solve, which then fails and changes nothing;
/// - "EQS:A%d%d value:%lf   不能为零，方程组中有可能有等价方程,解方程失败!" (i, i, pivot): the
/// pivot
///   of step i has become zero; it is replaced by 1e-13 and the solve goes on and succeeds.
///
/// "Zero" is CalcEquation::DoubleIsZero(): a magnitude below 1e-16.
///
/// Whichever kernel the processor runs, the matrix, the messages and the progress calls are those
/// of the plain loop bit for bit, -0.0 included, except that the sign and payload of a NaN that
/// the solve computes are unspecified (which of two NaNs an operation passes on is the hardware's
/// and the compiler's choice); a NaN's text in DebugOutInfo() after a solve may be "nan" or
/// "-nan". Stored values keep their bits until a solve works on them.
class QUENMAR_EXPORT CCalcEquGroupYueDangXiaoQuFa2 {
public:
    /// \brief A system of \p n equations, every element 0.0, no callback.
    /// \param n the number of unknowns; 0 gives an object without a matrix that rejects every
    ///          index.
    /// \warning More than 46339 unknowns throw std::length_error, as an exhausted allocation
    ///          throws std::bad_alloc; nothing is allocated then.
    explicit CCalcEquGroupYueDangXiaoQuFa2(unsigned int n);
    /// \brief Deep copy: the same n, callback and element values in a matrix of its own.
    /// \param other the system copied from.
    CCalcEquGroupYueDangXiaoQuFa2(const CCalcEquGroupYueDangXiaoQuFa2& other);
    /// \brief Deep copy; assigning an object to itself changes nothing.
    /// \param other the system copied from.
    /// \returns this object.
    /// \warning If the copy cannot be allocated, the exception leaves the target as it was.
    CCalcEquGroupYueDangXiaoQuFa2& operator=(const CCalcEquGroupYueDangXiaoQuFa2& other);
    virtual ~CCalcEquGroupYueDangXiaoQuFa2();

    /// \brief A[i][j] = value.
    /// \param i equation, 1..n
    /// \param j 0 for the constant term, 1..n for the coefficient of x_j
    /// \param value the element; any double, NaN and infinities included.
    /// \returns 1, or 0 with a message for a bad index.
    int SetParam(unsigned int i, unsigned int j, double value);
    /// \brief Reads A[i][j]; after a solve that is the transformed value.
    /// \param i equation, 1..n
    /// \param j column, 0 to n
    /// \param value receives A[i][j]; untouched on failure.
    /// \returns 1, or 0 with a message for a bad index (j = n + 1 included).
    int GetParam(unsigned int i, unsigned int j, double& value);
    /// \brief Reads the solution x_i.
    /// \param i unknown, 1..n
    /// \param x receives A[i][n + 1], whatever it holds (0.0 before any solve); untouched on
    ///          failure.
    /// \returns 1, or 0 with a message for i = 0 or i > n.
    int GetX(unsigned int i, double& x);
    /// \brief Sets the whole system at once: the state that SetParam(i, j, a[(i - 1) * lda +
    ///        (j - 1)]) and SetParam(i, 0, b[i - 1]) for every i, j = 1..n give, bit for bit,
    ///        without a call or an index check for each element.
    /// \param a the coefficients, row after row: row i - 1 starts at a[(i - 1) * lda].
    /// \param lda the leading dimension, at least n (n for a packed matrix).
    /// \param b the n constant terms.
    /// \returns 1 (also for n = 0, where nothing is read); 0 when lda < n or a pointer is null,
    ///          with nothing changed and no message.
    int SetSystem(const double* a, std::size_t lda, const double* b);
    /// \brief Reads every unknown at once: x[i - 1] receives what GetX(i) gives, for i = 1..n.
    /// \param x room for n values.
    /// \returns 1 (also for n = 0, where nothing is written); 0 when x is null, with no message.
    int GetSolution(double* x);
    /// \brief Solves the system in place and stores every x_i.
    ///
    /// Calls the progress callback, if set, with (i, n) after each elimination step i; the
    /// messages and these reports come in the order of the plain elimination loop.
    /// \warning The elimination may take several steps as one block: a callback that reads the
    ///          matrix with GetParam() sees it as it stands at the end of the block that holds
    ///          the reported step (the whole solve for a few unknowns), not after that step.
    /// \returns 1 once the diagonal pre-check has passed, whatever the values (NaN included);
    ///          0 with messages when a diagonal element is zero or n = 0.
    /// \warning A second call works on the transformed matrix.
    /// \warning Throws std::bad_alloc where the text of a message cannot be allocated (a solve
    ///          that writes none needs no memory: the fast kernels fall back to the plain loop
    ///          without their working storage). The matrix is then partly eliminated; every
    ///          operation still works, and once every element has been entered again, with or
    ///          without ReSetParam(), the object solves as a new object does.
    int CalcValue();
    /// Sets every element to 0.0, solutions included; n and the callback stay.
    void ReSetParam();
    /// Writes "EQS:DebugOutInfo", then "EQS:A%d%d = %lf" for each coefficient, row by row.
    void DebugOutInfo();
    /// \brief Sets the progress callback, replacing the previous one.
    ///
    /// May be called at any time, during CalcValue() from inside the callback too: the change
    /// takes effect at the next report.
    /// \param callback called with (step, n) after each step of CalcValue(); null turns the
    ///                 reports off.
    void SetEquGroupCallFun(void (*callback)(int, int));

private:
    int ChackIJ(unsigned int i, unsigned int j);
    int DataChack();
    int SP(unsigned int i, unsigned int j, double value);
    double GP(unsigned int i, unsigned int j);
    void DP(unsigned int i, unsigned int j);

    unsigned int m_nEquNum;
    double* m_pParam;
    void (*m_pCallFun)(int, int);
};
