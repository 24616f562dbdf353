/*
 * Checks a root finder that shrinks a bracketing interval, CalcEquationQuJianChaZhiFa wrapped in
 * ScriptedEquation, for its answers, its cost in evaluations, its messages and the state it leaves
 * behind. The classic problems supply f and an interval; a solve must end within tolerance, match
 * the recorded count and stay inside a budget derived from BisectionEvaluations. A table of edge
 * cases then fixes exact roots, counts and messages. The last tests cover a solve that runs out of
 * evaluations, the grid search for an interval, the error flag, and one object solved repeatedly
 * with new parameters. Where messages matter, a MessageCapture is created before the solve.
 */
#include "ClassicRootProblems.h"
#include "ScriptedEquation.h"
#include "helpers/MessageCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace {

// Expected when the ends show no sign change, when an end is infinite or NaN, and when the grid
// search finds nothing. The tests compare whole texts, so these strings must match the solver's
// character for character.
const wchar_t kNoBracket[] = L"方程没有找到有根区间";
// Expected when f returns NaN or when the error flag is up after an evaluation inside a given
// interval.
const wchar_t kFunctionFailed[] = L"在求解时,数学函数发生异常";
// Expected when the evaluation limit is used up before the interval is narrow enough.
const wchar_t kLimitReached[] = L"完成指定的递归次数扔不能求解";

// Output arguments start at this value where a test checks that a failed call leaves them
// unwritten, so it must not be a root of such a test.
const double kUntouched = -99.0;
const double kInf = std::numeric_limits<double>::infinity();
// NaN has no sign, so f returning it fails the solve, while an infinite f still has a sign and can
// bound a bracket. As an interval end both are refused before f is evaluated.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

using Scripted = ScriptedEquation<CalcEquationQuJianChaZhiFa>;

// Bisection to the width at which the solver stops: the pace it must keep. A midpoint where f is
// exactly 0 does not end it: such a point is luck (x e^(-1/x^2) is 0 on a stretch around its
// root), and the solver's promise is about the width, so the count goes on there as if f were
// positive.
int BisectionEvaluations(const std::function<double(double)>& f, double a, double b, double x_eps) {
    // The ends must come as a < b. Reversed ends make b - a negative, which passes the width test
    // at once and yields a count of 2.
    double fa = f(a);
    double fb = f(b);
    int evaluations = 2;
    if (fa == 0 || fb == 0) {
        return evaluations;
    }
    for (;;) {
        // The tolerance scales with the end where |f| is smaller, the same end the tests expect
        // the solver to return as its best estimate.
        const double u = std::fabs(fa) <= std::fabs(fb) ? a : b;
        // Halving before adding keeps the sum finite for two ends of the same sign near the
        // largest double.
        const double mid = a * 0.5 + b * 0.5;
        // The second condition ends the loop when no double lies strictly between the ends. It is
        // the one that stops a negative x_eps, or a root at 0 where the relative term vanishes. If
        // b - a overflows to infinity, the width test is false and halving goes on.
        if (b - a <= x_eps + 4 * DBL_EPSILON * std::fabs(u) || !(mid > a && mid < b)) {
            return evaluations;
        }
        const double fm = f(mid);
        ++evaluations;
        // Keeps opposite signs at the two ends. A zero counts as not negative: with fa = -1 and fm
        // = 0 the midpoint replaces b, with fa = 1 it replaces a.
        if ((fm < 0) == (fa < 0)) {
            a = mid;
            fa = fm;
        } else {
            b = mid;
            fb = fm;
        }
    }
}

// The evaluations each classic problem takes to full precision (x_eps 0, f_eps 0): a change of
// the method's arithmetic or of its choices shows here first. They are glibc's: other C runtimes
// round exp, pow and sin differently in the last bit, which can change f and so the path (aps10
// n=5 takes one evaluation less with MinGW's).
#if defined(__GLIBC__)
constexpr int kOtherRuntimeSlack = 0;
#else
// Used as the distance allowed by EXPECT_NEAR, so a count may differ by two here, while a slack of
// 0 demands the exact number.
constexpr int kOtherRuntimeSlack = 2;
#endif

