// CCalcEquGroupLieZhuYuanFa as a caller sees it: systems that elimination without exchanges
// cannot solve, the solution bit for bit against the literal LU and substitution, solving again,
// the row order, the condition estimate, the growth, a zero pivot, bad indexes and threads.
#include "PivotingLuReference.h"

#include "helpers/MessageCapture.h"
#include "helpers/NaNRule.h"
#include "helpers/SolverClasses.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using Solver = CCalcEquGroupLieZhuYuanFa;

// A dense system a x = b with a stored row after row, so the coefficient in row i, column j
// (0-based) is a[i * n + j]. The tests fill it by aggregate initialisation as {n, a, b}, so the
// order of the fields matters.
struct System {
    std::size_t n;
    std::vector<double> a; // n x n
    std::vector<double> b;
};

// Draws a system with entries in [-1, 1) from a seeded generator, so a repeated run gets the same
// numbers. The matrix is filled before the constant terms from one stream; changing that order
// changes every system built here, and with it the values the error bounds below were chosen for.
System RandomSystem(std::size_t n, unsigned seed) {
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    System s{n, std::vector<double>(n * n), std::vector<double>(n)};
    for (double& x : s.a) {
        x = uniform(random);
    }
    for (double& x : s.b) {
        x = uniform(random);
    }
    return s;
}

// Moves the 0-based system into the solver's 1-based indexing, where column 0 holds the constant
// term and columns 1 to n the coefficients: a[0] goes to (1, 1), b[0] to (1, 0). A failed ASSERT
// leaves this helper but not the test that called it.
void Enter(Solver& solver, const System& s) {
    for (std::size_t i = 0; i < s.n; ++i) {
        const unsigned row = static_cast<unsigned>(i + 1);
        ASSERT_EQ(solver.SetParam(row, 0, s.b[i]), 1);
        for (std::size_t j = 0; j < s.n; ++j) {
            ASSERT_EQ(solver.SetParam(row, static_cast<unsigned>(j + 1), s.a[i * s.n + j]), 1);
        }
    }
}

// Uses EXPECT, not ASSERT, because gtest's fatal assertions need a function returning void. After
// a refused GetX the failure is recorded and the loop goes on.
std::vector<double> Solution(Solver& solver, std::size_t n) {
    std::vector<double> x(n);
    for (std::size_t i = 0; i < n; ++i) {
        EXPECT_EQ(solver.GetX(static_cast<unsigned>(i + 1), x[i]), 1);
    }
    return x;
}

// Gives the normwise backward error |b - a x| / (|a| |x| + |b|) in the infinity norm, where |a| is
// the largest row sum of magnitudes. Being relative, it can be held against one small bound
// whatever the scale of the system. At least one of a x or b has to be nonzero in size, or the
// quotient is 0 / 0.
double BackwardError(const System& s, const std::vector<double>& x) {
    double residual = 0.0, norm_a = 0.0, norm_x = 0.0, norm_b = 0.0;
    for (std::size_t i = 0; i < s.n; ++i) {
        long double r = s.b[i];
        double row = 0.0;
        for (std::size_t j = 0; j < s.n; ++j) {
            // The cast comes before the multiplication so that the product is formed in long
            // double. Near a good solution the terms cancel almost wholly, and products already
            // rounded to double would swamp the residual being measured.
            r -= static_cast<long double>(s.a[i * s.n + j]) * x[j];
            row += std::fabs(s.a[i * s.n + j]);
        }
        residual = std::fmax(residual, std::fabs(static_cast<double>(r)));
        norm_a = std::fmax(norm_a, row);
        norm_x = std::fmax(norm_x, std::fabs(x[i]));
        norm_b = std::fmax(norm_b, std::fabs(s.b[i]));
    }
    return residual / (norm_a * norm_x + norm_b);
}

