// Dense linear solver by LU factorisation with partial pivoting (column-pivot elimination).
#pragma once

#include "support/QuenmarExport.h"

#include <cstddef>

/// \file
/// \brief CCalcEquGroupLieZhuYuanFa, the dense linear solver that exchanges rows.

/// \brief Solves n linear equations in n unknowns by LU factorisation with partial pivoting, on
/// the interface of CCalcEquGroupYueDangXiaoQuFa2: switching is a change of class name.
///
/// Equation i (1..n) reads A[i][1] x_1 + ... + A[i][n] x_n = A[i][0]. Enter the system with
/// SetParam(), optionally set a progress callback, call CalcValue(), read each unknown with
/// GetX(). The entered system is kept as it was entered: the factors live apart from it, so
/// that ReCalcValue() solves again for new constant terms without factorising again, and the
/// condition estimate and the pivot growth can be read afterwards.
///
/// The factorisation, P A = L U: step k (1..n) takes as its pivot the row of largest magnitude
/// in column k among rows k..n, scanning down and taking a row only where its magnitude is
/// greater than the largest so far: ties go to the lowest row, a NaN never takes the place of an
/// earlier row, and a NaN in row k itself stays the pivot (as LAPACK's idamax). Rows k and the
/// pivot row are exchanged whole; then each row i below gets l = A[i][k] / A[k][k] (a true
/// division) and A[i][j] = A[i][j] - l * A[k][j] for each j > k, the product rounded to a double
/// before the difference. Every element thus sees the steps in increasing k. The solve applies
/// the exchanges, then L and U, one running chain per unknown (see ReCalcValue()).
///
/// Whichever kernel the processor runs (portable, AVX2, AVX-512), whatever the block size and
/// the number of threads (SetSolverThreadCount()), the factors and the solution are the same bit
/// for bit, -0.0 included; only the sign and payload of a NaN that the solve computes are open.
/// Infinities and NaNs in the input run through the same arithmetic and yield NaNs or
/// infinities where that arithmetic gives them; they are no failure.
///
/// Messages on the debug output (their codes in <QuenmarMessages.h>):
/// - "EQS:i的值不能小于等于零" (QE_MESSAGE_ROW_INDEX_ZERO): an index i of 0;
/// - "EQS:i,j的值不合理" (QE_MESSAGE_INDEX_OUT_OF_RANGE): i or j above n;
/// - "EQS:数据有问题" (QE_MESSAGE_NOT_SOLVED_EMPTY_SYSTEM): CalcValue() with n = 0;
/// - "EQS:column %d has no nonzero pivot: the matrix is singular" (k;
///   QE_MESSAGE_PIVOTING_ZERO_PIVOT): column k is exactly zero (+0.0 or -0.0) in rows k..n after
///   the steps before it; CalcValue() fails;
/// - "EQS:no factorisation: call CalcValue first" (QE_MESSAGE_PIVOTING_NO_FACTORS):
///   ReCalcValue(), GetRowOrder(), GetRCond() or GetPivotGrowth() without the factors of a
///   successful CalcValue() of the system as it stands.
class QUENMAR_EXPORT CCalcEquGroupLieZhuYuanFa {
public:
    /// \brief A system of \p n equations, every element 0.0, no callback.
    /// \param n the number of unknowns; 0 gives an object without a matrix that rejects every
    ///          index.
    /// \warning More than 46339 unknowns throw std::length_error, as an exhausted allocation
    ///          throws std::bad_alloc; nothing is allocated then.
    explicit CCalcEquGroupLieZhuYuanFa(unsigned int n);
    /// \brief Deep copy: the same n, callback, elements and factors.
    /// \param other the system copied from.
    CCalcEquGroupLieZhuYuanFa(const CCalcEquGroupLieZhuYuanFa& other);
    /// \brief Deep copy; assigning an object to itself changes nothing.
    /// \param other the system copied from.
    /// \returns this object.
    /// \warning If the copy cannot be allocated, the exception leaves the target as it was.
    CCalcEquGroupLieZhuYuanFa& operator=(const CCalcEquGroupLieZhuYuanFa& other);
    virtual ~CCalcEquGroupLieZhuYuanFa();

