// Secant solver for one equation f(x) = 0.
#pragma once

#include "equation/CalcEquation.h"

/// \file
/// \brief CalcEquationXuanQueFa, the secant solver.

/// \brief Solves f(x) = 0 by the secant method from two start points.
///
/// Derive from it and implement CalcFunValue(). Each step evaluates f three times (at the current
/// point, at the previous point, and at the current point again) and takes the chord's zero as
/// the next point; the solve ends once |next - current| is at most the tolerance.
///
/// Messages on the debug output:
/// - "除数为零,失败退出!": the two values of f differ by at most 1e-13;
/// - "数学函数出现异常!": the error flag is raised at the end of the solve.
/// An exhausted iteration limit writes nothing; the result 0 is its only report.
class QUENMAR_EXPORT CalcEquationXuanQueFa : public CalcEquation {
public:
    /// \param x0 first start point (the previous point of the first step)
    /// \param x1 second start point (the current point of the first step)
    /// \param max_iter steps that may fail to converge: at most max(max_iter, 0) + 1 steps run
    /// \param x_eps tolerance on the change of x between successive points
    CalcEquationXuanQueFa(double x0, double x1, int max_iter, double x_eps);
    /// \brief Copies the parameters, the tolerance and the error flag.
    /// \param other the solver copied from.
    CalcEquationXuanQueFa(const CalcEquationXuanQueFa& other);
    /// \brief Copies the parameters, the tolerance and the error flag.
    /// \param other the solver copied from.
    /// \returns this object.
    CalcEquationXuanQueFa& operator=(const CalcEquationXuanQueFa& other);
    ~CalcEquationXuanQueFa() override;

    /// \brief Replaces the four parameters; the error flag is left as it is.
    /// \param x0, x1, max_iter, x_eps as for the constructor.
    void InitData(double x0, double x1, int max_iter, double x_eps);

    /// \param x receives the root when a step converges.
    /// \returns 1 when solved with the error flag clear, else 0.
    /// \warning A step that converges while the flag is raised still writes \p x, and the result
    ///          is 0.
    int ClacValue(double& x) override;

protected:
    /// First start point.
    double m_dX0;
    /// Second start point.
    double m_dX1;
    /// Tolerance on the change of x between successive points.
    double m_dXEps;
    /// Steps that may fail to converge.
    int m_nMaxIter;
};
