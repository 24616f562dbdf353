// Abstract base of the solvers for one equation f(x) = 0 in one real unknown.
#pragma once

/// \file
/// \brief CalcEquation, the base of the solvers for one equation f(x) = 0.

#include "support/QuenmarExport.h"

/// \brief Base of every single-equation solver: the caller's f, the error flag, the tolerance,
/// the root-bracket search and a few tests on doubles.
///
/// A caller derives from a concrete solver, implements CalcFunValue() and calls ClacValue().
/// Where f cannot be evaluated, CalcFunValue() calls SetError(); every later solve on the object
/// then fails until ReSetError() is called.
class QUENMAR_EXPORT CalcEquation {
public:
    /// Tolerance 1e-9, error flag clear.
    CalcEquation();
    /// \brief Copies the tolerance and the error flag.
    /// \param other the solver copied from.
    CalcEquation(const CalcEquation& other);
    /// \brief Copies the tolerance and the error flag.
    /// \param other the solver copied from.
    /// \returns this object.
    CalcEquation& operator=(const CalcEquation& other);
    virtual ~CalcEquation();

    /// \brief f(x), supplied by the caller.
    /// \param x the point at which the solver evaluates f.
    /// \returns f(x).
    /// \warning Call SetError() where f is undefined at \p x; the value returned then is ignored.
    virtual double CalcFunValue(double x) = 0;

    /// \brief Solves f(x) = 0.
    /// \param x receives the root on success.
    /// \returns 1 when solved, 0 on failure (the failure's message has been written).
    virtual int ClacValue(double& x) = 0;

    /// Raises the error flag; meant to be called from CalcFunValue().
    void SetError();
    /// Clears the error flag. Nothing else ever clears it.
    void ReSetError();
    /// \returns 1 when the error flag is clear, else 0.
    int NoError() const;

    /// \brief Searches outward from \p start for an interval that holds a root.
    ///
    /// Visits start, start + step, start - step, start + 2 step, ... up to \p count steps on each
    /// side. A grid point where f is zero (by DoubleIsZero()) gives the interval of one step
    /// centred on it; a point where f has the opposite sign of f(start) gives the interval
    /// between start and that point.
    /// \param start the first grid point.
    /// \param step the distance between grid points; its sign orders the interval's ends.
    /// \param count how many steps the search walks on each side of \p start.
    /// \param first_end, second_end receive the interval; untouched on failure.
    /// \returns 1 when an interval was found, 0 when none was or the error flag is raised.
    int CalcYouGenQuJian(double start, double step, int count, double& first_end,
                         double& second_end);

    /// \param x the value tested.
    /// \returns 1 exactly when |x| < 1e-16 (NaN is not zero).
    /// \warning The threshold is absolute: every value of magnitude below 1e-16, subnormals
    ///          included, counts as zero.
    static int DoubleIsZero(double x);
    /// \param a, b the values compared.
    /// \returns 1 exactly when |a - b| < 1e-16.
    /// \warning The threshold is absolute: distinct doubles of magnitude 0.5 or more never compare
    ///          equal.
    static int DoubleIsEquality(double a, double b);
    /// \param x the value tested.
    /// \returns 1 when x lies within 1e-16 of its truncation to a signed 32-bit integer; 0 for
    ///          values outside that integer range, NaN and infinities.
    static int DoubleIsInt(double x);
    /// \param a the base.
    /// \param b the exponent.
    /// \returns 1 when a raised to the power b is defined in the real numbers: a zero base needs
    ///          b >= 0, a negative base a whole b.
    static int PowIsSuc(double a, double b);
    /// \brief x cut (not rounded) toward zero after \p decimals decimals; x itself for 0.
    /// \param x the value cut.
    /// \param decimals how many decimals stay.
    /// \returns the cut value.
    /// \warning Defined for 1 to 9 decimals and for 10^decimals * x within the signed 32-bit
    ///          range; beyond that x is returned unchanged.
    static double DoubleFormat(double x, unsigned int decimals);

protected:
    /// The tolerance of the concrete solver's stopping test (bisection: on |f(mid)|).
    double m_dEps;
    /// The error flag: non-zero once SetError() has been called.
    int m_nError;
};