// Keyed by RootProblem::name, so a change to how ClassicRootProblems builds its names must be made
// here too. The map is built once, on the first call.
const std::map<std::string, int>& RecordedEvaluations() {
    // clang-format off
    static const std::map<std::string, int> recorded = {
        {"aps01", 9}, {"aps02 n=1", 16}, {"aps02 n=2", 10}, {"aps02 n=3", 15}, {"aps02 n=4", 13},
        {"aps02 n=5", 13}, {"aps02 n=6", 13}, {"aps02 n=7", 12}, {"aps02 n=8", 12},
        {"aps02 n=9", 12}, {"aps02 n=10", 12}, {"aps02 n=11", 12}, {"aps02 n=12", 11},
        {"aps02 n=13", 11}, {"aps02 n=14", 11}, {"aps02 n=15", 11}, {"aps02 n=16", 11},
        {"aps02 n=17", 11}, {"aps02 n=18", 11}, {"aps02 n=19", 11}, {"aps03 a=-40 b=-1", 18},
        {"aps03 a=-100 b=-2", 21}, {"aps03 a=-200 b=-3", 22}, {"aps04 a=0.2 n=4", 15},
        {"aps04 a=0.2 n=6", 17}, {"aps04 a=0.2 n=8", 18}, {"aps04 a=0.2 n=10", 17},
        {"aps04 a=0.2 n=12", 18}, {"aps04 a=1 n=4", 15}, {"aps04 a=1 n=6", 15},
        {"aps04 a=1 n=8", 15}, {"aps04 a=1 n=10", 16}, {"aps04 a=1 n=12", 17},
        {"aps04 a=1 [-0.95, 4.05] n=8", 15}, {"aps04 a=1 [-0.95, 4.05] n=10", 16},
        {"aps04 a=1 [-0.95, 4.05] n=12", 16}, {"aps04 a=1 [-0.95, 4.05] n=14", 17}, {"aps05", 10},
        {"aps06 n=1", 8}, {"aps06 n=2", 10}, {"aps06 n=3", 11}, {"aps06 n=4", 12},
        {"aps06 n=5", 10}, {"aps06 n=20", 12}, {"aps06 n=40", 13}, {"aps06 n=60", 14},
        {"aps06 n=80", 15}, {"aps06 n=100", 15}, {"aps07 n=5", 10}, {"aps07 n=10", 9},
        {"aps07 n=20", 9}, {"aps08 n=2", 3}, {"aps08 n=5", 10}, {"aps08 n=10", 11},
        {"aps08 n=15", 13}, {"aps08 n=20", 13}, {"aps09 n=1", 11}, {"aps09 n=2", 11},
        {"aps09 n=4", 9}, {"aps09 n=5", 8}, {"aps09 n=8", 8}, {"aps09 n=15", 7}, {"aps09 n=20", 7},
        {"aps10 n=1", 9}, {"aps10 n=5", 9}, {"aps10 n=10", 10}, {"aps10 n=15", 12},
        {"aps10 n=20", 13}, {"aps11 n=2", 4}, {"aps11 n=5", 12}, {"aps11 n=15", 13},
        {"aps11 n=20", 14}, {"aps12 n=2", 6}, {"aps12 n=3", 10}, {"aps12 n=4", 10},
        {"aps12 n=5", 11}, {"aps12 n=6", 11}, {"aps12 n=7", 11}, {"aps12 n=9", 12},
        {"aps12 n=11", 11}, {"aps12 n=13", 10}, {"aps12 n=15", 10}, {"aps12 n=17", 10},
        {"aps12 n=19", 11}, {"aps12 n=21", 11}, {"aps12 n=23", 10}, {"aps12 n=25", 10},
        {"aps12 n=27", 10}, {"aps12 n=29", 10}, {"aps12 n=31", 10}, {"aps12 n=33", 10},
        {"aps13", 18}, {"aps14 n=1", 21}, {"aps14 n=2", 21}, {"aps14 n=3", 21}, {"aps14 n=4", 21},
        {"aps14 n=5", 21}, {"aps14 n=6", 21}, {"aps14 n=7", 21}, {"aps14 n=8", 21},
        {"aps14 n=9", 21}, {"aps14 n=10", 21}, {"aps14 n=11", 21}, {"aps14 n=12", 21},
        {"aps14 n=13", 21}, {"aps14 n=14", 21}, {"aps14 n=15", 21}, {"aps14 n=16", 21},
        {"aps14 n=17", 21}, {"aps14 n=18", 21}, {"aps14 n=19", 21}, {"aps14 n=20", 21},
        {"aps14 n=21", 21}, {"aps14 n=22", 21}, {"aps14 n=23", 21}, {"aps14 n=24", 21},
        {"aps14 n=25", 21}, {"aps14 n=26", 21}, {"aps14 n=27", 21}, {"aps14 n=28", 21},
        {"aps14 n=29", 21}, {"aps14 n=30", 21}, {"aps14 n=31", 21}, {"aps14 n=32", 21},
        {"aps14 n=33", 21}, {"aps14 n=34", 21}, {"aps14 n=35", 21}, {"aps14 n=36", 21},
        {"aps14 n=37", 21}, {"aps14 n=38", 21}, {"aps14 n=39", 21}, {"aps14 n=40", 21},
        {"aps15 n=20", 35}, {"aps15 n=21", 35}, {"aps15 n=22", 36}, {"aps15 n=23", 37},
        {"aps15 n=24", 37}, {"aps15 n=25", 36}, {"aps15 n=26", 36}, {"aps15 n=27", 35},
        {"aps15 n=28", 35}, {"aps15 n=29", 36}, {"aps15 n=30", 36}, {"aps15 n=31", 36},
        {"aps15 n=32", 35}, {"aps15 n=33", 35}, {"aps15 n=34", 35}, {"aps15 n=35", 35},
        {"aps15 n=36", 36}, {"aps15 n=37", 35}, {"aps15 n=38", 36}, {"aps15 n=39", 36},
        {"aps15 n=40", 36}, {"aps15 n=100", 39}, {"aps15 n=200", 37}, {"aps15 n=300", 39},
        {"aps15 n=400", 39}, {"aps15 n=500", 39}, {"aps15 n=600", 39}, {"aps15 n=700", 40},
        {"aps15 n=800", 40}, {"aps15 n=900", 40}, {"aps15 n=1000", 41}, {"scipy f1", 11},
        {"scipy f2", 9}, {"scipy f3", 10}, {"scipy f4 (step)", 53}, {"scipy f5 (pole)", 69},
        {"x^3 - 2x - 5", 8}, {"cos x - x", 8}, {"exp x - 2", 8}, {"x^2 - 2", 10},
    };
    // clang-format on
    return recorded;
}

