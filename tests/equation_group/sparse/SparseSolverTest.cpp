/*
 * Drives the sparse equation solver through its public calls and checks return codes, reported
 * messages and stored values. Rows and unknowns are numbered from 1, and column 0 of a row holds
 * its constant term. Tests enter coefficients with SetParam, run CalcValue, then read solutions
 * with GetX. CalcValue reduces the rows in place, so the solve tests also read the rows back with
 * GetParam, after failures too. Output variables start at a marker value, which shows whether a
 * refused read wrote to them.
 */
#include "helpers/Bits.h"
#include "helpers/MessageCapture.h"
#include "helpers/NaNRule.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using Solver = CCalcEquGroupYueDangXiaoQuFa;

static_assert(!std::is_copy_constructible_v<Solver>, "the solver owns its rows alone");
static_assert(!std::is_copy_assignable_v<Solver>, "the solver owns its rows alone");
static_assert(std::has_virtual_destructor_v<Solver>, "callers may derive from the solver");

// Messages are compared as whole strings and in order, so a change to the solver's wording has to
// be made here too.
const std::wstring kRowIsZero = L"EQS:i的值不能小于等于零";
const std::wstring kOutOfRange = L"EQS:i,j的值不合理";
const std::wstring kDiagonalIsZero = L"EQS:Aii不能为零";
const std::wstring kBadData = L"EQS:数据有问题";

// The index is written twice with nothing between, so pivot 12 reads A1212. The value comes as
// text with six decimals, which is why a pivot of 1e-20 is expected as 0.000000.
std::wstring ZeroPivot(const std::wstring& index, const std::wstring& value) {
    return L"EQS:A" + index + index + L" : value:" + value +
           L"   不能为零\uFF0C方程组中有可能有等价方程,解方程失败!";
}

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();
// Marks an output variable that a call must not write, and in expected solutions an unknown with
// none stored. It must differ from every real expected value, or the two meanings would blur.
const double kUntouched = -42.0;

// One coefficient A[i][j], or the constant term of row i when j is 0. It serves both as input and
// as expected content.
struct Entry {
    unsigned int i;
    unsigned int j;
    double value;
};

// Returns void because ASSERT_EQ needs a plain return. Entries go in by list order, so a later one
// for the same place replaces an earlier one.
void Enter(Solver& solver, const std::vector<Entry>& entries) {
    for (const Entry& e : entries) {
        ASSERT_EQ(solver.SetParam(e.i, e.j, e.value), 1) << e.i << "," << e.j;
    }
}

// For values that come out of arithmetic, where NaNs fall under the shared NaN rule. Values that
// are only stored and read back are compared with SameBits instead.
bool SameValue(double a, double b) {
    return nanrule::SameResult(a, b);
}

// Every entry of rows 1..n in columns 0..n is exactly \p expected: present where listed, with
// the listed value, absent elsewhere.
void ExpectRows(Solver& solver, unsigned int n, const std::vector<Entry>& expected) {
    for (unsigned int i = 1; i <= n; ++i) {
        for (unsigned int j = 0; j <= n; ++j) {
            const Entry* want = nullptr;
            // The search runs to the end of the list, so the last entry for a place counts, as it
            // does when entries are set.
            for (const Entry& e : expected) {
                if (e.i == i && e.j == j) {
                    want = &e;
                }
            }
            // Set afresh for each read, so that a value left by the previous column cannot pass
            // for this one.
            double value = kUntouched;
            const int found = solver.GetParam(i, j, value);
            if (want == nullptr) {
                EXPECT_EQ(found, 0) << "A[" << i << "][" << j << "] = " << value;
                EXPECT_TRUE(SameBits(value, kUntouched));
            } else {
                EXPECT_EQ(found, 1) << "A[" << i << "][" << j << "] is absent";
                EXPECT_TRUE(SameValue(value, want->value))
                    << "A[" << i << "][" << j << "] = " << value << ", expected " << want->value;
            }
        }
    }
}

// Solutions of rows 1..n; a NaN entry in \p expected says "NaN", and kUntouched "none stored".
void ExpectSolutions(Solver& solver, const std::vector<double>& expected) {
    // The length of the list decides how many unknowns are checked. Unknowns count from 1 and the
    // vector from 0, hence the i - 1.
    for (unsigned int i = 1; i <= expected.size(); ++i) {
        double x = kUntouched;
        const int found = solver.GetX(i, x);
        if (SameBits(expected[i - 1], kUntouched)) {
            EXPECT_EQ(found, 0) << "x_" << i << " = " << x;
        } else {
            EXPECT_EQ(found, 1) << "x_" << i;
        }
        // Covers both outcomes: when none is stored, the expected value is the marker itself, so x
        // must still hold it.
        EXPECT_TRUE(SameValue(x, expected[i - 1]))
            << "x_" << i << " = " << x << ", expected " << expected[i - 1];
    }
}

