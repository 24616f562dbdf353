/*
 * Runs the bisection solver on scripted functions and checks what a caller can observe: the return
 * code, the value left in x, the messages written and the points at which f was evaluated. A solve
 * first searches a grid outward from the start for an interval, then halves that interval until
 * |f(mid)| is within eps or the limit is spent. Which message appears therefore tells which of the
 * two phases failed. The error flag belongs to the solver object and outlives a solve, so the
 * table test builds a new solver for each case.
 */
#include "ScriptedEquation.h"
#include "helpers/MessageCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// The texts are compared whole with the captured messages, so they must match the solver's own
// wording character for character.
const wchar_t kNoBracket[] = L"方程没有找到有根区间";
const wchar_t kFunctionFailed[] = L"在求解时,数学函数发生异常";
const wchar_t kLimitReached[] = L"完成指定的递归次数扔不能求解";

// Put into x before a solve; finding it there afterwards shows that a failed solve wrote nothing.
const double kUntouched = -99.0;

double Linear(double x) {
    return x - 2;
}
// Its roots 1 and -1 are equally far from start 0, so the result shows which side is tried first.
double Square(double x) {
    return x * x - 1;
}
// The root is irrational, so no midpoint hits it exactly and the number of halvings depends on eps
// and the limit.
double Root2(double x) {
    return x * x - 2;
}

struct BisectionCase {
    const char* name;
    ScriptedBisection::Function f;
    double start;
    double step;
    int step_count;
    int max_iter;
    double eps;
    // Points are matched by exact equality, so each must be a value the solve really reaches.
    std::vector<double> fail_at;
    int expected;
    double root;
    std::vector<std::wstring> messages;
};

// The step decides which phase meets a failure. Root2 from 0 with step 2 has f(0) = -2 and f(2) =
// 2, so 1 is first evaluated as the midpoint of 0 to 2. With step 1 the grid goes 0, 1, -1, 2, so
// a failure at -1 hits the search and is reported as no interval.
TEST(Bisection, Outcomes) {
    // clang-format off
    const BisectionCase cases[] = {
        {"grid root is the first midpoint", Linear, 0, 1, 5, 50, 1e-9, {}, 1, 2.0, {}},
        {"plus-side root wins", Square, 0, 1, 5, 50, 1e-9, {}, 1, 1.0, {}},
        {"30th midpoint meets the tolerance", Root2, 0, 1, 10, 30, 1e-9, {}, 1, 1.4142135623842478, {}},
        {"29 midpoints are not enough", Root2, 0, 1, 10, 29, 1e-9, {}, 0, kUntouched, {kLimitReached}},
        {"limit 1 still evaluates one midpoint", Linear, 0, 1, 5, 1, 1e-9, {}, 1, 2.0, {}},
        {"limit 0 still evaluates one midpoint", Linear, 0, 1, 5, 0, 1e-9, {}, 1, 2.0, {}},
        {"negative limit evaluates one midpoint", Root2, 0, 1, 10, -5, 1e-9, {}, 0, kUntouched, {kLimitReached}},
        {"no sign change within one step", Root2, 0, 1, 1, 50, 1e-9, {}, 0, kUntouched, {kNoBracket}},
        {"f fails at the first midpoint", Root2, 0, 2, 10, 50, 1e-9, {1.0}, 0, kUntouched, {kFunctionFailed}},
        {"f fails during the search", Root2, 0, 1, 10, 50, 1e-9, {-1.0}, 0, kUntouched, {kNoBracket}},
        {"f fails at the last midpoint that meets the tolerance", Root2, 0, 1, 10, 50, 1e-9, {1.4142135623842478}, 0, kUntouched, {kFunctionFailed}},
        {"negative tolerance runs to the limit", Root2, 0, 1, 10, 40, -1.0, {}, 0, kUntouched, {kLimitReached}},
        {"|f| equal to the tolerance is accepted", Root2, 0, 1, 10, 50, 1.0, {}, 1, 1.0, {}},
        {"NaN at a midpoint is a failure of f, not a root", [](double x) { return x == 1 ? NAN : x * x - 2; }, 0, 1, 10, 50, 1e-9, {}, 0, kUntouched, {kFunctionFailed}},
    };
    // clang-format on
    for (const BisectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        MessageCapture capture;
        ScriptedBisection solver(c.f, c.start, c.step, c.step_count, c.max_iter, c.eps);
        solver.fail_at = c.fail_at;
        double x = kUntouched;
        EXPECT_EQ(solver.ClacValue(x), c.expected);
        EXPECT_EQ(x, c.root);
        EXPECT_EQ(capture.Messages(), c.messages);
        // Each scripted failure must leave the flag raised. The NaN case has no scripted failure:
        // its solve fails, yet NoError() still gives 1.
        EXPECT_EQ(solver.NoError(), c.fail_at.empty() ? 1 : 0);
    }
}

