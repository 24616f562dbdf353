// A solver whose f is a lambda, that records where f was evaluated and can raise the error flag
// at chosen points.
#pragma once

#include "helpers/SolverClasses.h"

#include <functional>
#include <utility>
#include <vector>

template <class Solver> class ScriptedEquation : public Solver {
public:
    using Function = std::function<double(double)>;

    template <class... Args>
    explicit ScriptedEquation(Function f, Args... args) : Solver(args...), f_(std::move(f)) {}

    double CalcFunValue(double x) override {
        points.push_back(x);
        for (double p : fail_at) {
            if (p == x) {
                this->SetError();
            }
        }
        return f_(x);
    }

    int Evaluations() const { return static_cast<int>(points.size()); }

    std::vector<double> points;
    std::vector<double> fail_at;

private:
    Function f_;
};

using ScriptedBisection = ScriptedEquation<CalcEquationErFenFa>;
using ScriptedSecant = ScriptedEquation<CalcEquationXuanQueFa>;
