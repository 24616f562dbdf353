// The f of the single-equation harnesses: a polynomial from the input bytes, with NaN, an
// infinity or a raised error flag injected at chosen points (by the value of x) or at chosen
// evaluations (by the call's number within one solve).
#pragma once

#include "FuzzCheck.h"
#include "FuzzInput.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

class ScriptedPolynomial {
public:
    enum class Effect : std::uint8_t { NaN, PlusInfinity, MinusInfinity, RaiseFlag, RaiseFlagNaN };
    static constexpr int kEffectCount = 5;

    struct Result {
        double value;
        bool raise_flag;
    };

    /// Coefficients c0 + c1 x + ... of degree 0 to 3.
    void Decode(FuzzInput& in) {
        coefficients.assign(static_cast<std::size_t>(in.Int(1, 4)), 0.0);
        for (double& c : coefficients) {
            c = in.Value();
        }
    }

    Result Evaluate(double x, std::size_t call) const {
        double value = 0.0;
        for (std::size_t i = coefficients.size(); i-- > 0;) {
            value = value * x + coefficients[i];
        }
        Result result{value, false};
        for (const PointEffect& p : at_points) {
            if (fuzzcheck::SameValue(p.point, x)) {
                Apply(p.effect, result);
            }
        }
        for (const CallEffect& c : at_calls) {
            if (c.call == call) {
                Apply(c.effect, result);
            }
        }
        return result;
    }

    bool RaisesAtSomeCall() const {
        for (const CallEffect& c : at_calls) {
            if (c.effect == Effect::RaiseFlag || c.effect == Effect::RaiseFlagNaN) {
                return true;
            }
        }
        return false;
    }

    struct PointEffect {
        double point; // all NaNs are one point
        Effect effect;
    };
    struct CallEffect {
        std::size_t call;
        Effect effect;
    };

    std::vector<double> coefficients;
    std::vector<PointEffect> at_points;
    std::vector<CallEffect> at_calls;

private:
    static void Apply(Effect effect, Result& result) {
        switch (effect) {
        case Effect::NaN:
            result.value = std::numeric_limits<double>::quiet_NaN();
            break;
        case Effect::PlusInfinity:
            result.value = std::numeric_limits<double>::infinity();
            break;
        case Effect::MinusInfinity:
            result.value = -std::numeric_limits<double>::infinity();
            break;
        case Effect::RaiseFlag:
            result.raise_flag = true;
            break;
        case Effect::RaiseFlagNaN:
            result.raise_flag = true;
            result.value = std::numeric_limits<double>::quiet_NaN();
            break;
        }
    }
};

/// A solver of the library whose f is a ScriptedPolynomial; it logs every point it is asked for.
template <class Solver> class ScriptedSolver : public Solver {
public:
    template <class... Args>
    ScriptedSolver(const ScriptedPolynomial& f, std::vector<double>& points, Args... args)
        : Solver(args...), f_(&f), points_(&points) {}

    double CalcFunValue(double x) override {
        points_->push_back(x);
        const ScriptedPolynomial::Result result = f_->Evaluate(x, points_->size() - 1);
        if (result.raise_flag) {
            this->SetError();
        }
        return result.value;
    }

private:
    const ScriptedPolynomial* f_;
    std::vector<double>* points_;
};