TEST(BracketedInterpolation, ClassicProblemsToFullPrecision) {
    const std::vector<RootProblem> problems = ClassicRootProblems();
    // Catches an entry left behind after its problem was removed. The opposite case, a problem
    // without an entry, makes at() throw below.
    ASSERT_EQ(problems.size(), RecordedEvaluations().size());
    for (const RootProblem& p : problems) {
        SCOPED_TRACE(p.name);
        MessageCapture capture;
        // With both tolerances 0, only the relative term 4 * DBL_EPSILON * |x| or an exact zero
        // can end the solve, and the limit of 1000 leaves ample room above the largest recorded
        // count, 69.
        Scripted solver(p.f, p.a, p.b, 1000, 0.0, 0.0);
        double x = kUntouched;
        ASSERT_EQ(solver.ClacValue(x), 1);
        EXPECT_TRUE(capture.Messages().empty());
        EXPECT_EQ(solver.GetFunCallNum(), solver.Evaluations());
        EXPECT_NEAR(static_cast<double>(solver.GetFunCallNum()),
                    static_cast<double>(RecordedEvaluations().at(p.name)), kOtherRuntimeSlack);

        // The answer is an end of an interval of opposite signs no wider than the tolerance, or
        // a point where f is 0.
        double lo = 0;
        double hi = 0;
        // The interval is read back after the solve and f is evaluated on it afresh through p.f,
        // so these checks do not rely on values the solver stored.
        ASSERT_EQ(solver.GetYouGenQuJian(lo, hi), 1);
        EXPECT_LE(lo, hi);
        EXPECT_TRUE(x == lo || x == hi);
        const double flo = p.f(lo);
        const double fhi = p.f(hi);
        // Equal ends mean the interval was shrunk to a point, which is accepted only if f is
        // exactly 0 there.
        if (lo == hi) {
            EXPECT_EQ(flo, 0.0);
        } else {
            EXPECT_TRUE((flo < 0) != (fhi < 0));
            EXPECT_LE(hi - lo, 4 * DBL_EPSILON * std::fabs(x));
        }
        double best_x = 0;
        double best_f = 0;
        ASSERT_EQ(solver.GetBestValue(best_x, best_f), 1);
        // Exact comparison is right here: the same function at the same double gives the same
        // value.
        EXPECT_EQ(best_x, x);
        EXPECT_EQ(best_f, p.f(x));

        const int bisection = BisectionEvaluations(p.f, p.a, p.b, 0.0);
        // The budget is bisection's count plus a quarter, in integer division, plus 7. For x^2 - 2
        // on [0, 2], 51 halvings bring the width to 2^-50, below 4 * DBL_EPSILON * 1.414, so
        // bisection takes 53 evaluations and the budget is 53 + 13 + 7 = 73. Hard problems such as
        // the step and the pole need this room.
        EXPECT_LE(solver.GetFunCallNum(), bisection + bisection / 4 + 7);
    }
}

