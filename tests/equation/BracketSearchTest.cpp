/*
 * Checks the bracket search alone, without the halving that normally follows. The search visits
 * the start, then start + k * step and start - k * step for k from 1 to count. A point where f
 * counts as zero gives an interval of half a step to each side, while a sign change against
 * f(start) gives the interval between the start and that point. A failed search returns 0, leaves
 * both ends as they were and writes no message.
 */
#include "ScriptedEquation.h"
#include "helpers/MessageCapture.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

namespace {

// Only the search is exercised here; the solver's own parameters are never used.
ScriptedBisection Equation(ScriptedBisection::Function f) {
    return ScriptedBisection(std::move(f), 0.0, 1.0, 0, 0, 1e-9);
}

struct BracketCase {
    const char* name;
    ScriptedBisection::Function f;
    double start;
    double step;
    int count;
    int expected;
    // Not named low and high, because a negative step can put the larger end first, as in 3 to 0.
    double first_end;
    double second_end;
};

// Differs from every expected end, so an end written by a failed search would show.
const double kUntouched = 42.0;

// In the row on test order f(0) = -1 and f(1) = 5e-17, so both tests apply at 1: the sign test
// would give 0 to 1, the zero test gives 0.5 to 1.5. With count 2 the search ends at distance 2,
// short of the sign change at 3.
TEST(BracketSearch, Cases) {
    // clang-format off
    const BracketCase cases[] = {
        {"grid root at distance 2", [](double x) { return x - 2; }, 0, 1, 5, 1, 1.5, 2.5},
        {"plus side wins at equal distance", [](double x) { return x * x - 1; }, 0, 1, 5, 1, 0.5, 1.5},
        {"root at start", [](double x) { return x; }, 0, 0.2, 5, 1, -0.1, 0.1},
        {"sign change is taken against f(start)", [](double x) { return x - 2.5; }, 0, 1, 5, 1, 0, 3},
        {"sign change on the minus side", [](double x) { return x + 2.5; }, 0, 1, 5, 1, -3, 0},
        {"negative step reverses the ends", [](double x) { return x - 2.5; }, 0, -1, 5, 1, 3, 0},
        {"zero test comes before the sign test", [](double x) { return x == 1 ? 5e-17 : -1.0; }, 0, 1, 5, 1, 0.5, 1.5},
        {"sign change just out of reach", [](double x) { return x - 2.5; }, 0, 1, 2, 0, kUntouched, kUntouched},
        {"no real root", [](double x) { return x * x + 1; }, 0, 1, 5, 0, kUntouched, kUntouched},
        {"count 0", [](double x) { return x - 1; }, 0, 1, 0, 0, kUntouched, kUntouched},
        {"negative count", [](double x) { return x - 1; }, 0, 1, -3, 0, kUntouched, kUntouched},
        {"step 0 with no root at start", [](double x) { return x - 1; }, 0, 0, 5, 0, kUntouched, kUntouched},
        {"NaN is no sign change", [](double x) { return x == 0 ? -1.0 : NAN; }, 0, 1, 3, 0, kUntouched, kUntouched},
        {"largest count ends once found", [](double x) { return x - 3.5; }, 0, 1, INT_MAX, 1, 0, 4},
    };
    // clang-format on
    for (const BracketCase& c : cases) {
        SCOPED_TRACE(c.name);
        MessageCapture capture;
        auto equation = Equation(c.f);
        double first = kUntouched;
        double second = kUntouched;
        EXPECT_EQ(equation.CalcYouGenQuJian(c.start, c.step, c.count, first, second), c.expected);
        // Exact comparison works even for step 0.2, since half of that double is exactly the
        // double 0.1.
        EXPECT_EQ(first, c.first_end);
        EXPECT_EQ(second, c.second_end);
        EXPECT_TRUE(capture.Messages().empty());
    }
}

TEST(BracketSearch, VisitsAlternatingSidesOutwardAndEachPointOnce) {
    auto equation = Equation([](double x) { return x * x + 1; });
    double first = kUntouched;
    double second = kUntouched;
    EXPECT_EQ(equation.CalcYouGenQuJian(0.5, 0.25, 3, first, second), 0);
    // Count 3 gives 1 + 2 * 3 = 7 points, and a repeated evaluation would lengthen the list. All
    // the points are multiples of 0.25, so they are exact.
    EXPECT_EQ(equation.points, (std::vector<double>{0.5, 0.75, 0.25, 1.0, 0.0, 1.25, -0.25}));
}

TEST(BracketSearch, RaisedFlagFailsEvenWithARootAtStart) {
    auto equation = Equation([](double x) { return x; });
    equation.SetError();
    double first = kUntouched;
    double second = kUntouched;
    EXPECT_EQ(equation.CalcYouGenQuJian(0, 1, 5, first, second), 0);
    EXPECT_EQ(first, kUntouched);
    EXPECT_EQ(second, kUntouched);
    // The failed search has not cleared the flag; only the reset below lets the same call succeed.
    EXPECT_EQ(equation.NoError(), 0);

    equation.ReSetError();
    EXPECT_EQ(equation.CalcYouGenQuJian(0, 1, 5, first, second), 1);
}

TEST(BracketSearch, FlagRaisedOnTheWayHidesAFartherSignChange) {
    auto equation = Equation([](double x) { return x - 2.5; });
    // The order is 0, 1, -1, 2, -2, 3, so the flag goes up before the sign change at 3 is reached.
    // f still returns an ordinary number at -1, which leaves the flag as the only sign of failure.
    equation.fail_at = {-1.0};
    double first = kUntouched;
    double second = kUntouched;
    EXPECT_EQ(equation.CalcYouGenQuJian(0, 1, 5, first, second), 0);
    EXPECT_EQ(first, kUntouched);
    EXPECT_EQ(equation.NoError(), 0);
}

} // namespace
