// Degenerate values in the dense linear solver: signed zeros and subnormals on the diagonal,
// infinities and NaN payloads in the matrix, and how the dump prints them. Each case is a row of
// docs/bad-input.md.
#include "helpers/Bits.h"
#include "helpers/MessageCapture.h"
#include "helpers/NaNRule.h"

#include "helpers/SolverClasses.h"
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

using Solver = CCalcEquGroupYueDangXiaoQuFa2;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// The smallest positive double, about 4.9e-324. It differs from 0.0, so the rows that expect it to
// count as zero would fail if the solver compared with == 0.0.
constexpr double kSub = std::numeric_limits<double>::denorm_min();

double NaNWithPayload() {
    const std::uint64_t bits = 0x7ff80000deadbeefULL;
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

struct DiagonalCase {
    const char* name;
    double diagonal;
    int result;
    std::vector<std::wstring> messages;
    double x; // x_1 of 1 x_1 = 1 with the diagonal replaced, after a successful solve
};

// Column 0 holds the right-hand side, so each row solves d * x = 1. An infinite d is not an error:
// 1 / +inf gives 0.0 and 1 / -inf gives -0.0, while a NaN carries through to x.
TEST(BadInput, DenseDiagonalValues) {
    const std::wstring kRejected = L"EQS:A11不能为零";
    const std::wstring kBadData = L"EQS:数据有问题";
    const DiagonalCase cases[] = {
        {"-0.0 is zero for the pre-check", -0.0, 0, {kRejected, kBadData}, 0.0},
        {"a subnormal is zero for the pre-check", kSub, 0, {kRejected, kBadData}, 0.0},
        {"a negative subnormal is zero for the pre-check", -kSub, 0, {kRejected, kBadData}, 0.0},
        {"NaN passes the pre-check", kNaN, 1, {}, kNaN},
        {"+inf passes the pre-check", kInf, 1, {}, 0.0},
        {"-inf passes the pre-check", -kInf, 1, {}, -0.0},
    };
    for (const DiagonalCase& c : cases) {
        SCOPED_TRACE(c.name);
        Solver solver(1);
        ASSERT_EQ(solver.SetParam(1, 1, c.diagonal), 1);
        ASSERT_EQ(solver.SetParam(1, 0, 1.0), 1);
        MessageCapture capture;
        EXPECT_EQ(solver.CalcValue(), c.result);
        EXPECT_EQ(capture.Messages(), c.messages);
        // GetX() must succeed even after a rejected solve and then give 0.0; the -99.0 shows up if
        // it leaves x alone.
        double x = -99.0;
        ASSERT_EQ(solver.GetX(1, x), 1);
        EXPECT_TRUE(nanrule::SameResult(x, c.result == 1 ? c.x : 0.0)) << x;
    }
}

// One cell is overwritten with each value in turn. Bits are compared because a NaN is unequal to
// itself and -0.0 == 0.0.
TEST(BadInput, DenseStoresEveryBitPattern) {
    const double values[] = {NaNWithPayload(), -kNaN, -0.0, kSub, -kSub, kInf, -kInf};
    Solver solver(2);
    for (double value : values) {
        SCOPED_TRACE(::testing::Message() << "bits 0x" << std::hex << BitsOf(value));
        ASSERT_EQ(solver.SetParam(2, 1, value), 1);
        // No value in the list has the bits of +0.0, so a GetParam() that wrote nothing would be
        // noticed.
        double back = 0.0;
        ASSERT_EQ(solver.GetParam(2, 1, back), 1);
        EXPECT_TRUE(SameBits(back, value));
    }
}

// The dump is expected row by row after its heading, without the right-hand sides. With six
// decimals -0.0 keeps its sign, while the subnormal can no longer be told from zero.
TEST(BadInput, DenseDumpPrintsNonFiniteValuesAsTheCRuntimeDoes) {
#if !defined(__GLIBC__)
    GTEST_SKIP() << "the texts for NaN and infinities are those of glibc's printf";
#endif
    Solver solver(2);
    ASSERT_EQ(solver.SetParam(1, 1, kNaN), 1);
    ASSERT_EQ(solver.SetParam(1, 2, -kInf), 1);
    ASSERT_EQ(solver.SetParam(2, 1, -0.0), 1);
    ASSERT_EQ(solver.SetParam(2, 2, kSub), 1);
    MessageCapture capture;
    solver.DebugOutInfo();
    EXPECT_EQ(capture.Messages(),
              (std::vector<std::wstring>{L"EQS:DebugOutInfo", L"EQS:A11 = nan", L"EQS:A12 = -inf",
                                         L"EQS:A21 = -0.000000", L"EQS:A22 = 0.000000"}));
}

} // namespace