// Systems that elimination without row exchanges cannot solve, or solves badly.
TEST(PivotingSolver, SolvesWhatNeedsExchanges) {
    // An empty expected vector means that the solution is judged by its backward error alone.
    struct Case {
        const char* name;
        System system;
        std::vector<double> expected;
    };
    // The tiny entry shows the damage: without an exchange l = 1e20, both 1 - 1e20 and 2 - 1e20
    // round to -1e20, so x2 = 1 and x1 = (1 - 1) / 1e-20 = 0. With the rows exchanged l = 1e-20,
    // the second row becomes 1 * x2 = 1, and x1 = 2 - 1 = 1.
    const Case cases[] = {
        {"skew-symmetric, zero diagonal",
         {4, {0, 1, 2, 3, -1, 0, 4, 5, -2, -4, 0, 6, -3, -5, -6, 0}, {1, 2, 3, 4}},
         {}},
        {"tiny leading entry", {2, {1e-20, 1, 1, 1}, {1, 2}}, {1.0, 1.0}},
        {"zero leading entry", {2, {0, 1, 1, 0}, {3, 5}}, {5.0, 3.0}},
        {"a permutation", {3, {0, 0, 2, 4, 0, 0, 0, 8, 0}, {2, 4, 8}}, {1.0, 1.0, 1.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Solver solver(static_cast<unsigned>(c.system.n));
        Enter(solver, c.system);
        MessageCapture messages;
        ASSERT_EQ(solver.CalcValue(), 1);
        EXPECT_TRUE(messages.Messages().empty());
        const std::vector<double> x = Solution(solver, c.system.n);
        if (!c.expected.empty()) {
            // Exact equality is meant: with the exchanges made, the rounded arithmetic lands on
            // these values themselves.
            EXPECT_EQ(x, c.expected);
        }
        EXPECT_LT(BackwardError(c.system, x), 1e-15);
    }
}

TEST(PivotingSolver, SolutionIsTheLiteralOneBitForBit) {
    // Sizes on both sides of where the small-system path gives way to the others.
    for (const std::size_t n : {1u, 2u, 7u, 8u, 32u, 47u, 48u, 64u, 96u, 97u, 129u, 300u, 650u}) {
        SCOPED_TRACE(testing::Message() << "n = " << n);
        const System s = RandomSystem(n, 11 + static_cast<unsigned>(n));
        Solver solver(static_cast<unsigned>(n));
        Enter(solver, s);
        ASSERT_EQ(solver.CalcValue(), 1);
        const LiteralLu lu = FactorLiterally(s.a, n);
        EXPECT_TRUE(nanrule::SameResults(Solution(solver, n), SolveLiterally(lu, n, s.b)));
        // The entered system stays as it was.
        double value = 0.0;
        ASSERT_EQ(solver.GetParam(1, 1, value), 1);
        EXPECT_EQ(value, s.a[0]);
        for (std::size_t i = 0; i < n; ++i) {
            unsigned equation = 0;
            ASSERT_EQ(solver.GetRowOrder(static_cast<unsigned>(i + 1), equation), 1);
            // Rebuilds the row order from the reference's pivots by exchanging the numbers 0 to n
            // - 1 as the rows were. With pivots {2, 2, 2}, 0 1 2 becomes 2 1 0 and then 2 0 1, so
            // positions 1 to 3 hold equations 3, 1 and 2.
            std::vector<double> order(n);
            for (std::size_t r = 0; r < n; ++r) {
                order[r] = static_cast<double>(r);
            }
            // The exchanges have to run in step order, since each one acts on the arrangement the
            // earlier ones left.
            for (std::size_t k = 0; k < n; ++k) {
                std::swap(order[k], order[lu.pivots[k]]);
            }
            ASSERT_EQ(equation, static_cast<unsigned>(order[i]) + 1);
        }
    }
}

TEST(PivotingSolver, SolvesAgainForNewConstantTermsWithoutFactorising) {
    const std::size_t n = 200;
    System s = RandomSystem(n, 5);
    Solver solver(static_cast<unsigned>(n));
    Enter(solver, s);
    ASSERT_EQ(solver.CalcValue(), 1);
    std::vector<int> steps;
    // The callback captures nothing, so it reaches the local vector through a static pointer. The
    // pointer is assigned in a separate statement because a static's initialiser runs only once.
    static std::vector<int>* log = nullptr;
    log = &steps;
    // Installed after the first CalcValue, so that the steps of that factorisation stay out of the
    // log.
    solver.SetEquGroupCallFun([](int step, int) { log->push_back(step); });
    for (std::size_t i = 0; i < n; ++i) {
        // The new term is stored in s as well, because the fresh solver below is filled from s and
        // must get the same system.
        s.b[i] = std::cos(static_cast<double>(i));
        ASSERT_EQ(solver.SetParam(static_cast<unsigned>(i + 1), 0, s.b[i]), 1);
    }
    ASSERT_EQ(solver.ReCalcValue(), 1);
    EXPECT_TRUE(steps.empty()) << "no factorisation, so no steps";
    // A full factorisation of the same system is the yardstick: solving with kept factors must not
    // differ from it by a single bit.
    Solver fresh(static_cast<unsigned>(n));
    Enter(fresh, s);
    ASSERT_EQ(fresh.CalcValue(), 1);
    EXPECT_TRUE(nanrule::SameResults(Solution(solver, n), Solution(fresh, n)));

    // A changed coefficient discards the factors; a copy keeps its own.
    Solver copy(solver);
    MessageCapture messages;
    ASSERT_EQ(solver.SetParam(2, 3, 0.5), 1);
    EXPECT_EQ(solver.ReCalcValue(), 0);
    double rcond = 0.0;
    EXPECT_EQ(solver.GetRCond(rcond), 0);
    // The two messages come from the refused ReCalcValue and GetRCond; the SetParam before them
    // adds none. The count is taken before the refusal at the end of the test can add another.
    ASSERT_EQ(messages.Messages().size(), 2u);
    EXPECT_EQ(messages.Messages()[0], L"EQS:no factorisation: call CalcValue first");
    EXPECT_EQ(copy.ReCalcValue(), 1);
    EXPECT_TRUE(nanrule::SameResults(Solution(copy, n), Solution(fresh, n)));
    solver.ReSetParam();
    EXPECT_EQ(solver.ReCalcValue(), 0);
}

// The bulk calls give the state of the single ones, and discard the factors as they do.
TEST(PivotingSolver, BulkCallsMatchTheSingleOnes) {
    const std::size_t n = 70;
    const System s = RandomSystem(n, 23);
    Solver single(static_cast<unsigned>(n));
    Enter(single, s);
    ASSERT_EQ(single.CalcValue(), 1);
    // A leading dimension beyond n: the padding must not be read as coefficients.
    const std::size_t lda = n + 3;
    // Each row takes 73 places, of which the last 3 keep their NaN. A row stepped by n instead of
    // lda, or a read past column 70, would bring a NaN into the arithmetic and show up in the
    // solution.
    std::vector<double> padded(n * lda, std::nan(""));
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j) {
            padded[i * lda + j] = s.a[i * n + j];
        }
    }
    Solver bulk(static_cast<unsigned>(n));
    MessageCapture messages;
    // The failed run first puts the solver into its singular state, so SetSystem is tested as a
    // way out of that state too.
    ASSERT_EQ(bulk.CalcValue(), 0); // all zero: singular
    ASSERT_EQ(bulk.SetSystem(padded.data(), lda, s.b.data()), 1);
    EXPECT_EQ(bulk.ReCalcValue(), 0) << "a new system has no factors yet";
    ASSERT_EQ(bulk.CalcValue(), 1);
    std::vector<double> x(n);
    ASSERT_EQ(bulk.GetSolution(x.data()), 1);
    EXPECT_TRUE(nanrule::SameResults(x, Solution(single, n)));
    // A leading dimension below n would make the rows overlap, so the call must be refused.
    EXPECT_EQ(bulk.SetSystem(padded.data(), n - 1, s.b.data()), 0);
    EXPECT_EQ(bulk.GetSolution(nullptr), 0);
}

