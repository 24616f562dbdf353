/*
 * Table-driven tests that drive the solver class through its public calls and compare results,
 * messages and progress calls with values written out by hand. Each case enters elements with
 * SetParam, starts a log or message capture, runs the call under test, and then reads the state
 * back through GetParam and GetX. Progress calls and messages go into one ordered list of
 * DenseEvent, so a message that falls on the wrong side of a step fails the comparison. The later
 * tests cover index checks, a system of no unknowns, the debug listing, the reset and the removal
 * of the callback.
 */
#include "DenseCompare.h"
#include "DenseEventLog.h"
#include "helpers/MessageCapture.h"
#include "helpers/NaNRule.h"

#include "helpers/SolverClasses.h"
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using Solver = CCalcEquGroupYueDangXiaoQuFa2;

// Row index 0 has its own text, and it is expected whatever j is; the range text covers i above n
// and j above n.
const wchar_t kIndexZero[] = L"EQS:i的值不能小于等于零";
const wchar_t kIndexRange[] = L"EQS:i,j的值不合理";
const wchar_t kBadData[] = L"EQS:数据有问题";
// A pivot counts as zero below a magnitude of 1e-16, so six decimals print it as 0.000000 and just
// the sign can differ. That is why the zero and the negative pivot need separate texts.
const wchar_t kPivot22Zero[] =
    L"EQS:A22 value:0.000000   不能为零，方程组中有可能有等价方程,解方程失败!";
const wchar_t kPivot22Negative[] =
    L"EQS:A22 value:-0.000000   不能为零，方程组中有可能有等价方程,解方程失败!";
const wchar_t kPivot33Zero[] =
    L"EQS:A33 value:0.000000   不能为零，方程组中有可能有等价方程,解方程失败!";

// A value that no case enters or expects. An output variable that still holds it after a call was
// not written by that call.
const double kUntouched = -99.0;
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// One matrix element as SetParam and GetParam address it: row i from 1, column j from 1 for
// coefficients, and j = 0 for the constant term.
struct Entry {
    unsigned i;
    unsigned j;
    double value;
};

DenseEvent Message(const wchar_t* text) {
    return DenseEvent::Message(text);
}
DenseEvent Step(int step, int count) {
    return DenseEvent::Progress(step, count);
}

