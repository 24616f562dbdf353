// Bisection solver for one equation f(x) = 0.
#pragma once

#include "equation/CalcEquation.h"

/// \file
/// \brief CalcEquationErFenFa, the bisection solver.

/// \brief Solves f(x) = 0 by interval halving, after an outward search for a sign change.
///
/// Derive from it and implement CalcFunValue(). ClacValue() first looks for an interval that holds
/// a root (CalcYouGenQuJian() with the stored start, step and count), then halves it until
/// |f(mid)| is at most the tolerance.
///
/// Failures write one message to the debug output:
/// - "方程没有找到有根区间": no interval found within the step count, or the error flag raised;
/// - "在求解时,数学函数发生异常": f raised the error flag, or returned NaN, at a midpoint;
/// - "完成指定的递归次数扔不能求解": the iteration limit was reached first.
class QUENMAR_EXPORT CalcEquationErFenFa : public CalcEquation {
public:
    /// \param start start point of the bracket search
    /// \param step its step (its sign orders the interval's ends)
    /// \param step_count how many steps the search walks on each side of \p start
    /// \param max_iter the largest number of midpoints evaluated; below 1 still allows one
    /// \param eps tolerance on |f(mid)|
    CalcEquationErFenFa(double start, double step, int step_count, int max_iter, double eps);
    /// \brief Copies the parameters, the tolerance and the error flag.
    /// \param other the solver copied from.
    CalcEquationErFenFa(const CalcEquationErFenFa& other);
    /// \brief Copies the parameters, the tolerance and the error flag.
    /// \param other the solver copied from.
    /// \returns this object.
    CalcEquationErFenFa& operator=(const CalcEquationErFenFa& other);
    ~CalcEquationErFenFa() override;

    /// \param x receives the root on success, and is left unchanged on failure.
    /// \returns 1 when solved, else 0.
    int ClacValue(double& x) override;

    /// \returns 1 when the bracket search with the stored parameters finds an interval. Writes
    ///          nothing, but f may raise the error flag on the way.
    int isExistYouGenQuJian();

protected:
    /// Start point of the bracket search.
    double m_dStart;
    /// Step of the bracket search.
    double m_dStep;
    /// Steps the bracket search walks on each side of the start point.
    int m_nStepNum;
    /// The largest number of midpoints evaluated.
    int m_nMaxIter;
};