TEST(PivotingSolver, ReportsEachStepInOrder) {
    for (const std::size_t n : {5u, 130u, 700u}) {
        const System s = RandomSystem(n, 3);
        Solver solver(static_cast<unsigned>(n));
        Enter(solver, s);
        // The vector is static so that a lambda without captures can reach it; it therefore
        // survives from one size to the next and is cleared before each run.
        static std::vector<std::pair<int, int>> calls;
        calls.clear();
        solver.SetEquGroupCallFun([](int step, int count) { calls.emplace_back(step, count); });
        ASSERT_EQ(solver.CalcValue(), 1);
        ASSERT_EQ(calls.size(), n);
        for (std::size_t k = 0; k < n; ++k) {
            EXPECT_EQ(calls[k], std::make_pair(static_cast<int>(k + 1), static_cast<int>(n)));
        }
    }
}

TEST(PivotingSolver, ZeroPivotFailsNamingTheColumn) {
    // Column 2 is twice column 1: after step 1, column 2 is zero from row 2 down.
    const System s = {3, {1, 2, 3, 2, 4, 5, -1, -2, 7}, {1, 1, 1}};
    // Step 1 takes row 2 as pivot row, with 2 the largest magnitude in the column. The multipliers
    // are 0.5 and -0.5, and column 2 becomes 2 - 0.5 * 4 = 0 and -2 + 0.5 * 4 = 0. These
    // operations are exact, so the pivot is a true zero and not a small remainder.
    Solver solver(3);
    Enter(solver, s);
    MessageCapture messages;
    static std::vector<int> steps;
    steps.clear();
    solver.SetEquGroupCallFun([](int step, int) { steps.push_back(step); });
    EXPECT_EQ(solver.CalcValue(), 0);
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0], L"EQS:column 2 has no nonzero pivot: the matrix is singular");
    // A step is reported once it is completed, so the one that meets the zero pivot does not
    // appear.
    EXPECT_EQ(steps, std::vector<int>{1});
    EXPECT_EQ(Solution(solver, 3), std::vector<double>(3, 0.0));
    // Starts at -1 to prove that the call writes the 0. A singular matrix has a valid condition
    // answer, so GetRCond succeeds, while the calls below that need complete factors are refused.
    double rcond = -1.0;
    EXPECT_EQ(solver.GetRCond(rcond), 1);
    EXPECT_EQ(rcond, 0.0);
    double growth = 0.0;
    unsigned equation = 0;
    EXPECT_EQ(solver.ReCalcValue(), 0);
    EXPECT_EQ(solver.GetPivotGrowth(growth), 0);
    EXPECT_EQ(solver.GetRowOrder(1, equation), 0);
    // Mended, it solves again.
    ASSERT_EQ(solver.SetParam(3, 2, 1.0), 1);
    // With 1 in row 3, column 2, step 1 leaves 1 + 0.5 * 4 = 3 there, which serves as the second
    // pivot; the last pivot is then 3 - 0.5 * 5 = 0.5.
    EXPECT_EQ(solver.CalcValue(), 1);
}