enum class Op { Set, Get, GetX };

// For GetX the field j is unused. An empty message list means the call must stay silent, even
// where it returns 0, as for a solution asked for before any solve.
struct IndexCase {
    const char* name;
    unsigned int n;
    Op op;
    unsigned int i;
    unsigned int j;
    int expected;
    std::vector<std::wstring> messages;
};

TEST(SparseSolver, IndexChecks) {
    const IndexCase cases[] = {
        {"n 0: row 0", 0, Op::Set, 0, 0, 0, {kRowIsZero}},
        {"n 0: row 1", 0, Op::Set, 1, 0, 0, {kOutOfRange}},
        {"n 0: read row 1", 0, Op::Get, 1, 1, 0, {kOutOfRange}},
        {"n 0: solution 0", 0, Op::GetX, 0, 0, 0, {kRowIsZero}},
        {"n 0: solution 1", 0, Op::GetX, 1, 0, 0, {kOutOfRange}},
        {"row 0 is reported first, whatever j", 3, Op::Set, 0, 7, 0, {kRowIsZero}},
        {"constant term", 3, Op::Set, 1, 0, 1, {}},
        {"last coefficient", 3, Op::Set, 3, 3, 1, {}},
        {"column n + 1", 3, Op::Set, 1, 4, 0, {kOutOfRange}},
        {"row n + 1", 3, Op::Set, 4, 1, 0, {kOutOfRange}},
        {"largest row index", 3, Op::Set, UINT_MAX, 1, 0, {kOutOfRange}},
        {"largest column index", 3, Op::Set, 1, UINT_MAX, 0, {kOutOfRange}},
        {"read row 0", 3, Op::Get, 0, 0, 0, {kRowIsZero}},
        {"read column n + 1", 3, Op::Get, 2, 4, 0, {kOutOfRange}},
        {"read the solution column", 3, Op::Get, 1, 60000, 0, {kOutOfRange}},
        {"solution 0", 3, Op::GetX, 0, 0, 0, {kRowIsZero}},
        {"solution n + 1", 3, Op::GetX, 4, 0, 0, {kOutOfRange}},
        {"largest solution index", 3, Op::GetX, UINT_MAX, 0, 0, {kOutOfRange}},
        {"solution before any solve", 3, Op::GetX, 2, 0, 0, {}},
    };
    for (const IndexCase& c : cases) {
        SCOPED_TRACE(c.name);
        Solver solver(c.n);
        MessageCapture capture;
        double value = kUntouched;
        // Neither 0 nor 1, so a result that no branch assigned would fail the comparison below.
        int result = -1;
        switch (c.op) {
        case Op::Set:
            result = solver.SetParam(c.i, c.j, 2.5);
            break;
        case Op::Get:
            result = solver.GetParam(c.i, c.j, value);
            break;
        case Op::GetX:
            result = solver.GetX(c.i, value);
            break;
        }
        EXPECT_EQ(result, c.expected);
        EXPECT_EQ(capture.Messages(), c.messages);
        // Holds for the whole table: Set does not receive this variable, and each Get and GetX
        // case is one that returns 0.
        EXPECT_TRUE(SameBits(value, kUntouched));
        if (c.op == Op::Set && c.expected == 1) {
            EXPECT_EQ(solver.GetParam(c.i, c.j, value), 1);
            EXPECT_EQ(value, 2.5);
        }
    }
}

