/*
 * Checks the static number helpers of the equation base class with two tables, one for the yes/no
 * predicates and one for cutting a value to a number of decimals. The rows sit on the limits: the
 * 1e-16 zero threshold, the ends of the 32-bit integer range, signed zeros, infinities and NaN. No
 * solver object is needed.
 */
#include "helpers/Bits.h"

#include "helpers/SolverClasses.h"
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// The smallest positive double, far below the zero threshold.
constexpr double kDenormal = std::numeric_limits<double>::denorm_min();

struct PredicateCase {
    const char* name;
    // One signature serves the whole table; predicates of one argument go through the adapters
    // below, and their rows carry 0 as an unused b.
    int (*test)(double, double);
    double a;
    double b;
    int expected;
};

int Zero(double a, double) {
    return CalcEquation::DoubleIsZero(a);
}
// A value counts as whole only inside the 32-bit range: 2147483647 passes, 2147483648 does not.
int Whole(double a, double) {
    return CalcEquation::DoubleIsInt(a);
}

// clang-format off
const PredicateCase kPredicateCases[] = {
    {"zero: 1e-16 is not zero (strict)", Zero, 1e-16, 0, 0},
    {"zero: -9.9e-17", Zero, -9.9e-17, 0, 1},
    {"zero: -0.0", Zero, -0.0, 0, 1},
    {"zero: denormal", Zero, kDenormal, 0, 1},
    {"zero: NaN", Zero, kNaN, 0, 0},
    {"zero: -inf", Zero, -kInf, 0, 0},
    {"equal: 1 and its successor", CalcEquation::DoubleIsEquality, 1.0, 1.0000000000000002, 0},
    {"equal: 1e-17 and 5e-17", CalcEquation::DoubleIsEquality, 1e-17, 5e-17, 1},
    {"equal: 0.0 and -0.0", CalcEquation::DoubleIsEquality, 0.0, -0.0, 1},
    {"equal: inf and inf", CalcEquation::DoubleIsEquality, kInf, kInf, 0},
    {"equal: NaN and NaN", CalcEquation::DoubleIsEquality, kNaN, kNaN, 0},
    {"int: 3.0", Whole, 3.0, 0, 1},
    {"int: 3.5", Whole, 3.5, 0, 0},
    {"int: 5e-17 counts as 0", Whole, 5e-17, 0, 1},
    {"int: -0.0", Whole, -0.0, 0, 1},
    {"int: INT32_MIN", Whole, -2147483648.0, 0, 1},
    {"int: INT32_MAX", Whole, 2147483647.0, 0, 1},
    {"int: 2^31", Whole, 2147483648.0, 0, 0},
    {"int: INT32_MIN - 1", Whole, -2147483649.0, 0, 0},
    {"int: INT32_MIN - 0.5", Whole, -2147483648.5, 0, 0},
    {"int: INT32_MAX + 0.5", Whole, 2147483647.5, 0, 0},
    {"int: 1e300", Whole, 1e300, 0, 0},
    {"int: NaN", Whole, kNaN, 0, 0},
    {"int: inf", Whole, kInf, 0, 0},
    {"int: -inf", Whole, -kInf, 0, 0},
    {"pow: 0^-1", CalcEquation::PowIsSuc, 0.0, -1.0, 0},
    {"pow: 0^0", CalcEquation::PowIsSuc, 0.0, 0.0, 1},
    {"pow: (-8)^(1/3)", CalcEquation::PowIsSuc, -8.0, 1.0 / 3.0, 0},
    {"pow: (-8)^3", CalcEquation::PowIsSuc, -8.0, 3.0, 1},
    {"pow: (-8)^-2", CalcEquation::PowIsSuc, -8.0, -2.0, 1},
    {"pow: 2^0.5", CalcEquation::PowIsSuc, 2.0, 0.5, 1},
    {"pow: base that counts as zero", CalcEquation::PowIsSuc, -1e-17, 0.5, 1},
    {"pow: (-2)^(2^31) is outside the whole-number test", CalcEquation::PowIsSuc, -2.0, 2147483648.0, 0},
    {"pow: NaN base", CalcEquation::PowIsSuc, kNaN, 0.5, 1},
    {"pow: 0^NaN", CalcEquation::PowIsSuc, 0.0, kNaN, 1},
    {"pow: (-1)^NaN", CalcEquation::PowIsSuc, -1.0, kNaN, 0},
    {"pow: (-inf)^2", CalcEquation::PowIsSuc, -kInf, 2.0, 1},
};
// clang-format on

TEST(EquationStatics, Predicates) {
    // A negative base needs an exponent that passes the whole-number test, so (-2)^(2^31) is
    // refused although it is defined mathematically. A base that counts as zero is refused only
    // with a negative exponent, so -1e-17 to the power 0.5 is accepted.
    for (const PredicateCase& c : kPredicateCases) {
        SCOPED_TRACE(c.name);
        // Compares with exactly 0 or 1, so another nonzero value for yes would fail.
        EXPECT_EQ(c.test(c.a, c.b), c.expected);
    }
}

struct FormatCase {
    const char* name;
    double x;
    unsigned int decimals;
    double expected;
};

// The value is multiplied by a power of ten, cut to an integer and divided back. In doubles 0.29 *
// 100 is just below 29, so it is cut to 28 and gives 0.28. For 3e6 with 3 decimals the product 3e9
// exceeds 2^31, so x comes back as it was.
const FormatCase kFormatCases[] = {
    {"no decimals keeps x whole", 2.5, 0, 2.5},
    {"cut, not rounded", 1.23456, 3, 1.234},
    {"negative cut toward zero", -1.23456, 3, -1.234},
    {"cut on the double product", 0.29, 2, 0.28},
    {"cuts to +0", -0.0001, 2, 0.0},
    {"nine decimals", 1.0000000019, 9, 1.000000001},
    {"NaN with no decimals", kNaN, 0, kNaN},
    // Beyond the 32-bit range the value cannot be cut and comes back unchanged.
    {"ten decimals", 1.23456, 10, 1.23456},
    {"huge decimals", 1.23456, 4000000000u, 1.23456},
    {"product above 2^31", 3e6, 3, 3e6},
    {"product below -2^31 - 1", -3e6, 3, -3e6},
    {"infinity", kInf, 2, kInf},
    {"NaN", kNaN, 2, kNaN},
};

TEST(EquationStatics, DoubleFormat) {
    for (const FormatCase& c : kFormatCases) {
        SCOPED_TRACE(c.name);
        const double got = CalcEquation::DoubleFormat(c.x, c.decimals);
        // Ordinary equality would not do: NaN never equals itself, and -0.0 equals 0.0, which
        // would hide the sign of a result cut to zero.
        EXPECT_TRUE(SameBits(got, c.expected)) << got << " vs " << c.expected;
    }
}

} // namespace