// A zero column on every path the solver takes by size: the same failure and the same state.
TEST(PivotingSolver, ZeroColumnFailsAlikeAtEverySize) {
    struct Case {
        std::size_t n;
        std::size_t column; // 0-based
    };
    // The columns include the first, where no step completes, and the last, where all but one do.
    const Case cases[] = {{4, 2}, {8, 0}, {47, 30}, {96, 95}, {97, 60}, {150, 70}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "n = " << c.n << ", column " << c.column + 1);
        System s = RandomSystem(c.n, 17 + static_cast<unsigned>(c.n));
        for (std::size_t i = 0; i < c.n; ++i) {
            // Zeros of both signs are mixed because -0.0 must count as a zero pivot as well.
            // Elimination keeps the column at zero: with finite multipliers, each update subtracts
            // a zero from a zero.
            s.a[i * c.n + c.column] = i % 2 == 0 ? 0.0 : -0.0;
        }
        Solver solver(static_cast<unsigned>(c.n));
        Enter(solver, s);
        MessageCapture messages;
        static std::vector<int> steps;
        steps.clear();
        solver.SetEquGroupCallFun([](int step, int) { steps.push_back(step); });
        EXPECT_EQ(solver.CalcValue(), 0);
        ASSERT_EQ(messages.Messages().size(), 1u);
        EXPECT_EQ(messages.Messages()[0], L"EQS:column " + std::to_wstring(c.column + 1) +
                                              L" has no nonzero pivot: the matrix is singular");
        // The 0-based column equals the number of steps completed before it: for {4, 2}, steps 1
        // and 2 are reported and the message names column 3.
        EXPECT_EQ(steps.size(), c.column);
        EXPECT_EQ(Solution(solver, c.n), std::vector<double>(c.n, 0.0));
        double rcond = -1.0;
        EXPECT_EQ(solver.GetRCond(rcond), 1);
        EXPECT_EQ(rcond, 0.0);
        EXPECT_EQ(solver.ReCalcValue(), 0);
    }
}