    /// \brief A[i][j] = value.
    /// \param i equation, 1..n
    /// \param j 0 for the constant term, 1..n for the coefficient of x_j
    /// \param value any double, NaN and infinities included.
    /// \returns 1, or 0 with a message for a bad index.
    /// \note Setting a coefficient (j >= 1) discards the factors; a constant term keeps them.
    int SetParam(unsigned int i, unsigned int j, double value);
    /// \brief Reads A[i][j] as entered: solving never changes it.
    /// \param i equation, 1..n
    /// \param j column, 0 to n
    /// \param value receives A[i][j]; untouched on failure.
    /// \returns 1, or 0 with a message for a bad index (j = n + 1 included).
    int GetParam(unsigned int i, unsigned int j, double& value);
    /// \brief Reads the solution x_i: 0.0 before a successful solve and after a failed one.
    /// \param i unknown, 1..n
    /// \param x receives x_i; untouched on failure.
    /// \returns 1, or 0 with a message for i = 0 or i > n.
    int GetX(unsigned int i, double& x);
    /// \brief Sets the whole system at once: the state that SetParam(i, j, a[(i - 1) * lda +
    ///        (j - 1)]) and SetParam(i, 0, b[i - 1]) for every i, j = 1..n give, bit for bit,
    ///        without a call or an index check for each element; the factors are discarded.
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
    /// \brief Factorises the system and solves it for its constant terms.
    ///
    /// Calls the progress callback, if set, with (k, n) after each step k of the
    /// factorisation, once the block of steps that holds it is done, in increasing k.
    /// \returns 1 once solved, NaNs and infinities in the input included; 0 with a message for
    ///          n = 0 or a column without a nonzero pivot. After a zero pivot in column k, the
    ///          callback has had steps 1..k - 1, no solution is stored (GetX() reads 0.0),
    ///          GetRCond() reads 0.0, and ReCalcValue(), GetRowOrder() and GetPivotGrowth() fail
    ///          until a CalcValue() succeeds.
    /// \warning Throws std::bad_alloc where the factors' storage (about 8 (n + 8) (n + 32)
    ///          bytes, taken at the first call) or a solve's vectors cannot be allocated; the
    ///          entered system stays as it was, the factors are discarded.
    int CalcValue();
    /// \brief Solves again for the constant terms as they stand now, with the factors of the
    ///        last CalcValue(), as CalcValue() solves: the exchanges applied to b, then L y = P b
    ///        with each y_i a running chain in increasing column order, then U x = y with each
    ///        x_i a running chain from the last column back, divided by the pivot at the end;
    ///        every product is rounded before its difference.
    /// \returns 1, or 0 with a message where there are no such factors.
    int ReCalcValue();
    /// Sets every element to 0.0, solutions included, and discards the factors; n and the
    /// callback stay.
    void ReSetParam();
    /// Writes "EQS:DebugOutInfo", then "EQS:A%d%d = %lf" for each coefficient, row by row.
    void DebugOutInfo();
    /// \brief Sets the progress callback, replacing the previous one; may be called at any
    ///        time, during CalcValue() from inside the callback too.
    /// \param callback called with (step, n) after each step of CalcValue(); null turns the
    ///                 reports off.
    void SetEquGroupCallFun(void (*callback)(int, int));

    /// \brief The row exchanges: row i of the factors is the entered equation `equation`.
    /// \param i row of L U, 1..n
    /// \param equation receives the entered equation's number, 1..n; untouched on failure.
    /// \returns 1, or 0 with a message for a bad i or without factors.
    int GetRowOrder(unsigned int i, unsigned int& equation);
    /// \brief Estimates 1 / (||A||_1 ||inv(A)||_1), the reciprocal condition number in the
    ///        1-norm, from the factors (Hager's estimator as refined by Higham, as LAPACK's
    ///        dgecon); ||A||_1 is that of the entered coefficients.
    ///
    /// The estimate of ||inv(A)||_1 never exceeds the true norm and is almost always within a
    /// factor of 3 of it. Near or below the machine epsilon (2.2e-16) the solution may have
    /// no correct digit.
    /// \param rcond receives the estimate, 0.0 after a zero pivot or where ||A||_1 is 0 or the
    ///              estimate overflows, NaN where the factors hold NaNs.
    /// \returns 1, or 0 with a message before any CalcValue() of the system as it stands.
    int GetRCond(double& rcond);
    /// \brief The pivot growth max |U[i][j]| / max |A[i][j]|: how much larger the factors grew
    ///        than the entered coefficients (large values warn of lost accuracy).
    /// \param growth receives it (NaN where the factors hold NaNs); untouched on failure.
    /// \returns 1, or 0 with a message without factors.
    int GetPivotGrowth(double& growth);

private:
    struct CFactors;

    int ChackIJ(unsigned int i, unsigned int j);
    int SP(unsigned int i, unsigned int j, double value);
    double GP(unsigned int i, unsigned int j);
    int HasFactors();
    double OneNorm();
    double LargestMagnitude();
    void ClearSolution();
    void StoreSolution();

    unsigned int m_nEquNum;
    double* m_pParam;
    void (*m_pCallFun)(int, int);
    CFactors* m_pFactors;
};