// Zeros of both signs count as present entries once set, and NaNs keep their sign and payload. A
// solver that dropped zeros on entry would fail here.
TEST(SparseSolver, EntriesKeepTheirBits) {
    std::uint64_t payload_bits = 0x7FF8000000012345u;
    double payload_nan;
    // Copying the bytes gives exactly this bit pattern, with no floating-point conversion that
    // could alter the payload.
    std::memcpy(&payload_nan, &payload_bits, sizeof payload_nan);
    const double values[] = {1.5,         0.0,   -0.0,
                             5e-324,      -kInf, std::numeric_limits<double>::max(),
                             payload_nan, -kNaN, std::numeric_limits<double>::signaling_NaN()};
    for (const double v : values) {
        SCOPED_TRACE(BitsOf(v));
        Solver solver(2);
        MessageCapture capture;
        double read = kUntouched;
        EXPECT_EQ(solver.GetParam(2, 1, read), 0);
        EXPECT_TRUE(SameBits(read, kUntouched));
        // The first write makes the second an overwrite. If setting 0.0 were ignored, the read
        // below would still give 7.0.
        ASSERT_EQ(solver.SetParam(2, 1, 7.0), 1);
        ASSERT_EQ(solver.SetParam(2, 1, v), 1);
        EXPECT_EQ(solver.GetParam(2, 1, read), 1);
        EXPECT_TRUE(SameBits(read, v));
        EXPECT_EQ(solver.GetParam(1, 2, read), 0) << "an entry is not mirrored";
        EXPECT_TRUE(capture.Messages().empty());
    }
}

// The rows describe the state after the call, whether it succeeded or not. A place that is not
// listed must be absent, not merely zero.
struct SolveCase {
    const char* name;
    unsigned int n;
    std::vector<Entry> entries;
    int expected;
    std::vector<std::wstring> messages;
    std::vector<Entry> rows;       // every entry of rows 1..n afterwards, columns 0..n
    std::vector<double> solutions; // kUntouched: none stored
};