TEST(PivotingSolver, EstimatesTheConditionAndTheGrowth) {
    // Hilbert 12 x 12: condition number about 1.7e16 in the 1-norm.
    const std::size_t n = 12;
    System hilbert{n, std::vector<double>(n * n), std::vector<double>(n, 1.0)};
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j) {
            hilbert.a[i * n + j] = 1.0 / static_cast<double>(i + j + 1);
        }
    }
    Solver solver(n);
    Enter(solver, hilbert);
    ASSERT_EQ(solver.CalcValue(), 1);
    double rcond = 0.0;
    ASSERT_EQ(solver.GetRCond(rcond), 1);
    // The reciprocal of 1.7e16 is about 6e-17. The bounds leave room on both sides because rcond
    // is an estimate from rounded factors. CalcValue still succeeds above: a nearly singular
    // matrix is no failure, and the caller has to look at rcond.
    EXPECT_LT(rcond, 2.2e-16);
    EXPECT_GT(rcond, 1e-19);

    // The identity: rcond exactly 1, growth 1. Wilkinson's matrix (1 on the diagonal and in the
    // last column, -1 below the diagonal) doubles the last column at every step: growth 2^(n-1).
    const std::size_t m = 10;
    System identity{m, std::vector<double>(m * m, 0.0), std::vector<double>(m, 1.0)};
    // Copied while the matrix is still all zero, to take over the size and the constant terms; the
    // loop below then sets every coefficient.
    System wilkinson = identity;
    for (std::size_t i = 0; i < m; ++i) {
        identity.a[i * m + i] = 1.0;
        for (std::size_t j = 0; j < m; ++j) {
            // The first condition wins, so the last column is 1 in every row, the diagonal
            // included; what remains is -1 below the diagonal and 0 above it.
            wilkinson.a[i * m + j] = j == i || j == m - 1 ? 1.0 : j < i ? -1.0 : 0.0;
        }
    }
    double growth = 0.0;
    Solver first(m);
    Enter(first, identity);
    ASSERT_EQ(first.CalcValue(), 1);
    ASSERT_EQ(first.GetRCond(rcond), 1);
    EXPECT_EQ(rcond, 1.0);
    ASSERT_EQ(first.GetPivotGrowth(growth), 1);
    EXPECT_EQ(growth, 1.0);
    Solver second(m);
    Enter(second, wilkinson);
    ASSERT_EQ(second.CalcValue(), 1);
    ASSERT_EQ(second.GetPivotGrowth(growth), 1);
    // Every pivot candidate has magnitude 1, and a tie keeps the upper row, so no rows move. Each
    // multiplier is -1, which adds the pivot row's last entry to those below: 1, 2, 4, up to 2^9 =
    // 512 in row 10, against a largest entry of 1. Powers of two are exact, hence the equality.
    EXPECT_EQ(growth, 512.0);
}

