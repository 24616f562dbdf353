// Library-internal: the objects behind the C handles of the single-equation solvers.
#pragma once

#include <QuenmarEquationsC.h>

#include "c_interface/Guard.h"
#include "equation/CalcEquation.h"
#include "equation/CalcEquationErFenFa.h"
#include "equation/CalcEquationQuJianChaZhiFa.h"
#include "equation/CalcEquationXuanQueFa.h"

#include <memory>

/// What every single-equation handle shares: the caller's f with its user pointer, and the
/// caller's request to end the solve in progress.
struct qe_equation {
    qe_equation(qe_function function, void* user_pointer) : f(function), user(user_pointer) {}
    qe_equation(const qe_equation& other) : f(other.f), user(other.user) {}
    qe_equation& operator=(const qe_equation&) = delete;
    virtual ~qe_equation() = default;

    virtual CalcEquation& Solver() = 0;
    virtual const CalcEquation& Solver() const = 0;
    virtual std::unique_ptr<qe_equation> Clone() const = 0;
    virtual double& Eps() = 0;
    virtual int& ErrorFlag() = 0;

    /// f at x, as the solvers see it: an abort request ends the solve here.
    double Evaluate(double x) {
        const double value = f(x, user, this);
        if (abort_requested) {
            abort_requested = false;
            throw quenmar::c_interface::AbortRequested{};
        }
        return value;
    }

    qe_function f;
    void* user;
    bool abort_requested = false;
};

namespace quenmar::c_interface {

/// A solver class whose f is the handle's.
template <class Base> class BoundEquation : public qe_equation, public Base {
public:
    template <class... Args>
    BoundEquation(qe_function function, void* user_pointer, Args... args)
        : qe_equation(function, user_pointer), Base(args...) {}

    double CalcFunValue(double x) override { return Evaluate(x); }
    CalcEquation& Solver() override { return *this; }
    const CalcEquation& Solver() const override { return *this; }
    double& Eps() override { return this->m_dEps; }
    int& ErrorFlag() override { return this->m_nError; }
};

/// The caller's own equation: the base's state, f and a solve of the caller's.
class OwnEquation final : public BoundEquation<CalcEquation> {
public:
    OwnEquation(qe_function function, qe_solve_function solve_function, void* user_pointer)
        : BoundEquation(function, user_pointer), solve(solve_function) {}

    int ClacValue(double& x) override { return solve(&x, user, this); }
    std::unique_ptr<qe_equation> Clone() const override {
        return std::make_unique<OwnEquation>(*this);
    }

private:
    qe_solve_function solve;
};

} // namespace quenmar::c_interface

struct qe_bisection final : quenmar::c_interface::BoundEquation<CalcEquationErFenFa> {
    using BoundEquation::BoundEquation;

    std::unique_ptr<qe_equation> Clone() const override {
        return std::make_unique<qe_bisection>(*this);
    }
    void Get(double* start, double* step, int* step_count, int* max_iter) const;
    void Set(double start, double step, int step_count, int max_iter);
};

struct qe_bracketed final : quenmar::c_interface::BoundEquation<CalcEquationQuJianChaZhiFa> {
    using BoundEquation::BoundEquation;

    std::unique_ptr<qe_equation> Clone() const override {
        return std::make_unique<qe_bracketed>(*this);
    }
    void Get(int* search, double* a, double* b, double* start, double* step, int* step_count,
             int* max_eval, double* x_eps) const;
    void Set(int search, double a, double b, double start, double step, int step_count,
             int max_eval, double x_eps);
};

struct qe_secant final : quenmar::c_interface::BoundEquation<CalcEquationXuanQueFa> {
    using BoundEquation::BoundEquation;

    std::unique_ptr<qe_equation> Clone() const override {
        return std::make_unique<qe_secant>(*this);
    }
    void Get(double* x0, double* x1, int* max_iter, double* x_eps) const;
};
