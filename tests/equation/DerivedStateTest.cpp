// What a derived class may do to the single-equation solvers besides supplying f: write the
// protected fields between solves and from inside f, raise the flag by writing the field, throw
// from f, and derive from the base directly with a solve of its own. Built against both forms of
// the classes, so the form over the C functions must behave as the library's own.
#include "helpers/MessageCapture.h"
#include "helpers/SolverClasses.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

const wchar_t kNoBracket[] = L"方程没有找到有根区间";
const wchar_t kFunctionFailed[] = L"在求解时,数学函数发生异常";
const wchar_t kLimitReached[] = L"完成指定的递归次数扔不能求解";

using Messages = std::vector<std::wstring>;

// A bisection solver whose f is x*x - 2 (or another), and which lets the test reach its fields.
class OpenBisection : public CalcEquationErFenFa {
public:
    OpenBisection(double start, int step_count, int max_iter, double eps)
        : CalcEquationErFenFa(start, 1.0, step_count, max_iter, eps) {}

    double CalcFunValue(double x) override {
        ++evaluations;
        if (on_evaluate) {
            on_evaluate(*this, x);
        }
        return f(x);
    }

    double& Eps() { return m_dEps; }
    int& Error() { return m_nError; }
    double& Start() { return m_dStart; }
    int& StepNum() { return m_nStepNum; }
    int& MaxIter() { return m_nMaxIter; }

    std::function<double(double)> f = [](double x) { return x * x - 2.0; };
    std::function<void(OpenBisection&, double)> on_evaluate;
    int evaluations = 0;
};

class OpenSecant : public CalcEquationXuanQueFa {
public:
    OpenSecant(double x0, double x1, int max_iter)
        : CalcEquationXuanQueFa(x0, x1, max_iter, 1e-9) {}

    double CalcFunValue(double x) override {
        ++evaluations;
        if (throw_at_evaluation == evaluations) {
            throw std::runtime_error("f failed");
        }
        return x - 2.0;
    }

    double& X0() { return m_dX0; }
    double& X1() { return m_dX1; }
    double& XEps() { return m_dXEps; }
    int& MaxIter() { return m_nMaxIter; }

    int evaluations = 0;
    int throw_at_evaluation = 0;
};

TEST(DerivedState, FieldsWrittenBetweenSolvesAreHonoured) {
    MessageCapture capture;
    OpenBisection solver(0.0, 10, 29, 1e-9);
    double x = -1.0;
    EXPECT_EQ(solver.ClacValue(x), 0);
    EXPECT_EQ(capture.Messages(), Messages{kLimitReached});

    solver.MaxIter() = 30;
    EXPECT_EQ(solver.ClacValue(x), 1);
    EXPECT_EQ(x, 1.4142135623842478);

    // A coarser tolerance ends the halving after fewer midpoints.
    const int fine = solver.evaluations;
    solver.evaluations = 0;
    solver.Eps() = 1e-3;
    EXPECT_EQ(solver.ClacValue(x), 1);
    EXPECT_LT(solver.evaluations, fine / 2);
    EXPECT_LE(x * x - 2.0, 1e-3);
    EXPECT_GE(x * x - 2.0, -1e-3);

    // Another start point and step count move the bracket search.
    solver.f = [](double v) { return v - 7.0; };
    capture.Clear();
    solver.StepNum() = 5;
    EXPECT_EQ(solver.ClacValue(x), 0);
    EXPECT_EQ(capture.Messages(), Messages{kNoBracket});
    solver.Start() = 5.0;
    EXPECT_EQ(solver.ClacValue(x), 1);
    EXPECT_EQ(x, 7.0);
}

TEST(DerivedState, FieldsWrittenFromInsideFAreHonouredByTheRunningSolve) {
    MessageCapture capture;
    OpenBisection solver(0.0, 10, 50, 1e-9);
    // The limit is read at every halving step: lowered during the search, it stops the solve.
    solver.on_evaluate = [](OpenBisection& self, double) { self.MaxIter() = 29; };
    double x = -1.0;
    EXPECT_EQ(solver.ClacValue(x), 0);
    EXPECT_EQ(capture.Messages(), Messages{kLimitReached});
    EXPECT_EQ(x, -1.0);

    // The flag raised by writing the field at the second midpoint (off the search's grid), as
    // SetError would.
    capture.Clear();
    solver.MaxIter() = 50;
    solver.on_evaluate = [](OpenBisection& self, double at) {
        if (at == 1.5) {
            self.Error() = 1;
        }
    };
    EXPECT_EQ(solver.ClacValue(x), 0);
    EXPECT_EQ(capture.Messages(), Messages{kFunctionFailed});
    EXPECT_EQ(solver.NoError(), 0);

    // Cleared from inside f before the loop reads it: the solve goes on and succeeds.
    capture.Clear();
    solver.on_evaluate = [](OpenBisection& self, double) { self.ReSetError(); };
    EXPECT_EQ(solver.ClacValue(x), 1);
    EXPECT_EQ(x, 1.4142135623842478);
    EXPECT_TRUE(capture.Messages().empty());
}