::testing::AssertionResult SameValue(double actual, double expected) {
    // A NaN compares unequal to itself, so a plain EXPECT_EQ would fail the case that expects NaN
    // results; the comparison goes through the shared NaN rule instead.
    if (nanrule::SameResult(actual, expected)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << Describe(actual) << ", expected " << Describe(expected);
}

// Copies the texts into strings, so that comparisons look at the characters and not at pointer
// values.
std::vector<std::wstring> Texts(std::initializer_list<const wchar_t*> texts) {
    return std::vector<std::wstring>(texts.begin(), texts.end());
}

struct SolveCase {
    const char* name;
    unsigned n;
    std::vector<Entry> entries;
    // Selects the checks after the solve: with 1 the fields after and x are compared, with 0 both
    // stay empty and the matrix is compared with the entries.
    int result;
    std::vector<DenseEvent> timeline; // messages and progress calls, with a callback set
    // Elements left out of this list are not checked, so a case can name just the ones that matter
    // to it.
    std::vector<Entry> after;         // elements known after a successful solve
    // Must hold n values when result is 1, because the test indexes it for every unknown.
    std::vector<double> x;            // x_1..x_n after a successful solve
};

// Solves each system twice, with and without a callback: the timeline fixes where the pivot
// messages fall between the progress calls, and the results must not depend on the callback.
TEST(DenseSolver, Solves) {
    // Pivot rows are not scaled, so the diagonal keeps its pivots. In the first case step 1 uses
    // the factor 1/2, giving A22 = 3 - 0.5 = 2.5 and A20 = 10 - 2.5 = 7.5; step 2 uses 1/2.5 =
    // 0.4, giving A10 = 5 - 3 = 2, hence x = 2/2, 7.5/2.5. In the contradictory case step 1 leaves
    // 0 = 1 in row 2; the pivot becomes 1e-13, so x2 = 1e13 and x1 = 3 - 2e13.
    const SolveCase cases[] = {
        {"2 x1 + x2 = 5, x1 + 3 x2 = 10",
         2,
         {{1, 1, 2}, {1, 2, 1}, {1, 0, 5}, {2, 1, 1}, {2, 2, 3}, {2, 0, 10}},
         1,
         {Step(1, 2), Step(2, 2)},
         {{1, 0, 2.0}, {1, 1, 2.0}, {1, 2, 0.0}, {2, 0, 7.5}, {2, 1, 0.0}, {2, 2, 2.5}},
         {1.0, 3.0}},
        {"x1 + x2 = 2 twice: the second pivot becomes 0.0 and is replaced",
         2,
         {{1, 1, 1}, {1, 2, 1}, {1, 0, 2}, {2, 1, 1}, {2, 2, 1}, {2, 0, 2}},
         1,
         {Step(1, 2), Message(kPivot22Zero), Step(2, 2)},
         {{1, 0, 2.0}, {1, 1, 1.0}, {2, 0, 0.0}, {2, 1, 0.0}, {2, 2, 1e-13}},
         {2.0, 0.0}},
        {"contradictory x1 + 2 x2 = 3, 2 x1 + 4 x2 = 7",
         2,
         {{1, 1, 1}, {1, 2, 2}, {1, 0, 3}, {2, 1, 2}, {2, 2, 4}, {2, 0, 7}},
         1,
         {Step(1, 2), Message(kPivot22Zero), Step(2, 2)},
         {{1, 1, 1.0}, {2, 0, 1.0}, {2, 1, 0.0}, {2, 2, 1e-13}},
         {-19999999999997.0, 1e13}},
        {"a row with 5e-17 in the pivot column is left whole, constant term included",
         2,
         {{1, 1, 1}, {1, 2, 2}, {1, 0, 3}, {2, 1, 5e-17}, {2, 2, 1}, {2, 0, 4}},
         1,
         {Step(1, 2), Step(2, 2)},
         {{1, 0, -5.0}, {1, 1, 1.0}, {1, 2, 0.0}, {2, 0, 4.0}, {2, 1, 5e-17}, {2, 2, 1.0}},
         {-5.0, 4.0}},
        {"a pivot that cancels to a small negative value is printed with its sign",
         2,
         {{1, 1, 1}, {1, 2, 2e-16}, {1, 0, 1}, {2, 1, 1}, {2, 2, 1.5e-16}, {2, 0, 1}},
         1,
         {Step(1, 2), Message(kPivot22Negative), Step(2, 2)},
         {{1, 0, 1.0}, {2, 0, 0.0}, {2, 1, 0.0}, {2, 2, 1e-13}},
         {1.0, 0.0}},
        {"three equal equations: two pivots replaced, each after the step before",
         3,
         {{1, 1, 1},
          {1, 2, 1},
          {1, 3, 1},
          {1, 0, 3},
          {2, 1, 1},
          {2, 2, 1},
          {2, 3, 1},
          {2, 0, 3},
          {3, 1, 1},
          {3, 2, 1},
          {3, 3, 1},
          {3, 0, 3}},
         1,
         {Step(1, 3), Message(kPivot22Zero), Step(2, 3), Message(kPivot33Zero), Step(3, 3)},
         {{1, 0, 3.0}, {2, 2, 1e-13}, {2, 3, 0.0}, {3, 2, 0.0}, {3, 3, 1e-13}},
         {3.0, 0.0, 0.0}},
        {"a diagonal of magnitude exactly 1e-16 is not zero",
         1,
         {{1, 1, -1e-16}, {1, 0, -2e-16}},
         1,
         {Step(1, 1)},
         {{1, 1, -1e-16}},
         {2.0}},
        {"NaN does not stop the solve",
         2,
         {{1, 1, 1}, {1, 2, kNaN}, {1, 0, 1}, {2, 1, 1}, {2, 2, 1}, {2, 0, 1}},
         1,
         {Step(1, 2), Step(2, 2)},
         {{2, 0, 0.0}, {2, 2, kNaN}},
         {kNaN, kNaN}},
        {"pre-check: A22 = 1e-17 fails the solve",
         2,
         {{1, 1, 1}, {1, 2, 3}, {1, 0, 4}, {2, 1, 2}, {2, 2, 1e-17}, {2, 0, 5}},
         0,
         {Message(L"EQS:A22不能为零"), Message(kBadData)},
         {},
         {}},
        {"pre-check names only the first zero diagonal element",
         3,
         {{1, 1, 2}, {2, 2, -9.9e-17}, {3, 3, 0.0}, {1, 0, 1}},
         0,
         {Message(L"EQS:A22不能为零"), Message(kBadData)},
         {},
         {}},
        {"pre-check: nothing entered",
         2,
         {},
         0,
         {Message(L"EQS:A11不能为零"), Message(kBadData)},
         {},
         {}},
    };
    for (const SolveCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool with_callback : {true, false}) {
            SCOPED_TRACE(with_callback ? "with a callback" : "without a callback");
            // A solve overwrites the matrix, so each run needs a new object filled from the
            // entries.
            Solver solver(c.n);
            for (const Entry& e : c.entries) {
                ASSERT_EQ(solver.SetParam(e.i, e.j, e.value), 1);
            }
            if (with_callback) {
                solver.SetEquGroupCallFun(&DenseEventLog::OnProgress);
            }
            DenseEventLog log;
            EXPECT_EQ(solver.CalcValue(), c.result);
            // Without a callback the same messages must come in the same order, with just the
            // progress calls gone.
            EXPECT_EQ(log.Events(), with_callback ? c.timeline : MessagesOnly(c.timeline));

            if (c.result == 1) {
                for (const Entry& e : c.after) {
                    // Set anew for each element, so a GetParam that returns 1 without writing
                    // cannot pass on the value read before.
                    double value = kUntouched;
                    ASSERT_EQ(solver.GetParam(e.i, e.j, value), 1);
                    EXPECT_TRUE(SameValue(value, e.value)) << "A[" << e.i << "][" << e.j << "]";
                }
                for (unsigned i = 1; i <= c.n; ++i) {
                    double x = kUntouched;
                    ASSERT_EQ(solver.GetX(i, x), 1);
                    EXPECT_TRUE(SameValue(x, c.x[i - 1])) << "x" << i;
                }
                continue;
            }
            // A failed solve changes nothing: every element still holds what was entered.
            std::vector<double> entered((c.n + 1) * (c.n + 1), 0.0);
            // Elements that the case does not enter are expected as 0.0. The array has n + 1
            // columns per row and an unused row 0: for n = 2, A22 is at 2 * 3 + 2 = 8, the last of
            // 9.
            for (const Entry& e : c.entries) {
                entered[e.i * (c.n + 1) + e.j] = e.value;
            }
            for (unsigned i = 1; i <= c.n; ++i) {
                for (unsigned j = 0; j <= c.n; ++j) {
                    double value = kUntouched;
                    ASSERT_EQ(solver.GetParam(i, j, value), 1);
                    EXPECT_TRUE(SameValue(value, entered[i * (c.n + 1) + j]))
                        << "A[" << i << "][" << j << "]";
                }
                // The solution column must still hold its initial 0.0, since the pre-check fails
                // before any solution is stored.
                double x = kUntouched;
                ASSERT_EQ(solver.GetX(i, x), 1);
                EXPECT_TRUE(SameValue(x, 0.0)) << "x" << i;
            }
        }
    }
}