TEST(BracketedInterpolation, CoarserTolerancesNeedNoMore) {
    for (const RootProblem& p : ClassicRootProblems()) {
        SCOPED_TRACE(p.name);
        long long previous = 0;
        // The order from coarse to fine matters, because each count is compared with the one
        // before it.
        for (const double x_eps : {1e-4, 1e-8, 1e-12, 0.0}) {
            Scripted solver(p.f, p.a, p.b, 1000, x_eps, 0.0);
            double x = 0;
            ASSERT_EQ(solver.ClacValue(x), 1);
            double lo = 0;
            double hi = 0;
            ASSERT_EQ(solver.GetYouGenQuJian(lo, hi), 1);
            // The absolute and the relative part add up, so for x_eps = 1e-4 the rounding term
            // hardly counts, and for 0 it is the whole tolerance.
            EXPECT_LE(hi - lo, x_eps + 4 * DBL_EPSILON * std::fabs(x));
            const int bisection = BisectionEvaluations(p.f, p.a, p.b, x_eps);
            EXPECT_LE(solver.GetFunCallNum(), bisection + bisection / 4 + 7);
            // A finer tolerance may take a different path and finish slightly sooner, so up to 8
            // evaluations fewer are accepted: after 20 at one tolerance, the next must take at
            // least 12.
            EXPECT_GE(solver.GetFunCallNum() + 8, previous) << "x_eps " << x_eps;
            previous = solver.GetFunCallNum();
        }
    }
}

// One row of the edge case table. On failure, expected is 0 and root is kUntouched, since the
// output argument must stay as it was. The x tolerance has no field; the loop derives it from
// name.
struct EdgeCase {
    const char* name;
    Scripted::Function f;
    double a;
    double b;
    int max_eval;
    double f_eps;
    int expected;
    double root;
    long long evaluations;
    std::vector<std::wstring> messages;
};

// Has a sign change but no zero. The solver should return the largest double below 1.0 / 3, where
// the value is still -1. Halving [0, 1] until the width is at most 4 * DBL_EPSILON / 3 takes 52
// steps, which with the two ends gives the 54 evaluations in the table.
double Step(double x) {
    return x < 1.0 / 3 ? -1.0 : 1.0;
}

