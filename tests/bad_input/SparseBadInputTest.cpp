// Degenerate values in the sparse linear solver: the value classes on the diagonal, which the
// pre-check tests exactly and the pivot test by magnitude, and how the dump prints non-finite
// values. Each case is a row of docs/bad-input.md.
#include "helpers/Bits.h"
#include "helpers/MessageCapture.h"
#include "helpers/NaNRule.h"

#include "helpers/SolverClasses.h"
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

using Solver = CCalcEquGroupYueDangXiaoQuFa;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kSub = std::numeric_limits<double>::denorm_min();
const double kUntouched = -99.0;

std::wstring PivotMessage(const wchar_t* value) {
    return std::wstring(L"EQS:A11 : value:") + value +
           L"   不能为零，方程组中有可能有等价方程,解方程失败!";
}

struct DiagonalCase {
    const char* name;
    double diagonal;
    int result;
    std::vector<std::wstring> messages;
    double x; // x_1 of (diagonal) x_1 = 1; kUntouched when no solution is stored
};

TEST(BadInput, SparseDiagonalValues) {
    const std::wstring kRejected = L"EQS:Aii不能为零";
    const std::wstring kBadData = L"EQS:数据有问题";
    // clang-format off
    const DiagonalCase cases[] = {
        {"-0.0 fails the pre-check", -0.0, 0, {kRejected, kBadData}, kUntouched},
        {"a subnormal passes the pre-check and fails as the pivot", kSub, 0, {PivotMessage(L"0.000000")}, kUntouched},
        {"a negative subnormal fails as the pivot, printed with its sign", -kSub, 0, {PivotMessage(L"-0.000000")}, kUntouched},
        {"NaN passes both tests and is solved", kNaN, 1, {}, kNaN},
        {"+inf passes both tests and is solved", kInf, 1, {}, 0.0},
        {"-inf passes both tests and is solved", -kInf, 1, {}, -0.0},
    };
    // clang-format on
    for (const DiagonalCase& c : cases) {
        SCOPED_TRACE(c.name);
        Solver solver(1);
        ASSERT_EQ(solver.SetParam(1, 1, c.diagonal), 1);
        ASSERT_EQ(solver.SetParam(1, 0, 1.0), 1);
        MessageCapture capture;
        EXPECT_EQ(solver.CalcValue(), c.result);
        EXPECT_EQ(capture.Messages(), c.messages);
        double x = kUntouched;
        EXPECT_EQ(solver.GetX(1, x), c.result);
        EXPECT_TRUE(nanrule::SameResult(x, c.x)) << x;
    }
}

TEST(BadInput, SparseDumpPrintsNonFiniteValuesAsTheCRuntimeDoes) {
#if !defined(__GLIBC__)
    GTEST_SKIP() << "the texts for NaN and infinities are those of glibc's printf";
#endif
    Solver solver(2);
    ASSERT_EQ(solver.SetParam(1, 1, -kNaN), 1);
    ASSERT_EQ(solver.SetParam(1, 2, kInf), 1);
    ASSERT_EQ(solver.SetParam(2, 1, -0.0), 1);
    MessageCapture capture;
    solver.DebugOutInfo();
    EXPECT_EQ(capture.Messages(),
              (std::vector<std::wstring>{L"EQS:A11 = -nan", L"EQS:A12 = inf",
                                         L"EQS:A21 = -0.000000", L"EQS:A22 = 0.000000"}));
}

} // namespace