// The exact count shows that the halving reuses f(0) from the search instead of evaluating that
// end again.
TEST(Bisection, EvaluatesEachGridPointAndMidpointOnce) {
    ScriptedBisection solver(Root2, 0, 1, 10, 30, 1e-9);
    double x = 0;
    ASSERT_EQ(solver.ClacValue(x), 1);
    // Grid points 0, 1, -1, 2 (the sign change), then 30 midpoints.
    EXPECT_EQ(solver.Evaluations(), 4 + 30);
}

TEST(Bisection, HalvesAGridRootsIntervalWhenItsCentreIsNotCloseEnough) {
    // f(1) = -5e-17 counts as zero for the search, which returns 0.5 to 1.5, but not for the
    // tolerance, so that interval is halved; that needs f at its first end, once.
    const double root = 1.0 + std::ldexp(1.0, -20);
    // The first midpoint is 1, where 5e-17 exceeds 1e-20. After it the midpoints are 1 + 2^-2, 1 +
    // 2^-3 and so on, so the 20th is exactly the root and x can be compared without a tolerance.
    ScriptedBisection solver([root](double x) { return x == 1 ? -5e-17 : x - root; }, 1, 1, 2, 200,
                             1e-20);
    double x = 0;
    EXPECT_EQ(solver.ClacValue(x), 1);
    EXPECT_EQ(x, root);
    EXPECT_EQ(std::count(solver.points.begin(), solver.points.end(), 0.5), 1);
}

TEST(Bisection, AZeroProductMovesTheFirstEnd) {
    // The grid root 0 gives the interval -0.5 to 0.5; with a negative tolerance the halving goes
    // on past the exact root, where f(mid) * f(a) is zero: a moves, so the midpoints climb.
    MessageCapture capture;
    // Midpoint 0 moves a to 0, which gives 0.25, and the zero product there moves a again, which
    // gives 0.375. Limit 3 ends the solve at that point.
    ScriptedBisection solver([](double x) { return x; }, -1, 1, 5, 3, -1.0);
    double x = kUntouched;
    EXPECT_EQ(solver.ClacValue(x), 0);
    const std::vector<double> last_midpoints(solver.points.end() - 2, solver.points.end());
    EXPECT_EQ(last_midpoints, (std::vector<double>{0.25, 0.375}));
    EXPECT_EQ(capture.Messages(), std::vector<std::wstring>{kLimitReached});
}

TEST(Bisection, RaisedFlagFailsEverySolveUntilReset) {
    MessageCapture capture;
    ScriptedBisection solver(Linear, 0, 1, 5, 50, 1e-9);
    solver.SetError();
    double x = kUntouched;
    EXPECT_EQ(solver.ClacValue(x), 0);
    EXPECT_EQ(solver.ClacValue(x), 0);
    EXPECT_EQ(x, kUntouched);
    // The search meets the flag first, so the message is the one for a missing interval, once per
    // solve.
    EXPECT_EQ(capture.Messages(), (std::vector<std::wstring>{kNoBracket, kNoBracket}));

    solver.ReSetError();
    EXPECT_EQ(solver.ClacValue(x), 1);
    EXPECT_EQ(x, 2.0);
}

TEST(Bisection, CopiesCarryParametersAndTheErrorFlag) {
    ScriptedBisection failing(Linear, 0, 1, 5, 50, 1e-9);
    failing.SetError();
    ScriptedBisection copy(failing);
    double x = kUntouched;
    EXPECT_EQ(copy.NoError(), 0);
    EXPECT_EQ(copy.ClacValue(x), 0);

    // Assignment takes every parameter: the target now searches with a step count of 1.
    ScriptedBisection target(Root2, 0, 1, 10, 50, 1e-9);
    ScriptedBisection narrow(Root2, 0, 1, 1, 50, 1e-9);
    // The cast picks the solver's own assignment, so the target keeps its scripted f and recorded
    // points.
    static_cast<CalcEquationErFenFa&>(target) = narrow;
    // Created only now, so the message of the failed copy above is not in the list.
    MessageCapture capture;
    EXPECT_EQ(target.ClacValue(x), 0);
    EXPECT_EQ(capture.Messages(), std::vector<std::wstring>{kNoBracket});
}

TEST(Bisection, BracketExistenceWritesNothing) {
    MessageCapture capture;
    ScriptedBisection none([](double x) { return x * x + 1; }, 0, 1, 5, 50, 1e-9);
    ScriptedBisection some(Linear, 0, 1, 5, 50, 1e-9);
    EXPECT_EQ(none.isExistYouGenQuJian(), 0);
    EXPECT_EQ(some.isExistYouGenQuJian(), 1);
    EXPECT_TRUE(capture.Messages().empty());
}

TEST(Bisection, SolvesThroughTheBaseClass) {
    ScriptedBisection solver(Root2, 0, 1, 10, 100, 1e-12);
    CalcEquation& equation = solver;
    double x = 0;
    EXPECT_EQ(equation.ClacValue(x), 1);
    // Near the root f has a slope of about 2.8, so |f| within 1e-12 puts x within about 4e-13 of
    // it.
    EXPECT_NEAR(x, std::sqrt(2.0), 1e-12);
}

} // namespace