TEST(BracketedInterpolation, EdgeCases) {
    // The interval from 1 to this value is 2^-52 wide, already inside the tolerance, so only its
    // two ends are evaluated. Of the two, 1 has the smaller |f|, 1e-17 against about 2.2e-16.
    const double next_after_one = std::nextafter(1.0, 2.0);
    // clang-format off
    const EdgeCase cases[] = {
        {"root at the first end: one evaluation", [](double x) { return x - 1; }, 1, 3, 100, 0, 1, 1.0, 1, {}},
        {"root at the second end", [](double x) { return x - 1; }, 0, 1, 100, 0, 1, 1.0, 2, {}},
        {"ends in either order", [](double x) { return x * x - 4; }, 3, 0, 100, 0, 1, 2.0, 10, {}},
        {"|f| within f_eps at an end", [](double x) { return x - 1; }, 1.0625, 3, 100, 0.1, 1, 1.0625, 1, {}},
        {"f flat: no sign change", [](double) { return 1.0; }, 0, 1, 100, 0, 0, kUntouched, 2, {kNoBracket}},
        {"f zero on a stretch", [](double x) { return x < 0.4 ? x - 0.4 : x > 0.6 ? x - 0.6 : 0.0; }, 0, 1, 100, 0, 1, 0.5, 3, {}},
        {"a step without a zero: the jump", Step, 0, 1, 100, 0, 1, 0.33333333333333326, 54, {}},
        {"a pole: where the sign changes", [](double x) { return 1 / (x - 0.25); }, 0, 1, 100, 0, 1, 0.24999999999999989, 57, {}},
        {"NaN at an end", [](double x) { return x == 0 ? kNaN : x - 0.5; }, 0, 1, 100, 0, 0, kUntouched, 1, {kFunctionFailed}},
        {"NaN inside", [](double x) { return x > 0.6 && x < 0.7 ? kNaN : x - 0.65; }, 0, 1, 100, 0, 0, kUntouched, 3, {kFunctionFailed}},
        {"infinite at an end", [](double x) { return 1 / x - 1; }, 0, 3, 100, 0, 1, 1.0, 11, {}},
        {"infinite at both ends", [](double x) { return x <= 0 ? -kInf : x >= 1 ? kInf : x - 0.3; }, 0, 1, 100, 0, 1, 0.29999999999999999, 5, {}},
        {"an infinite end is refused", [](double x) { return x; }, -kInf, 1, 100, 0, 0, kUntouched, 0, {kNoBracket}},
        {"a NaN end is refused", [](double x) { return x; }, kNaN, 1, 100, 0, 0, kUntouched, 0, {kNoBracket}},
        {"huge interval", [](double x) { return x - 1e300; }, -1.7e308, 1.7e308, 3000, 0, 1, 9.999999999999999e+299, 5, {}},
        {"huge interval, root near 1", [](double x) { return x * x * x - 2; }, -1.7e308, 1.7e308, 3000, 0, 1, 1.259921049894873, 1351, {}},
        {"interval of one ulp", [](double x) { return x - 1 - 1e-17; }, 1, next_after_one, 100, 0, 1, 1.0, 2, {}},
        {"subnormal interval around 0", [](double x) { return x; }, -5e-324, 1e-323, 100, 0, 1, 0.0, 3, {}},
        {"no sign change between the ends", [](double x) { return x * x + 1; }, -1, 1, 100, 0, 0, kUntouched, 2, {kNoBracket}},
        {"the limit counts the ends", [](double x) { return x * x - 2; }, 0, 2, 2, 0, 0, kUntouched, 2, {kLimitReached}},
        {"the limit stops the solve", [](double x) { return x * x - 2; }, 0, 2, 5, 0, 0, kUntouched, 5, {kLimitReached}},
        {"a negative x tolerance ends where no double lies between", [](double x) { return x * x - 2; }, 0, 2, 100, 0, 1, 1.4142135623730949, 11, {}},
    };
    // clang-format on
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        MessageCapture capture;
        // A case whose name contains "negative" runs with an x tolerance of -1, the others with 0.
        // Renaming that case, or using the word in a new one, changes what is tested.
        const double x_eps = std::string(c.name).find("negative") != std::string::npos ? -1.0 : 0.0;
        Scripted solver(c.f, c.a, c.b, c.max_eval, x_eps, c.f_eps);
        double x = kUntouched;
        EXPECT_EQ(solver.ClacValue(x), c.expected);
        // Roots are compared bit for bit, so a change in the order of the solver's arithmetic can
        // fail here although the answer is still within tolerance.
        EXPECT_EQ(x, c.root);
        EXPECT_EQ(solver.GetFunCallNum(), c.evaluations);
        EXPECT_EQ(solver.Evaluations(), c.evaluations);
        EXPECT_EQ(capture.Messages(), c.messages);
        if (c.expected == 1) {
            // BisectionEvaluations needs ordered ends. For x^2 - 4 given as 3 and 0 it would
            // otherwise count 2, a budget of 9, and the 10 evaluations expected of the solver
            // would fail.
            const int bisection =
                BisectionEvaluations(c.f, std::min(c.a, c.b), std::max(c.a, c.b), x_eps);
            EXPECT_LE(solver.GetFunCallNum(), bisection + bisection / 4 + 7);
        }
    }
}