TEST(SparseSolver, Solve) {
    // Pivot 1 gives row 2 the factor 1 / 2 = 0.5, leaving 3 - 0.5 = 2.5 and 10 - 2.5 = 7.5. Pivot
    // 2 gives row 1 the factor 1 / 2.5 = 0.4, leaving 5 - 3 = 2. The solutions are then 2 / 2 = 1
    // and 7.5 / 2.5 = 3.
    const std::vector<Entry> two_by_two = {{1, 1, 2}, {1, 2, 1}, {1, 0, 5},
                                           {2, 1, 1}, {2, 2, 3}, {2, 0, 10}};
    // This list and the two after it also serve as the expected rows: the diagonal check comes
    // before any elimination, so a refused system stays as entered.
    const std::vector<Entry> missing_diagonal = {{1, 1, 1}, {2, 1, 1}, {1, 0, 1}};
    const std::vector<Entry> zero_diagonal = {{1, 1, 1}, {2, 1, 1}, {2, 2, 0.0}};
    const std::vector<Entry> negative_zero_diagonal = {{1, 1, 1}, {2, 1, 1}, {2, 2, -0.0}};
    const std::vector<Entry> skipped_row = {{1, 1, 1},    {1, 3, 1}, {1, 0, 1},
                                            {2, 1, -0.0}, {2, 2, 1}, {2, 0, 7},
                                            {3, 1, 1},    {3, 3, 1}, {3, 0, 2}};
    // Ten independent rows, then rows 11 and 12 with equal coefficients but constants 1 and 3, so
    // the failure comes only at the last pivot.
    std::vector<Entry> twelve;
    for (unsigned int i = 1; i <= 10; ++i) {
        twelve.push_back({i, i, 1});
    }
    twelve.insert(twelve.end(),
                  {{11, 11, 1}, {11, 12, 1}, {11, 0, 1}, {12, 11, 1}, {12, 12, 1}, {12, 0, 3}});
    std::vector<Entry> twelve_after = twelve;
    // Drops row 12's three entries. Pivot 11 turns both coefficients into 1 - 1 = 0, which are
    // removed, and the constant into 3 - 1 = 2.
    twelve_after.resize(twelve_after.size() - 3);
    twelve_after.push_back({12, 0, 2});

    // The pre-check refuses only absent or zero diagonals; the pivot test also refuses tiny ones,
    // with -9.9e-17 failing and 1e-16 passing. A failure keeps the reductions made so far. In the
    // overflow case pivot 2 is -inf, so row 1 gets the factor 1 / -inf = -0.0, and -inf * -0.0
    // makes its later columns NaN. Its 1e-10 survives because updates start at the pivot's column.
    const SolveCase cases[] = {
        {"two equations",
         2,
         two_by_two,
         1,
         {},
         {{1, 0, 2}, {1, 1, 2}, {2, 0, 7.5}, {2, 2, 2.5}},
         {1, 3}},
        {"missing diagonal entry",
         2,
         missing_diagonal,
         0,
         {kDiagonalIsZero, kBadData},
         missing_diagonal,
         {kUntouched, kUntouched}},
        {"diagonal entry 0.0",
         2,
         zero_diagonal,
         0,
         {kDiagonalIsZero, kBadData},
         zero_diagonal,
         {kUntouched, kUntouched}},
        {"diagonal entry -0.0",
         2,
         negative_zero_diagonal,
         0,
         {kDiagonalIsZero, kBadData},
         negative_zero_diagonal,
         {kUntouched, kUntouched}},
        {"n 0", 0, {}, 0, {kBadData}, {}, {}},
        {"tiny pivot passes the pre-check only",
         1,
         {{1, 1, 1e-20}, {1, 0, 1}},
         0,
         {ZeroPivot(L"1", L"0.000000")},
         {{1, 1, 1e-20}, {1, 0, 1}},
         {kUntouched}},
        {"negative tiny pivot",
         1,
         {{1, 1, -9.9e-17}},
         0,
         {ZeroPivot(L"1", L"-0.000000")},
         {{1, 1, -9.9e-17}},
         {kUntouched}},
        {"a pivot of 1e-16 is not zero",
         1,
         {{1, 1, 1e-16}, {1, 0, 1}},
         1,
         {},
         {{1, 1, 1e-16}, {1, 0, 1}},
         {1e16}},
        {"equivalent equations",
         2,
         {{1, 1, 1}, {1, 2, 1}, {1, 0, 1}, {2, 1, 1}, {2, 2, 1}, {2, 0, 3}},
         0,
         {ZeroPivot(L"2", L"0.000000")},
         {{1, 1, 1}, {1, 2, 1}, {1, 0, 1}, {2, 0, 2}},
         {kUntouched, kUntouched}},
        {"two-digit pivot index",
         12,
         twelve,
         0,
         {ZeroPivot(L"12", L"0.000000")},
         twelve_after,
         std::vector<double>(12, kUntouched)},
        // Row 2 has only -0.0 in column 1 and nothing in column 3: pivots 1 and 3 leave it, its
        // constant term and its -0.0 alone.
        {"rows without an entry in the pivot column are skipped",
         3,
         skipped_row,
         0,
         {ZeroPivot(L"3", L"0.000000")},
         {{1, 1, 1}, {1, 3, 1}, {1, 0, 1}, {2, 1, -0.0}, {2, 2, 1}, {2, 0, 7}, {3, 0, 1}},
         {kUntouched, kUntouched, kUntouched}},
        // Column 3 of row 2 computes as -0.0 - 0.0 * 0.5 when pivot 1 updates the row, and a zero
        // is removed.
        {"a stored zero is removed when its row is updated",
         3,
         {{1, 1, 2},
          {1, 0, 2},
          {2, 1, 1},
          {2, 2, 1},
          {2, 3, -0.0},
          {2, 0, 3},
          {3, 3, 1},
          {3, 0, 1}},
         1,
         {},
         {{1, 1, 2}, {1, 0, 2}, {2, 2, 1}, {2, 0, 2}, {3, 3, 1}, {3, 0, 1}},
         {1, 2, 1}},
        {"an infinite pivot is no failure",
         1,
         {{1, 1, kInf}, {1, 0, 1}},
         1,
         {},
         {{1, 1, kInf}, {1, 0, 1}},
         {0.0}},
        // f = 1e300 / 1e-10 overflows; 0 * f and inf - inf then make NaNs, still no failure.
        {"an overflowing factor is no failure",
         2,
         {{1, 1, 1e-10}, {1, 2, 1}, {1, 0, 1}, {2, 1, 1e300}, {2, 2, 1}, {2, 0, 1}},
         1,
         {},
         {{1, 1, 1e-10}, {1, 2, kNaN}, {1, 0, kNaN}, {2, 1, -kInf}, {2, 2, -kInf}, {2, 0, -kInf}},
         {kNaN, kNaN}},
    };
    for (const SolveCase& c : cases) {
        SCOPED_TRACE(c.name);
        Solver solver(c.n);
        Enter(solver, c.entries);
        // Starts after the entries are in, so the list holds only what CalcValue reports.
        MessageCapture capture;
        EXPECT_EQ(solver.CalcValue(), c.expected);
        EXPECT_EQ(capture.Messages(), c.messages);
        ExpectRows(solver, c.n, c.rows);
        ExpectSolutions(solver, c.solutions);
    }
}

