// The comparison every differential test and fuzz harness of the linear solvers relies on: any
// NaN for any NaN, in values and in the texts of messages, and nothing else relaxed.
#include "helpers/NaNRule.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

namespace {

// Copies the 64 bits unchanged, where a numeric conversion would give the double nearest to the
// integer. FromBits(1) is thus the smallest subnormal, about 4.9e-324, and not 1.0.
double FromBits(std::uint64_t bits) {
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

struct ValueCase {
    const char* name;
    double a;
    double b;
    bool same;
};

TEST(NaNRule, Values) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The expected answer is true where both values are NaN, whatever their sign or payload, and
    // otherwise only for identical bits. 0x3FF0000000000001 is 1.0 + 2^-52, the next double after
    // 1.0.
    const ValueCase cases[] = {
        {"NaNs of opposite signs", nan, -nan, true},
        {"a NaN with a payload", nan, FromBits(0xFFF80000DEADBEEFu), true},
        {"a signalling NaN", FromBits(0x7FF0000000000001u), nan, true},
        {"NaN and infinity", nan, inf, false},
        {"NaN and a number", -nan, 1.0, false},
        {"0.0 and -0.0", 0.0, -0.0, false},
        {"subnormals one bit apart", FromBits(1), FromBits(2), false},
        {"the last bit of a mantissa", 1.0, FromBits(0x3FF0000000000001u), false},
        {"equal numbers", 0.1, 0.1, true},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(nanrule::SameResult(c.a, c.b), c.same);
        // The swapped order catches a comparison that tests only one of its operands for NaN.
        EXPECT_EQ(nanrule::SameResult(c.b, c.a), c.same);
    }
}

struct TextCase {
    const wchar_t* a;
    const wchar_t* b;
    bool same;
};

TEST(NaNRule, MessageTexts) {
    const TextCase cases[] = {
        {L"EQS:A113 = nan", L"EQS:A113 = -nan", true},
        {L"EQS:A113 = -nan", L"EQS:A113 = -nan", true},
        {L"EQS:A113 = nan", L"EQS:A113 = inf", false},
        {L"EQS:A113 = nan", L"EQS:A114 = -nan", false},
        {L"EQS:A11 = -0.000000", L"EQS:A11 = 0.000000", false},
        {L"EQS:A11 = -nan", L"EQS:A11 = 0.000000", false},
        {L"EQS:A11 = nan", L"EQS:A11 = nan ", false},
        {L"a -nan and a nan", L"a nan and a -nan", true},
    };
    for (const TextCase& c : cases) {
        // The index is the distance of c from the start of the array, so c must stay a reference:
        // a copy would not lie in the array.
        SCOPED_TRACE(::testing::Message() << "case " << (&c - cases));
        EXPECT_EQ(nanrule::SameText(c.a, c.b), c.same);
        EXPECT_EQ(nanrule::SameText(c.b, c.a), c.same);
    }
    // A list that is only the beginning of the other must not pass, although the texts they share
    // agree.
    EXPECT_FALSE(nanrule::SameTexts({L"EQS:A11 = nan"}, {L"EQS:A11 = nan", L"EQS:A12 = nan"}));
    EXPECT_TRUE(nanrule::SameTexts({L"EQS:A11 = nan", L"x"}, {L"EQS:A11 = -nan", L"x"}));
}

} // namespace