// Shared by the SetParam/GetParam test and the GetX test; the latter does not read j.
struct IndexCase {
    unsigned i;
    unsigned j;
    int result;
    const wchar_t* message; // nullptr: none
};

// Three equations. A rejected index must neither write a message other than its own nor reach
// the matrix (the solution column n + 1 included).
TEST(DenseSolver, ChecksIndexesOfSetParamAndGetParam) {
    // With n = 3, j = 0 is valid (the constant term) while j = 4 would be the solution column and
    // must be refused. The UINT_MAX rows catch a check that adds 1, which wraps to 0, or that
    // compares as a signed number. Rows with i = 0 and a bad j fix which message wins.
    const IndexCase cases[] = {
        {0, 0, 0, kIndexZero},
        {0, 4, 0, kIndexZero},
        {0, UINT_MAX, 0, kIndexZero},
        {1, 0, 1, nullptr},
        {2, 1, 1, nullptr},
        {3, 3, 1, nullptr},
        {4, 0, 0, kIndexRange},
        {1, 4, 0, kIndexRange},
        {4, 4, 0, kIndexRange},
        {UINT_MAX, 1, 0, kIndexRange},
        {1, UINT_MAX, 0, kIndexRange},
    };
    for (const IndexCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "i = " << c.i << ", j = " << c.j);
        const std::vector<std::wstring> expected =
            c.message ? Texts({c.message}) : std::vector<std::wstring>{};
        Solver solver(3);
        MessageCapture capture;
        EXPECT_EQ(solver.SetParam(c.i, c.j, 7.5), c.result);
        EXPECT_EQ(capture.Messages(), expected);

        // Drops the message of SetParam, so that GetParam is shown to report the rejection itself,
        // and once.
        capture.Clear();
        double value = kUntouched;
        EXPECT_EQ(solver.GetParam(c.i, c.j, value), c.result);
        EXPECT_EQ(capture.Messages(), expected);
        // An accepted index reads back the 7.5 just stored; a rejected one must leave the caller's
        // variable alone.
        EXPECT_EQ(value, c.result ? 7.5 : kUntouched);

        capture.Clear();
        // Reads the whole matrix, so that a value stored under a wrong index shows up wherever it
        // landed.
        for (unsigned i = 1; i <= 3; ++i) {
            for (unsigned j = 0; j <= 3; ++j) {
                ASSERT_EQ(solver.GetParam(i, j, value), 1);
                EXPECT_EQ(value, c.result && i == c.i && j == c.j ? 7.5 : 0.0)
                    << "A[" << i << "][" << j << "]";
            }
            // GetParam refuses column n + 1, so GetX is the way to see whether a rejected j = 4
            // was written there after all.
            ASSERT_EQ(solver.GetX(i, value), 1);
            EXPECT_EQ(value, 0.0) << "x" << i;
        }
        EXPECT_TRUE(capture.Messages().empty());
    }
}

