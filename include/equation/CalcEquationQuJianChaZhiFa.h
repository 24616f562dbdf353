// Bracketed interpolation solver for one equation f(x) = 0: few evaluations of f.
#pragma once

#include "equation/CalcEquation.h"

/// \file
/// \brief CalcEquationQuJianChaZhiFa, the bracketed interpolation solver.

/// \brief Solves f(x) = 0 within an interval where f changes sign, by Brent's method: each step
/// from the end with the smaller |f|, by inverse quadratic interpolation or the secant, or by
/// bisection where the interpolated point falls too far or the steps stop shrinking fast.
///
/// Derive from it and implement CalcFunValue(). The interval is either given (the first
/// constructor, InitQuJian()) or found by the outward search of CalcYouGenQuJian() from a start
/// point (the second constructor, InitSearch()), exactly as the bisection solver finds it; a grid
/// point of the search where f is zero by DoubleIsZero() is then the root.
///
/// The solve keeps an interval [a, b] with f(a) and f(b) of opposite signs and ends when
/// - f is exactly 0 at a point, or |f| there is at most the tolerance on f (m_dEps);
/// - b - a is at most x_eps + 4 DBL_EPSILON |u|, where u is the end with the smaller |f|, or no
///   double lies between a and b; the root is then u.
///
/// Where the interpolation falls behind bisection (a pole, a step, a flat stretch) it goes on by
/// bisection: a solve takes at most a quarter more evaluations than bisection would need to
/// reach the same width, plus seven. After every solve, successful or not, GetFunCallNum(),
/// GetYouGenQuJian() and GetBestValue() tell what it did.
///
/// Failures write one message to the debug output, the same as the bisection solver's:
/// - "方程没有找到有根区间": the search found no interval, the given ends are not finite, or f
///   has the same sign at both given ends;
/// - "在求解时,数学函数发生异常": f raised the error flag, or returned NaN;
/// - "完成指定的递归次数扔不能求解": the limit of evaluations was reached first.
class QUENMAR_EXPORT CalcEquationQuJianChaZhiFa : public CalcEquation {
public:
    /// \brief A solver for the interval between \p a and \p b (in either order).
    /// \param a, b the interval's ends; f must have opposite signs there, or be zero at one.
    /// \param max_eval the largest number of evaluations of f, the two ends included.
    /// \param x_eps tolerance on the width of the interval (absolute; a relative 4 DBL_EPSILON
    ///        is added).
    /// \param f_eps tolerance on |f|: a point where |f| is at most this is a root.
    CalcEquationQuJianChaZhiFa(double a, double b, int max_eval, double x_eps, double f_eps);
    /// \brief A solver that first searches outward from \p start, as CalcYouGenQuJian() does.
    /// \param start, step, step_count the search's start point, step and steps on each side.
    /// \param max_eval the largest number of evaluations of f within the interval found (those
    ///        of the search not counted: \p step_count bounds them).
    /// \param x_eps, f_eps as for the first constructor.
    CalcEquationQuJianChaZhiFa(double start, double step, int step_count, int max_eval,
                               double x_eps, double f_eps);
    /// \brief Copies the parameters, the tolerances, the error flag and the last solve's report.
    /// \param other the solver copied from.
    CalcEquationQuJianChaZhiFa(const CalcEquationQuJianChaZhiFa& other);
    /// \brief Copies the parameters, the tolerances, the error flag and the last solve's report.
    /// \param other the solver copied from.
    /// \returns this object.
    CalcEquationQuJianChaZhiFa& operator=(const CalcEquationQuJianChaZhiFa& other);
    ~CalcEquationQuJianChaZhiFa() override;

    /// \brief Later solves work within the interval between \p a and \p b.
    /// \param a, b the interval's ends.
    void InitQuJian(double a, double b);
    /// \brief Later solves search outward from \p start for their interval.
    /// \param start, step, step_count as for CalcYouGenQuJian().
    void InitSearch(double start, double step, int step_count);
    /// \brief Replaces the limit and the tolerances.
    /// \param max_eval, x_eps, f_eps as for the constructors.
    void InitTolerance(int max_eval, double x_eps, double f_eps);

    /// \param x receives the root on success, and is left unchanged on failure.
    /// \returns 1 when solved, else 0.
    int ClacValue(double& x) override;

    /// \returns the number of evaluations of f in the last solve, those of the search included;
    ///          0 before the first solve.
    long long GetFunCallNum() const;
    /// \brief The interval the last solve ended with, a <= b: the interval that holds the root,
    /// both ends the root where the solve ended at a point (f exactly 0 there, |f| within the
    /// tolerance at an end, or a grid root of the search), or, after a failure, the last interval
    /// known to hold a sign change.
    /// \param a, b receive the ends.
    /// \returns 1 when the last solve had an interval, 0 (a and b untouched) when it found none.
    int GetYouGenQuJian(double& a, double& b) const;
    /// \brief The point of the last solve's interval with the smaller |f|, and f there: the root
    /// after a success, the best estimate after a failure.
    /// \param x, fx receive the point and f there.
    /// \returns 1 when the last solve evaluated f at such a point, 0 (x and fx untouched) when
    ///          not.
    int GetBestValue(double& x, double& fx) const;

protected:
    /// 1: search outward from m_dStart; 0: the interval between m_dA and m_dB.
    int m_nSearch;
    /// The given interval's first end.
    double m_dA;
    /// The given interval's second end.
    double m_dB;
    /// The search's start point.
    double m_dStart;
    /// The search's step.
    double m_dStep;
    /// The search's steps on each side of the start point.
    int m_nStepNum;
    /// The largest number of evaluations of f within the interval.
    int m_nMaxEval;
    /// Tolerance on the width of the interval; m_dEps is the tolerance on |f|.
    double m_dXEps;

    /// The last solve's evaluations of f.
    long long m_nFunCallNum;
    /// 1 when the last solve had an interval: m_dLastA and m_dLastB.
    int m_nHasQuJian;
    /// The last solve's interval, lower end.
    double m_dLastA;
    /// The last solve's interval, upper end.
    double m_dLastB;
    /// 1 when the last solve had a best point: m_dBestX and m_dBestF.
    int m_nHasBest;
    /// The last solve's root or best estimate.
    double m_dBestX;
    /// f at m_dBestX.
    double m_dBestF;
};
