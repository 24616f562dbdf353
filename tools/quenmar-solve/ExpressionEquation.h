// An Expression as the f of a single-equation solver.
#pragma once

#include "Expression.h"

#include <limits>

/// \brief One of the library's single-equation solvers (CalcEquationErFenFa,
/// CalcEquationXuanQueFa) with f taken from an Expression.
///
/// Where the expression cannot be evaluated, f raises the solver's error flag with SetError(), as
/// the solvers expect of their f; the value returned then is NaN and is not used by the solver.
template <class Solver> class ExpressionEquation : public Solver {
public:
    /// \param expression f; must outlive this object.
    /// \param args the solver's own constructor arguments.
    template <class... Args>
    explicit ExpressionEquation(Expression& expression, Args... args)
        : Solver(args...), expression_(expression) {}

    double CalcFunValue(double x) override {
        ++evaluations_;
        double value = 0.0;
        if (!expression_.Evaluate(x, value)) {
            this->SetError();
            return std::numeric_limits<double>::quiet_NaN();
        }
        return value;
    }

    /// The number of times the solver has evaluated f.
    long long Evaluations() const { return evaluations_; }

private:
    Expression& expression_;
    long long evaluations_ = 0;
};