TEST(DenseSolver, ChecksIndexOfGetX) {
    const IndexCase cases[] = {
        {0, 0, 0, kIndexZero},
        {1, 0, 1, nullptr},
        {3, 0, 1, nullptr},
        {4, 0, 0, kIndexRange},
        {UINT_MAX, 0, 0, kIndexRange},
    };
    for (const IndexCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "i = " << c.i);
        Solver solver(3);
        MessageCapture capture;
        double x = kUntouched;
        EXPECT_EQ(solver.GetX(c.i, x), c.result);
        EXPECT_EQ(capture.Messages(), c.message ? Texts({c.message}) : std::vector<std::wstring>{});
        // Before any solve the solution column holds 0.0.
        EXPECT_EQ(x, c.result ? 0.0 : kUntouched);
    }
}

struct EmptyCase {
    const char* name;
    // Receives the solver and the test's output variable; operations that have no output ignore
    // the second argument.
    std::function<int(Solver&, double&)> operation;
    int result;
    std::vector<std::wstring> messages;
};

// An object for no unknowns holds no matrix; every operation must keep away from it.
TEST(DenseSolver, EmptySystem) {
    // With n = 0 even index 1 is out of range, while index 0 keeps its own message. CalcValue
    // reports just the general text, as there is no diagonal element to name.
    const EmptyCase cases[] = {
        {"SetParam(0, 0)", [](Solver& s, double&) { return s.SetParam(0, 0, 1.0); }, 0,
         Texts({kIndexZero})},
        {"SetParam(1, 0)", [](Solver& s, double&) { return s.SetParam(1, 0, 1.0); }, 0,
         Texts({kIndexRange})},
        {"GetParam(0, 1)", [](Solver& s, double& v) { return s.GetParam(0, 1, v); }, 0,
         Texts({kIndexZero})},
        {"GetParam(1, 0)", [](Solver& s, double& v) { return s.GetParam(1, 0, v); }, 0,
         Texts({kIndexRange})},
        {"GetX(0)", [](Solver& s, double& v) { return s.GetX(0, v); }, 0, Texts({kIndexZero})},
        {"GetX(1)", [](Solver& s, double& v) { return s.GetX(1, v); }, 0, Texts({kIndexRange})},
        {"CalcValue", [](Solver& s, double&) { return s.CalcValue(); }, 0, Texts({kBadData})},
        {"DebugOutInfo",
         [](Solver& s, double&) {
             // The -1 comes from the lambda and not from the solver; it fills the result column
             // for calls whose effect is checked through the messages alone.
             s.DebugOutInfo();
             return -1;
         },
         -1, Texts({L"EQS:DebugOutInfo"})},
        {"ReSetParam",
         [](Solver& s, double&) {
             s.ReSetParam();
             return -1;
         },
         -1,
         {}},
    };
    for (const EmptyCase& c : cases) {
        SCOPED_TRACE(c.name);
        Solver solver(0);
        // With a callback set, an unwanted progress call would appear among the events and fail
        // the comparison.
        solver.SetEquGroupCallFun(&DenseEventLog::OnProgress);
        DenseEventLog log;
        double value = kUntouched;
        EXPECT_EQ(c.operation(solver, value), c.result);
        std::vector<DenseEvent> expected;
        for (const std::wstring& text : c.messages) {
            expected.push_back(DenseEvent::Message(text));
        }
        EXPECT_EQ(log.Events(), expected);
        EXPECT_EQ(value, kUntouched);
    }
}

