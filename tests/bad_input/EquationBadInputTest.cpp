// Degenerate values given to the equation base and the single-equation solvers: NaN, infinities,
// subnormals, signed zeros, and counts and limits at the ends of their range. Each case is a row
// of docs/bad-input.md; none of them may crash, throw or hang.
#include "equation/ScriptedEquation.h"
#include "helpers/Bits.h"
#include "helpers/MessageCapture.h"

#include "helpers/SolverClasses.h"
#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kSub = std::numeric_limits<double>::denorm_min();
// What x holds before a solve. Rows that fail expect it back bit for bit: a solver that finds no
// root must not write to its output.
const double kUntouched = -99.0;

const wchar_t kNoBracket[] = L"方程没有找到有根区间";
const wchar_t kLimitReached[] = L"完成指定的递归次数扔不能求解";
const wchar_t kFunctionFailed[] = L"在求解时,数学函数发生异常";

// The call under test runs while the table is built, so got already holds its result before the
// loop names the case.
struct StaticCase {
    const char* name;
    int got;
    int expected;
};

// The predicates do not follow ==: two subnormals of opposite sign are equal, two infinities of
// the same sign are not. For PowIsSuc() a base of -0.0 with a negative exponent fails, as does a
// zero base with exponent -inf.
TEST(BadInput, EquationPredicates) {
    const StaticCase cases[] = {
        {"zero: subnormal", CalcEquation::DoubleIsZero(-kSub), 1},
        {"equal: subnormals of both signs", CalcEquation::DoubleIsEquality(kSub, -kSub), 1},
        {"equal: -inf and -inf", CalcEquation::DoubleIsEquality(-kInf, -kInf), 0},
        {"int: subnormal", CalcEquation::DoubleIsInt(kSub), 1},
        {"pow: -0.0 base, negative exponent", CalcEquation::PowIsSuc(-0.0, -1.0), 0},
        {"pow: subnormal base, exponent -0.0", CalcEquation::PowIsSuc(kSub, -0.0), 1},
        {"pow: zero base, exponent -inf", CalcEquation::PowIsSuc(0.0, -kInf), 0},
        {"pow: negative base, exponent inf", CalcEquation::PowIsSuc(-1.0, kInf), 0},
        {"pow: inf base, NaN exponent", CalcEquation::PowIsSuc(kInf, kNaN), 1},
    };
    for (const StaticCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.got, c.expected);
    }
}

struct FormatCase {
    const char* name;
    double x;
    unsigned int decimals;
    double expected;
};

TEST(BadInput, DoubleFormatSignedZerosAndSubnormals) {
    // clang-format off
    const FormatCase cases[] = {
        {"-0.0 without decimals stays -0.0", -0.0, 0, -0.0},
        {"-0.0 cut gives +0", -0.0, 3, 0.0},
        {"negative subnormal cut gives +0", -kSub, 9, 0.0},
        {"-inf is returned unchanged", -kInf, 1, -kInf},
        {"DBL_MAX is returned unchanged", std::numeric_limits<double>::max(), 1, std::numeric_limits<double>::max()},
    };
    // clang-format on
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Needs the bits: with == the rows for -0.0 could not tell whether the sign was kept (no
        // decimals) or dropped (three decimals).
        EXPECT_TRUE(SameBits(CalcEquation::DoubleFormat(c.x, c.decimals), c.expected));
    }
}

// start, step and step_count lay out the grid searched for a sign change; max_iter and eps end the
// halving that follows. The messages must match as a whole list, so an empty one means the solve
// stays silent.
struct SolveCase {
    const char* name;
    ScriptedBisection::Function f;
    double start;
    double step;
    int step_count;
    int max_iter;
    double eps;
    int expected;
    double x;
    std::vector<std::wstring> messages;
};

double Root2(double x) {
    return x * x - 2;
}