TEST(BracketedInterpolation, FailureKeepsTheBestEstimateAndTheInterval) {
    MessageCapture capture;
    // The limit of 5 includes both ends, which leaves three points inside the interval, too few
    // for full precision.
    Scripted solver([](double x) { return x * x - 2; }, 0, 2, 5, 0.0, 0.0);
    double x = kUntouched;
    ASSERT_EQ(solver.ClacValue(x), 0);
    EXPECT_EQ(x, kUntouched);
    double lo = 0;
    double hi = 0;
    // A return of 0 from ClacValue does not discard the work done: the narrowed interval and the
    // best point stay readable, although x is not written.
    ASSERT_EQ(solver.GetYouGenQuJian(lo, hi), 1);
    EXPECT_LT(lo, std::sqrt(2.0));
    EXPECT_GT(hi, std::sqrt(2.0));
    double best = 0;
    double f_best = 0;
    ASSERT_EQ(solver.GetBestValue(best, f_best), 1);
    EXPECT_TRUE(best == lo || best == hi);
    EXPECT_EQ(f_best, best * best - 2);
    // The better end of the interval, and better than both given ends.
    const double other = best == lo ? hi : lo;
    EXPECT_LE(std::fabs(f_best), std::fabs(other * other - 2));
    // Both given ends have |f| = 2, so a value below 0.1 shows that the interior evaluations were
    // put to use.
    EXPECT_LT(std::fabs(f_best), 0.1);
}

TEST(BracketedInterpolation, NothingToReportWithoutAnInterval) {
    MessageCapture capture;
    // The constructor with one more argument sets up a search: start 0, step 1, 3 steps to each
    // side, then the evaluation limit and the two tolerances.
    Scripted solver([](double x) { return x * x + 1; }, 0.0, 1.0, 3, 100, 0.0, 0.0);
    double x = kUntouched;
    ASSERT_EQ(solver.ClacValue(x), 0);
    double a = kUntouched;
    double b = kUntouched;
    double fx = kUntouched;
    // Without a bracket both getters return 0 and leave their arguments alone, so a caller must
    // test the result before using the values.
    EXPECT_EQ(solver.GetYouGenQuJian(a, b), 0);
    EXPECT_EQ(solver.GetBestValue(x, fx), 0);
    EXPECT_EQ(a, kUntouched);
    EXPECT_EQ(fx, kUntouched);
    // The search's grid points: 0, then 1, -1, 2, -2, 3, -3.
    EXPECT_EQ(solver.GetFunCallNum(), 7);
    EXPECT_EQ(capture.Messages(), std::vector<std::wstring>{kNoBracket});
}

TEST(BracketedInterpolation, SearchesLikeBisection) {
    MessageCapture capture;
    // x^2 - 2 from 0 in steps of 1: the sign changes at 2, after 0, 1, -1 and 2.
    Scripted solver([](double x) { return x * x - 2; }, 0.0, 1.0, 10, 100, 0.0, 0.0);
    double x = 0;
    ASSERT_EQ(solver.ClacValue(x), 1);
    EXPECT_EQ(x, 1.4142135623730949);
    // Pins the order of the search, which tries each distance on the positive side of the start
    // before the negative side.
    EXPECT_EQ(std::vector<double>(solver.points.begin(), solver.points.begin() + 4),
              (std::vector<double>{0, 1, -1, 2}));
    EXPECT_EQ(solver.GetFunCallNum(), solver.Evaluations());
    // The search's values are not evaluated again: no point occurs twice.
    std::vector<double> sorted = solver.points;
    // Sorting puts equal points side by side, so adjacent_find reaching the end proves them
    // distinct.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());

    // A grid root is the root itself, the interval shrunk to it.
    Scripted grid([](double x) { return x - 2; }, 0.0, 1.0, 5, 100, 0.0, 0.0);
    ASSERT_EQ(grid.ClacValue(x), 1);
    EXPECT_EQ(x, 2.0);
    // The points are 0, 1, -1 and 2. The zero at 2 ends the solve without further evaluations.
    EXPECT_EQ(grid.GetFunCallNum(), 4);
    double lo = 0;
    double hi = 0;
    ASSERT_EQ(grid.GetYouGenQuJian(lo, hi), 1);
    EXPECT_EQ(lo, 2.0);
    EXPECT_EQ(hi, 2.0);

    // A negative step: the ends come reversed from the search, and are put in order.
    Scripted reversed([](double x) { return x + 2.5; }, 0.0, -1.0, 5, 100, 0.0, 0.0);
    ASSERT_EQ(reversed.ClacValue(x), 1);
    // f is 0.5 at -2 and -0.5 at -3, so the root lies midway between two grid points and is an
    // exact double.
    EXPECT_EQ(x, -2.5);
    EXPECT_TRUE(capture.Messages().empty());
}