TEST(PivotingSolver, RejectsBadIndexesAndAnEmptySystem) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing.
        int (*call)(Solver&);
        const wchar_t* message;
    };
    const Case cases[] = {
        {"SetParam i = 0", [](Solver& s) { return s.SetParam(0, 1, 1.0); },
         L"EQS:i的值不能小于等于零"},
        {"SetParam j > n", [](Solver& s) { return s.SetParam(1, 4, 1.0); }, L"EQS:i,j的值不合理"},
        {"GetParam j = n + 1",
         [](Solver& s) {
             double v = 0;
             return s.GetParam(1, 4, v);
         },
         L"EQS:i,j的值不合理"},
        {"GetX i > n",
         [](Solver& s) {
             double v = 0;
             return s.GetX(4, v);
         },
         L"EQS:i,j的值不合理"},
        {"GetRowOrder i = 0",
         [](Solver& s) {
             unsigned e = 0;
             return s.GetRowOrder(0, e);
         },
         L"EQS:i的值不能小于等于零"},
        {"ReCalcValue first", [](Solver& s) { return s.ReCalcValue(); },
         L"EQS:no factorisation: call CalcValue first"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new 3 x 3 solver for each case keeps the cases apart: index 4 is the first one out of
        // range, and ReCalcValue finds no factors left by an earlier case.
        Solver solver(3);
        MessageCapture messages;
        EXPECT_EQ(c.call(solver), 0);
        ASSERT_EQ(messages.Messages().size(), 1u);
        EXPECT_EQ(messages.Messages()[0], c.message);
    }
    // A system of size 0 can be constructed; it is CalcValue that refuses it, with one message.
    Solver empty(0);
    MessageCapture messages;
    EXPECT_EQ(empty.CalcValue(), 0);
    EXPECT_EQ(messages.Messages(), std::vector<std::wstring>{L"EQS:数据有问题"});
}

// NaN and infinities are no failure: they run through the arithmetic.
TEST(PivotingSolver, NaNAndInfinitiesRunThrough) {
    // By the reference's rules 1 > NaN is false, so row 1 stays the pivot row, and NaN == 0 is
    // false, so the step does not stop. The multiplier 1 / NaN then makes the second row NaN, and
    // back substitution carries it into both unknowns.
    const System s = {2, {std::nan(""), 1, 1, 1}, {1, 2}};
    Solver solver(2);
    Enter(solver, s);
    MessageCapture messages;
    EXPECT_EQ(solver.CalcValue(), 1);
    EXPECT_TRUE(messages.Messages().empty());
    for (const double x : Solution(solver, 2)) {
        EXPECT_TRUE(std::isnan(x));
    }
    double rcond = 0.0;
    ASSERT_EQ(solver.GetRCond(rcond), 1);
    EXPECT_TRUE(std::isnan(rcond));
}

TEST(PivotingSolver, SameBitsOnAnyNumberOfThreads) {
    // Where the solver splits its work; the solves on threads go in blocks of 256 columns: one
    // size on a block edge, one with rows left over from groups of four.
    struct Case {
        std::size_t n;
        double backward_error; // on one thread, for the matrix of that size
    };
    // 1536 is 6 * 256, a block edge; 1539 leaves 3 rows after groups of four; 1600 ends 64 columns
    // into a block.
    for (const Case c : {Case{1600, 1e-15}, Case{1536, 1e-14}, Case{1539, 1e-14}}) {
        const std::size_t n = c.n;
        // The seed is the same for each thread count, so the runs solve one matrix. The error
        // bounds belong to these matrices: a new seed needs them checked again.
        const System s = RandomSystem(n, 17);
        std::vector<double> first;
        // One thread has to come first, since its solution becomes the reference for the other
        // counts.
        for (const int threads : {1, 2, 3, 8}) {
            SCOPED_TRACE(testing::Message() << "n = " << n << ", " << threads << " threads");
            SetSolverThreadCount(threads);
            Solver solver(static_cast<unsigned>(n));
            Enter(solver, s);
            ASSERT_EQ(solver.CalcValue(), 1);
            const std::vector<double> x = Solution(solver, n);
            if (first.empty()) {
                first = x;
                // Checked once per size: later runs must repeat these bits and so have the same
                // error.
                EXPECT_LT(BackwardError(s, x), c.backward_error);
            }
            EXPECT_TRUE(nanrule::SameResults(x, first));
        }
    }
    // The count is set outside the solver objects, so without this call the 8 of the last pass
    // would remain in force for tests that run afterwards.
    SetSolverThreadCount(0);
}

} // namespace
