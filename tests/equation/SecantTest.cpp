/*
 * Runs the secant solver on scripted functions and checks its result, its messages and the exact
 * order in which it evaluates f. Each step draws the chord through the previous and current points
 * and moves to where it crosses zero. The solve succeeds when that move is within the tolerance,
 * whatever f is there. Start points, limit and error flag stay in the solver between solves, which
 * the later tests rely on.
 */
#include "ScriptedEquation.h"
#include "helpers/MessageCapture.h"

#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

namespace {

// Written when the two f values of a step differ by 1e-13 or less, since the chord's slope is then
// no usable divisor.
const wchar_t kFlatChord[] = L"除数为零,失败退出!";
const wchar_t kFunctionFailed[] = L"数学函数出现异常!";

const double kUntouched = -99.0;

double Root2(double x) {
    return x * x - 2;
}
// The chord of a line crosses zero at the root itself, so the first step lands on 2 and a second
// one does not move.
double Linear(double x) {
    return x - 2;
}

struct SecantCase {
    const char* name;
    ScriptedSecant::Function f;
    double x0;
    double x1;
    // A limit of n allows n + 1 steps, and a negative limit still allows one.
    int max_iter;
    // Bounds the distance between successive points, not |f|; a distance equal to it is accepted,
    // so 0 can be met.
    double x_eps;
    bool flag_raised_before;
    int expected;
    // What x holds afterwards, which is not always kUntouched on failure: a converged step writes
    // x before the raised flag turns the result into 0.
    double x;
    // Three for each full step, but two for a step that ends at a flat chord.
    int evaluations;
    std::vector<std::wstring> messages;
};

// Linear from 0 and 1 has f(1) = -1 and f(0) = -2, so the step goes to 2 and moves by 1, which is
// too far to be accepted. With limit 0 the solve ends there after 3 evaluations; with limit 1 the
// next step stays at 2 and succeeds after 6.
TEST(Secant, Outcomes) {
    // clang-format off
    const SecantCase cases[] = {
        {"sqrt 2 in six steps", Root2, 1, 2, 5, 1e-9, false, 1, 1.4142135623730954, 18, {}},
        {"limit 4 allows only five steps", Root2, 1, 2, 4, 1e-9, false, 0, kUntouched, 15, {}},
        {"limit 0 allows one step", Linear, 0, 1, 0, 1e-9, false, 0, kUntouched, 3, {}},
        {"negative limit allows one step", Linear, 0, 1, -7, 1e-9, false, 0, kUntouched, 3, {}},
        {"limit 1: the second step does not move", Linear, 0, 1, 1, 1e-9, false, 1, 2.0, 6, {}},
        {"second start point is the root", Linear, 1, 2, 0, 1e-9, false, 1, 2.0, 3, {}},
        {"tolerance 0 accepts a step that does not move", Linear, 1, 2, 0, 0.0, false, 1, 2.0, 3, {}},
        {"negative tolerance is never met", Root2, 1, 2, 3, -1.0, false, 0, kUntouched, 12, {}},
        {"equal start points", Root2, 1.5, 1.5, 10, 1e-9, false, 0, kUntouched, 2, {kFlatChord}},
        {"difference of exactly 1e-13 trips the guard", [](double x) { return x == 0 ? 0.0 : 1e-13; }, 0, 1, 10, 1e-9, false, 0, kUntouched, 2, {kFlatChord}},
        {"converged step with the flag raised writes x yet fails", Linear, 1, 2, 5, 1e-9, true, 0, 2.0, 3, {kFunctionFailed}},
        {"flat chord with the flag raised writes both messages", Root2, 1.5, 1.5, 5, 1e-9, true, 0, kUntouched, 2, {kFlatChord, kFunctionFailed}},
        {"raised flag stops after the first step", Root2, 1, 2, 50, 1e-9, true, 0, kUntouched, 3, {kFunctionFailed}},
        {"NaN neither trips the guard nor converges", [](double) { return NAN; }, 0, 1, 2, 1e-9, false, 0, kUntouched, 9, {}},
    };
    // clang-format on
    for (const SecantCase& c : cases) {
        SCOPED_TRACE(c.name);
        MessageCapture capture;
        ScriptedSecant solver(c.f, c.x0, c.x1, c.max_iter, c.x_eps);
        if (c.flag_raised_before) {
            solver.SetError();
        }
        double x = kUntouched;
        EXPECT_EQ(solver.ClacValue(x), c.expected);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(solver.Evaluations(), c.evaluations);
        EXPECT_EQ(capture.Messages(), c.messages);
    }
}

TEST(Secant, EvaluatesCurrentPreviousCurrentInEveryStep) {
    ScriptedSecant solver(Root2, 1, 2, 5, 1e-9);
    double x = 0;
    ASSERT_EQ(solver.ClacValue(x), 1);
    // From 2 and 1 the values 2 and -1 give 2 - 2 * 1 / 3, the second entry. The accepted result
    // is missing here because f is never evaluated at it.
    const std::vector<double> currents = {2,
                                          1.3333333333333335,
                                          1.4000000000000001,
                                          1.4146341463414633,
                                          1.41421143847487,
                                          1.4142135620573204};
    // Must stop the test on a mismatch, since the loop indexes three points per step.
    ASSERT_EQ(solver.points.size(), 3 * currents.size());
    for (std::size_t step = 0; step < currents.size(); ++step) {
        SCOPED_TRACE(step);
        const double previous = step == 0 ? 1.0 : currents[step - 1];
        EXPECT_EQ(solver.points[3 * step], currents[step]);
        EXPECT_EQ(solver.points[3 * step + 1], previous);
        EXPECT_EQ(solver.points[3 * step + 2], currents[step]);
    }
}

TEST(Secant, SolvesAgainFromTheStoredPointsAndFromNewOnes) {
    ScriptedSecant solver(Root2, 1, 2, 5, 1e-9);
    double first = 0;
    double second = 0;
    EXPECT_EQ(solver.ClacValue(first), 1);
    EXPECT_EQ(solver.ClacValue(second), 1);
    // A solve must leave the stored start points alone for the second one to repeat the first
    // exactly.
    EXPECT_EQ(first, second);

    solver.InitData(-1, -2, 5, 1e-9);
    // Drops the points of the earlier solves, so that front() below belongs to the new one.
    solver.points.clear();
    EXPECT_EQ(solver.ClacValue(second), 1);
    // f is even, so mirrored start points give the same steps with the opposite sign.
    EXPECT_EQ(second, -1.4142135623730954);
    EXPECT_EQ(solver.points.front(), -2.0);
}

TEST(Secant, FlagOutlivesSolvesAndInitDataUntilReset) {
    MessageCapture capture;
    ScriptedSecant solver(Linear, 1, 2, 5, 1e-9);
    solver.SetError();
    // Replaces the parameters but leaves the flag raised, and the copy made next takes the flag
    // along.
    solver.InitData(1, 2, 5, 1e-9);
    ScriptedSecant copy(solver);
    double x = kUntouched;
    EXPECT_EQ(solver.ClacValue(x), 0);
    EXPECT_EQ(copy.ClacValue(x), 0);
    EXPECT_EQ(capture.Messages(), (std::vector<std::wstring>{kFunctionFailed, kFunctionFailed}));

    copy.ReSetError();
    EXPECT_EQ(copy.ClacValue(x), 1);
    // Each object has its own flag, so the reset on the copy does not reach the original.
    EXPECT_EQ(solver.NoError(), 0);
}

TEST(Secant, AssignmentTakesEveryParameter) {
    ScriptedSecant target(Root2, 1, 2, 5, 1e-9);
    const ScriptedSecant source(Root2, 1, 2, 4, 1e-9);
    // Only the solver's part is assigned. The limit is the one parameter that differs, so the
    // target would still succeed if it were not taken over.
    static_cast<CalcEquationXuanQueFa&>(target) = source;
    double x = kUntouched;
    EXPECT_EQ(target.ClacValue(x), 0); // limit 4 is one step short
}

} // namespace