TEST(BracketedInterpolation, ErrorFlag) {
    MessageCapture capture;
    // Raised before the call: a given interval fails on its first end, a search finds nothing,
    // as the bisection solver's does.
    Scripted given([](double x) { return x - 1; }, 0, 2, 100, 0.0, 0.0);
    given.SetError();
    double x = kUntouched;
    EXPECT_EQ(given.ClacValue(x), 0);
    // The flag is not cleared when a solve starts, and it is looked at only after an evaluation,
    // hence one call of f rather than none.
    EXPECT_EQ(given.GetFunCallNum(), 1);
    Scripted searching([](double x) { return x - 1; }, 0.0, 1.0, 5, 100, 0.0, 0.0);
    searching.SetError();
    EXPECT_EQ(searching.ClacValue(x), 0);
    // Both solvers report into the same capture, so the order of the messages is the order of the
    // two solves.
    EXPECT_EQ(capture.Messages(), (std::vector<std::wstring>{kFunctionFailed, kNoBracket}));
    EXPECT_EQ(x, kUntouched);

    // Raised by f inside the interval; the flag stays until ReSetError.
    capture.Clear();
    Scripted inside([](double x) { return x * x - 2; }, 0, 2, 100, 0.0, 0.0);
    ASSERT_EQ(inside.ClacValue(x), 1);
    // The first solve records its points; index 2 is the first one after the two ends. The second
    // solve repeats the same path, meets this point as its third evaluation and stops there, which
    // the count of 3 confirms.
    inside.fail_at = {inside.points[2]};
    EXPECT_EQ(inside.ClacValue(x), 0);
    EXPECT_EQ(inside.NoError(), 0);
    EXPECT_EQ(inside.GetFunCallNum(), 3);
    // Both resets are needed before the next solve: a flag left up would fail it at its first
    // evaluation, and fail_at left filled would raise it again at the third.
    inside.ReSetError();
    inside.fail_at.clear();
    EXPECT_EQ(inside.ClacValue(x), 1);
    EXPECT_EQ(capture.Messages(), std::vector<std::wstring>{kFunctionFailed});
}

TEST(BracketedInterpolation, ParametersAndCopies) {
    Scripted solver([](double x) { return std::cos(x) - x; }, 0, 1, 100, 0.0, 0.0);
    double first = 0;
    ASSERT_EQ(solver.ClacValue(first), 1);
    const long long evaluations = solver.GetFunCallNum();
    double again = 0;
    ASSERT_EQ(solver.ClacValue(again), 1);
    EXPECT_EQ(again, first);
    // The count belongs to one solve and starts afresh with the next, otherwise it would have
    // doubled here.
    EXPECT_EQ(solver.GetFunCallNum(), evaluations);

    // A copy carries the parameters and the last report.
    Scripted copy(solver);
    EXPECT_EQ(copy.GetFunCallNum(), evaluations);
    double from_copy = 0;
    ASSERT_EQ(copy.ClacValue(from_copy), 1);
    EXPECT_EQ(from_copy, first);

    // Another interval, then a search, then looser tolerances.
    solver.InitQuJian(-2, -1);
    double x = 0;
    EXPECT_EQ(solver.ClacValue(x), 0); // cos x - x > 0 on [-2, -1]
    // Replaces the given interval by a search from 0 in steps of 0.5. The values at 0, 0.5 and
    // -0.5 are positive and the one at 1 is about -0.46, which gives the interval [0.5, 1].
    solver.InitSearch(0.0, 0.5, 4);
    ASSERT_EQ(solver.ClacValue(x), 1);
    // The search's interval [0.5, 1] is solved as if it were given; its path differs from that
    // of [0, 1], so the root may be the other end of an interval of the same width.
    Scripted direct([](double x) { return std::cos(x) - x; }, 0.5, 1, 100, 0.0, 0.0);
    double from_direct = 0;
    ASSERT_EQ(direct.ClacValue(from_direct), 1);
    EXPECT_EQ(x, from_direct);
    EXPECT_NEAR(x, first, 4 * DBL_EPSILON * first);
    // Only the limit and the tolerances change; the search set up above stays in force for the
    // solves that follow.
    solver.InitTolerance(100, 1e-3, 0.0);
    ASSERT_EQ(solver.ClacValue(x), 1);
    EXPECT_NEAR(x, first, 1e-3);
    // At 0.5 the value is cos 0.5 - 0.5, about 0.378, which is below 1, so the solve ends on that
    // point.
    solver.InitTolerance(100, 0.0, 1.0);
    ASSERT_EQ(solver.ClacValue(x), 1);
    EXPECT_EQ(x, 0.5); // the first end of the search's interval is within f_eps
}

} // namespace