// The bracket runs from the start to the first grid point where the sign differs, not between
// neighbouring grid points. For Root2 from 0 in steps of 1, f is -2, -1, 2, so the bracket is [0,
// 2] and its first midpoint 1.0, not 1.5. With tolerance -0.0 the bracket [0, 4] gives f(2) = 1,
// then [0, 2] gives f(1) = 0, which is accepted.
TEST(BadInput, BisectionParameters) {
    // clang-format off
    const SolveCase cases[] = {
        // Ordered comparisons with a NaN tolerance are false: the first midpoint is accepted.
        {"NaN tolerance accepts the first midpoint", Root2, 0, 1, 10, 50, kNaN, 1, 1.0, {}},
        {"infinite tolerance accepts the first midpoint", Root2, 0, 1, 10, 50, kInf, 1, 1.0, {}},
        // ... but not a NaN there: that is a failure of f, whatever the tolerance.
        {"NaN tolerance and f NaN at the first midpoint", [](double x) { return x == 2 ? kNaN : x - 1; }, 0, 4, 1, 50, kNaN, 0, kUntouched, {kFunctionFailed}},
        {"tolerance -0.0 accepts only an exact zero", [](double x) { return x - 1; }, 0, 4, 1, 50, -0.0, 1, 1.0, {}},
        {"NaN start finds no interval", Root2, kNaN, 1, 10, 50, 1e-9, 0, kUntouched, {kNoBracket}},
        {"NaN step finds no interval", Root2, 0, kNaN, 10, 50, 1e-9, 0, kUntouched, {kNoBracket}},
        {"step count INT_MIN tests the start only", Root2, 0, 1, INT_MIN, 50, 1e-9, 0, kUntouched, {kNoBracket}},
        {"limit INT_MIN evaluates one midpoint", Root2, 0, 1, 10, INT_MIN, 1e-9, 0, kUntouched, {kLimitReached}},
        // +inf is a grid point; the halving then never leaves it and runs to the limit.
        {"infinite step", Root2, 0, kInf, 1, 20, 1e-9, 0, kUntouched, {kLimitReached}},
        {"f infinite at a grid point is a sign change", [](double x) { return x == 2 ? kInf : -1.0; }, 0, 1, 5, 1, kInf, 1, 1.0, {}},
        {"f -0.0 at the start is a root on the grid", [](double x) { return x == 3 ? -0.0 : 1.0; }, 3, 1, 5, 50, 1e-9, 1, 3.0, {}},
        {"f subnormal at the start is a root on the grid", [](double x) { return x == 3 ? kSub : 1.0; }, 3, 1, 5, 50, 1e-9, 1, 3.0, {}},
    };
    // clang-format on
    for (const SolveCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Set up before the solver, so a message from its constructor would count as well.
        MessageCapture capture;
        ScriptedBisection solver(c.f, c.start, c.step, c.step_count, c.max_iter, c.eps);
        double x = kUntouched;
        EXPECT_EQ(solver.ClacValue(x), c.expected);
        EXPECT_TRUE(SameBits(x, c.x)) << x;
        EXPECT_EQ(capture.Messages(), c.messages);
    }
}

// evaluations is the number of calls of f during the solve; it shows how many steps were taken
// where x alone cannot, as in the rows that fail.
struct SecantCase {
    const char* name;
    ScriptedSecant::Function f;
    double x0;
    double x1;
    int max_iter;
    double x_eps;
    int expected;
    double x;
    int evaluations;
};

// The counts fit three evaluations a step and one step more than the limit: limit 3 gives 4 * 3 =
// 12, limit 2 gives 9, and INT_MIN still allows one step, 3. Equal start points stop after 2,
// before any chord is drawn. The accepted step from 1 and 2 has f = -1 and 2, so the chord meets
// zero at 2 - 2 / 3.
TEST(BadInput, SecantParameters) {
    // clang-format off
    const SecantCase cases[] = {
        {"NaN start point runs to the limit without a message", Root2, kNaN, 2, 3, 1e-9, 0, kUntouched, 12},
        {"NaN tolerance is never met", Root2, 1, 2, 3, kNaN, 0, kUntouched, 12},
        {"infinite tolerance accepts the first step", Root2, 1, 2, 3, kInf, 1, 1.3333333333333335, 3},
        {"limit INT_MIN allows one step", Root2, 1, 2, INT_MIN, 1e-9, 0, kUntouched, 3},
        {"infinite start point makes the chord NaN", Root2, 1, kInf, 2, 1e-9, 0, kUntouched, 9},
        {"start points -0.0 and +0.0 are equal for the guard", [](double x) { return x - 1; }, -0.0, 0.0, 5, 1e-9, 0, kUntouched, 2},
    };
    // clang-format on
    for (const SecantCase& c : cases) {
        SCOPED_TRACE(c.name);
        MessageCapture capture;
        ScriptedSecant solver(c.f, c.x0, c.x1, c.max_iter, c.x_eps);
        double x = kUntouched;
        EXPECT_EQ(solver.ClacValue(x), c.expected);
        // Comparing bits fixes the rounding too: 1.3333333333333335 is the double just above the
        // one nearest to 4/3, so rearranging the chord formula can fail this row.
        EXPECT_TRUE(SameBits(x, c.x)) << x;
        EXPECT_EQ(solver.Evaluations(), c.evaluations);
    }
}

} // namespace
