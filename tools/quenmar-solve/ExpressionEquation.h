// An Expression as the f of a single-equation solver.
#pragma once

#include "Expression.h"

#include <cmath>
#include <limits>
#include <optional>

/// \brief One of the library's single-equation solvers (CalcEquationErFenFa,
/// CalcEquationXuanQueFa, CalcEquationQuJianChaZhiFa) with f taken from an Expression.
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
        if (!best_ || std::fabs(value) < std::fabs(best_->fx)) {
            best_ = Point{x, value};
        }
        return value;
    }

    /// A point and f there.
    struct Point {
        double x;
        double fx;
    };

    /// \brief The point of smallest |f| among those evaluated, f finite there: the best estimate
    /// of a solve that failed.
    const std::optional<Point>& Best() const { return best_; }

    /// The number of times the solver has evaluated f.
    long long Evaluations() const { return evaluations_; }

private:
    Expression& expression_;
    long long evaluations_ = 0;
    std::optional<Point> best_;
};