TEST(DerivedState, SecantFieldsWrittenBetweenSolvesAreHonoured) {
    OpenSecant solver(0.0, 1.0, 0);
    double x = -1.0;
    EXPECT_EQ(solver.ClacValue(x), 0); // one step, which lands on 2 but moves by 1
    EXPECT_EQ(solver.evaluations, 3);
    solver.MaxIter() = 1;
    EXPECT_EQ(solver.ClacValue(x), 1);
    EXPECT_EQ(x, 2.0);

    // From a root as the second start point the first step does not move.
    solver.X0() = 5.0;
    solver.X1() = 2.0;
    solver.MaxIter() = 0;
    solver.XEps() = 0.0;
    solver.evaluations = 0;
    x = -1.0;
    EXPECT_EQ(solver.ClacValue(x), 1);
    EXPECT_EQ(x, 2.0);
    EXPECT_EQ(solver.evaluations, 3);
}

TEST(DerivedState, AnExceptionFromFLeavesTheSolveAtOnce) {
    MessageCapture capture;
    OpenBisection bisection(0.0, 10, 50, 1e-9);
    bisection.on_evaluate = [](OpenBisection& self, double) {
        if (self.evaluations == 4) {
            throw std::runtime_error("f failed");
        }
    };
    double x = -1.0;
    EXPECT_THROW(bisection.ClacValue(x), std::runtime_error);
    EXPECT_EQ(bisection.evaluations, 4);
    EXPECT_EQ(x, -1.0);
    EXPECT_EQ(bisection.NoError(), 1);
    EXPECT_TRUE(capture.Messages().empty());
    // The object is whole afterwards.
    bisection.on_evaluate = nullptr;
    EXPECT_EQ(bisection.ClacValue(x), 1);
    EXPECT_EQ(x, 1.4142135623842478);

    bisection.on_evaluate = [](OpenBisection&, double) { throw std::logic_error("in search"); };
    EXPECT_THROW(bisection.isExistYouGenQuJian(), std::logic_error);

    OpenSecant secant(1.0, 3.0, 5);
    secant.throw_at_evaluation = 2;
    EXPECT_THROW(secant.ClacValue(x), std::runtime_error);
    EXPECT_EQ(secant.evaluations, 2);
    EXPECT_EQ(x, 1.4142135623842478);
    EXPECT_TRUE(capture.Messages().empty());
}

} // namespace

// Derived from the base directly: the caller's own solve on the base's bracket search. Outside
// the anonymous namespace, with external linkage as a user's class has.
namespace derived_state_test {

class MidpointOfBracket : public CalcEquation {
public:
    explicit MidpointOfBracket(double root) : root_(root) {}

    double CalcFunValue(double x) override {
        if (x == fail_at) {
            SetError();
        }
        if (x == throw_at) {
            throw std::runtime_error("f failed");
        }
        return x - root_;
    }
    int ClacValue(double& x) override {
        double a = 0.0;
        double b = 0.0;
        if (CalcYouGenQuJian(0.0, 1.0, 5, a, b) == 0) {
            return 0;
        }
        x = (a + b) * 0.5;
        return 1;
    }
    double Eps() const { return m_dEps; }

    double fail_at = 1e300;
    double throw_at = 1e300;

private:
    double root_;
};

} // namespace derived_state_test

namespace {

using derived_state_test::MidpointOfBracket;

TEST(DerivedState, ASolveOfTheCallersOwnOnTheBase) {
    MidpointOfBracket equation(2.5);
    CalcEquation& base = equation;
    double x = -1.0;
    EXPECT_EQ(base.ClacValue(x), 1);
    EXPECT_EQ(x, 1.5); // the interval is 0 to 3
    EXPECT_EQ(equation.Eps(), 1e-9);

    double a = -7.0;
    double b = -7.0;
    equation.fail_at = 1.0;
    EXPECT_EQ(base.CalcYouGenQuJian(0.0, 1.0, 5, a, b), 0);
    EXPECT_EQ(a, -7.0);
    EXPECT_EQ(b, -7.0);

    // The flag travels with a copy; clearing it on the copy leaves the original raised.
    MidpointOfBracket copy(equation);
    EXPECT_EQ(copy.NoError(), 0);
    copy.ReSetError();
    copy.fail_at = 1e300;
    EXPECT_EQ(copy.ClacValue(x), 1);
    EXPECT_EQ(equation.NoError(), 0);

    copy.throw_at = -1.0;
    EXPECT_THROW(copy.CalcYouGenQuJian(0.0, 1.0, 5, a, b), std::runtime_error);
    EXPECT_EQ(a, -7.0);
}

} // namespace