// One solver goes through success, two kinds of failure and a reset, to show which calls discard
// stored solutions.
TEST(SparseSolver, SolutionsOutliveAFailedSolveButNotAReset) {
    Solver solver(2);
    Enter(solver, {{1, 1, 2}, {1, 2, 1}, {1, 0, 5}, {2, 1, 1}, {2, 2, 3}, {2, 0, 10}});
    MessageCapture capture;
    ASSERT_EQ(solver.CalcValue(), 1);

    // A second solve works on the reduced rows and finds the same solutions.
    EXPECT_EQ(solver.CalcValue(), 1);
    // The first solve left 2 and 2.5 on the diagonal with constants 2 and 7.5, so the same
    // divisions are repeated.
    ExpectSolutions(solver, {1, 3});

    // A zero diagonal stops the solve in the pre-check.
    ASSERT_EQ(solver.SetParam(2, 2, 0.0), 1);
    EXPECT_EQ(solver.CalcValue(), 0);
    // Puts the reduced value back so that the pre-check passes, and the tiny value in row 1 then
    // fails at the pivot test instead.
    ASSERT_EQ(solver.SetParam(2, 2, 2.5), 1);
    ASSERT_EQ(solver.SetParam(1, 1, 1e-20), 1);
    EXPECT_EQ(solver.CalcValue(), 0);
    // The capture has been open since before the first solve, so this also shows that both
    // successful solves reported nothing.
    EXPECT_EQ(capture.Messages(),
              (std::vector<std::wstring>{kDiagonalIsZero, kBadData, ZeroPivot(L"1", L"0.000000")}));
    ExpectSolutions(solver, {1, 3});

    solver.ReSetParam();
    ExpectRows(solver, 2, {});
    ExpectSolutions(solver, {kUntouched, kUntouched});

    // The same solver takes a new system after the reset, with no size given again: 2 / 4 = 0.5
    // and -1 / 1 = -1.
    Enter(solver, {{1, 1, 4}, {1, 0, 2}, {2, 2, 1}, {2, 0, -1}});
    EXPECT_EQ(solver.CalcValue(), 1);
    ExpectSolutions(solver, {0.5, -1});
}

// Output goes row by row, and an absent entry is written as zero, like A12 here. The stored 1e-7
// also reads 0.000000, because six decimals cannot show it.
TEST(SparseSolver, DebugOutInfoWritesTheCoefficientBlock) {
    struct DumpCase {
        const char* name;
        unsigned int n;
        std::vector<Entry> entries;
        std::vector<std::wstring> messages;
    };
    const DumpCase cases[] = {
        {"n 0", 0, {}, {}},
        {"two by two, constant terms left out",
         2,
         {{1, 1, 2}, {1, 0, 9}, {2, 1, 1e-7}, {2, 2, -0.5}, {2, 0, 9}},
         {L"EQS:A11 = 2.000000", L"EQS:A12 = 0.000000", L"EQS:A21 = 0.000000",
          L"EQS:A22 = -0.500000"}},
    };
    for (const DumpCase& c : cases) {
        SCOPED_TRACE(c.name);
        Solver solver(c.n);
        Enter(solver, c.entries);
        MessageCapture capture;
        solver.DebugOutInfo();
        EXPECT_EQ(capture.Messages(), c.messages);
    }
}

TEST(SparseSolver, SizeLimit) {
    for (const unsigned int n : {60000u, 60001u, UINT_MAX}) {
        SCOPED_TRACE(n);
        // The braces matter: Solver(n) as a statement would declare a variable named n instead of
        // building a solver of that size.
        EXPECT_THROW(Solver{n}, std::length_error);
    }

    // The largest system: coefficient column 59999 and the solution stay apart.
    const unsigned int n = 59999;
    Solver solver(n);
    MessageCapture capture;
    for (unsigned int i = 1; i <= n; ++i) {
        ASSERT_EQ(solver.SetParam(i, i, 2.0), 1);
        ASSERT_EQ(solver.SetParam(i, 0, i), 1);
    }
    double x = kUntouched;
    // Coefficient n is already set here, so a solution sharing its column would be found before
    // any solve.
    EXPECT_EQ(solver.GetX(n, x), 0);
    ASSERT_EQ(solver.CalcValue(), 1);
    EXPECT_EQ(solver.GetX(n, x), 1);
    // Row n reads 2 x = 59999, and the half is exact in a double, so plain equality is enough.
    EXPECT_EQ(x, 29999.5);
    double a = kUntouched;
    // Storing the solutions must not have overwritten the last coefficient column.
    EXPECT_EQ(solver.GetParam(n, n, a), 1);
    EXPECT_EQ(a, 2.0);
    EXPECT_TRUE(capture.Messages().empty());
}

} // namespace