TEST(DenseSolver, DebugOutInfoWritesTheCoefficientsRowByRow) {
    Solver solver(2);
    solver.SetParam(1, 1, 2.0);
    solver.SetParam(1, 2, -0.5);
    // Seven decimals go in and six are expected in the listing: 1234.5678901 is written as
    // 1234.567890. A22 is never set and must still be listed, as 0.000000.
    solver.SetParam(2, 1, 1234.5678901);
    solver.SetParam(1, 0, 9.0); // constant terms are not written
    MessageCapture capture;
    solver.DebugOutInfo();
    EXPECT_EQ(capture.Messages(),
              Texts({L"EQS:DebugOutInfo", L"EQS:A11 = 2.000000", L"EQS:A12 = -0.500000",
                     L"EQS:A21 = 1234.567890", L"EQS:A22 = 0.000000"}));
}

TEST(DenseSolver, ReSetParamClearsEverythingButKeepsTheCallback) {
    Solver solver(2);
    solver.SetParam(1, 1, 2.0);
    solver.SetParam(1, 2, 1.0);
    solver.SetParam(1, 0, 5.0);
    solver.SetParam(2, 1, 1.0);
    solver.SetParam(2, 2, 3.0);
    solver.SetParam(2, 0, 10.0);
    solver.SetEquGroupCallFun(&DenseEventLog::OnProgress);
    // Solving first leaves nonzero values in the solution column too (x = 1, 3), so the reset has
    // something to clear there.
    ASSERT_EQ(solver.CalcValue(), 1);

    solver.ReSetParam();
    for (unsigned i = 1; i <= 2; ++i) {
        for (unsigned j = 0; j <= 2; ++j) {
            double value = kUntouched;
            ASSERT_EQ(solver.GetParam(i, j, value), 1);
            EXPECT_TRUE(SameValue(value, 0.0)) << "A[" << i << "][" << j << "]";
        }
        double x = kUntouched;
        ASSERT_EQ(solver.GetX(i, x), 1);
        EXPECT_TRUE(SameValue(x, 0.0)) << "x" << i;
    }

    // A unit diagonal is enough to pass the pre-check after the reset. The callback is not set
    // again, so the two progress calls prove that it was kept.
    solver.SetParam(1, 1, 1.0);
    solver.SetParam(2, 2, 1.0);
    DenseEventLog log;
    EXPECT_EQ(solver.CalcValue(), 1);
    EXPECT_EQ(log.Events(), (std::vector<DenseEvent>{Step(1, 2), Step(2, 2)}));
}

TEST(DenseSolver, SetEquGroupCallFunWithNullStopsTheReports) {
    Solver solver(1);
    solver.SetParam(1, 1, 4.0);
    solver.SetParam(1, 0, 2.0);
    solver.SetEquGroupCallFun(&DenseEventLog::OnProgress);
    // Setting a real callback first makes the null matter: the empty log then shows a callback
    // removed, not one that was never there.
    solver.SetEquGroupCallFun(nullptr);
    DenseEventLog log;
    EXPECT_EQ(solver.CalcValue(), 1);
    EXPECT_TRUE(log.Events().empty());
    // The solve itself must still run without reports: 2 / 4 = 0.5.
    double x = kUntouched;
    ASSERT_EQ(solver.GetX(1, x), 1);
    EXPECT_EQ(x, 0.5);
}

} // namespace
