// How quenmar-solve reads numbers from files and from its command line.
#include "NumberParser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

namespace {

using numbers::ParseStatus;

// Statuses are compared as text so that a failed check prints "Malformed" and not a bare number. A
// status without a case becomes "?", and two such would compare equal, so a new enumerator needs
// its own case here.
const char* Name(ParseStatus status) {
    switch (status) {
    case ParseStatus::Ok:
        return "Ok";
    case ParseStatus::Malformed:
        return "Malformed";
    case ParseStatus::OutOfRange:
        return "OutOfRange";
    case ParseStatus::NotFinite:
        return "NotFinite";
    }
    return "?";
}

TEST(NumberParser, Double) {
    struct Case {
        const char* text;
        ParseStatus status;
        double value;
    };
    // The value column counts in Ok rows only. One leading sign is accepted and digits may be
    // missing on one side of the point, but an exponent mark needs digits after it. Spelled-out
    // infinities and NaN have their own status, while 1e999, beyond the largest double of about
    // 1.8e308, is OutOfRange and not infinity.
    const Case cases[] = {
        {"1", ParseStatus::Ok, 1.0},
        {"-2.5", ParseStatus::Ok, -2.5},
        {"+3", ParseStatus::Ok, 3.0},
        {"+.5", ParseStatus::Ok, 0.5},
        {"5.", ParseStatus::Ok, 5.0},
        {"1e-3", ParseStatus::Ok, 1e-3},
        {"1E3", ParseStatus::Ok, 1000.0},
        {"0.1", ParseStatus::Ok, 0.1},
        {"-0", ParseStatus::Ok, -0.0},
        {"", ParseStatus::Malformed, 0.0},
        {"+", ParseStatus::Malformed, 0.0},
        {"-", ParseStatus::Malformed, 0.0},
        {"+-1", ParseStatus::Malformed, 0.0},
        {"++1", ParseStatus::Malformed, 0.0},
        {"1,5", ParseStatus::Malformed, 0.0},
        {" 1", ParseStatus::Malformed, 0.0},
        {"1 ", ParseStatus::Malformed, 0.0},
        {"0x10", ParseStatus::Malformed, 0.0},
        {"1e", ParseStatus::Malformed, 0.0},
        {"inf", ParseStatus::NotFinite, 0.0},
        {"-infinity", ParseStatus::NotFinite, 0.0},
        {"nan", ParseStatus::NotFinite, 0.0},
        {"1e999", ParseStatus::OutOfRange, 0.0},
        {"-1e999", ParseStatus::OutOfRange, 0.0},
    };
    for (const Case& c : cases) {
        // The quotes make the empty text and the leading or trailing blank visible in a failure
        // message.
        SCOPED_TRACE(std::string("'") + c.text + "'");
        double value = 0.0;
        const ParseStatus status = numbers::ParseDouble(c.text, value);
        EXPECT_STREQ(Name(status), Name(c.status));
        if (c.status == ParseStatus::Ok) {
            // Exact equality on purpose: "0.1" has to give the very double that the compiler makes
            // of the literal 0.1, with no tolerance for a last-bit error.
            EXPECT_EQ(value, c.value);
            // -0.0 == 0.0 holds, so without the sign check the "-0" row would pass even if the
            // parser dropped the minus.
            EXPECT_EQ(std::signbit(value), std::signbit(c.value));
        }
    }
}

TEST(NumberParser, Unsigned) {
    struct Case {
        const char* text;
        ParseStatus status;
        std::uint64_t value;
    };
    // No sign is accepted here, not even the plus that ParseDouble and ParseInt allow.
    // 18446744073709551615 is 2^64 - 1, the largest value that fits; one more must be reported and
    // not wrap to 0. Leading zeros are skipped, so "007" is 7.
    const Case cases[] = {
        {"0", ParseStatus::Ok, 0},
        {"007", ParseStatus::Ok, 7},
        {"18446744073709551615", ParseStatus::Ok, UINT64_MAX},
        {"18446744073709551616", ParseStatus::OutOfRange, 0},
        {"", ParseStatus::Malformed, 0},
        {"+1", ParseStatus::Malformed, 0},
        {"-1", ParseStatus::Malformed, 0},
        {"1.0", ParseStatus::Malformed, 0},
        {"1e3", ParseStatus::Malformed, 0},
        {"0x1", ParseStatus::Malformed, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.text + "'");
        std::uint64_t value = 0;
        EXPECT_STREQ(Name(numbers::ParseUnsigned(c.text, value)), Name(c.status));
        if (c.status == ParseStatus::Ok) {
            EXPECT_EQ(value, c.value);
        }
    }
}

TEST(NumberParser, Int) {
    struct Case {
        const char* text;
        ParseStatus status;
        int value;
    };
    // Both ends of a 32-bit int and their outer neighbours. The minimum is written as a
    // subtraction because 2147483648 alone does not fit an int. The row of nines exceeds 64 bits
    // too, so parsing into a wider integer and then narrowing is not enough. "010" is decimal ten,
    // not octal eight.
    const Case cases[] = {
        {"2147483647", ParseStatus::Ok, 2147483647},
        {"-2147483648", ParseStatus::Ok, -2147483647 - 1},
        {"+5", ParseStatus::Ok, 5},
        {"-0", ParseStatus::Ok, 0},
        {"010", ParseStatus::Ok, 10},
        {"2147483648", ParseStatus::OutOfRange, 0},
        {"-2147483649", ParseStatus::OutOfRange, 0},
        {"99999999999999999999999", ParseStatus::OutOfRange, 0},
        {"1e3", ParseStatus::Malformed, 0},
        {"1.5", ParseStatus::Malformed, 0},
        {"--1", ParseStatus::Malformed, 0},
        {"-", ParseStatus::Malformed, 0},
        {"", ParseStatus::Malformed, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.text + "'");
        int value = 0;
        EXPECT_STREQ(Name(numbers::ParseInt(c.text, value)), Name(c.status));
        if (c.status == ParseStatus::Ok) {
            EXPECT_EQ(value, c.value);
        }
    }
}

// Integer fields: the double that equals the text, or none; 2^53 + 1 is the first integer that
// has no double.
TEST(NumberParser, ExactInteger) {
    // The largest finite double, (2^53 - 1) * 2^971, with all its 309 digits: changing one digit
    // gives an integer that has no double, and the Ok row below would fail.
    const std::string max_double =
        "17976931348623157081452742373170435679807056752584499659891747680315726078002853876058955"
        "86327668781715404589535143824642343213268894641827684675467035375169860499105765512820762"
        "45490090389328944075868508455133942304583236903222948165808559332123348274797826204144723"
        "168738177180919299881250404026184124858368";
    struct Case {
        // A std::string and not a const char* as in the other tables, because some rows are put
        // together at run time.
        std::string text;
        ParseStatus status;
        double value;
    };
    // OutOfRange covers two cases here: too large, and in range but without an exact double. 1
    // followed by 308 zeros is below the maximum, yet 10^308 = 2^308 * 5^308 and the odd factor
    // needs far more than 53 bits. Above 2^53 the doubles are 2 apart, so ...992 and ...994 pass
    // and ...993 does not. "inf" is Malformed, unlike in ParseDouble, since only digits and a sign
    // belong to an integer.
    const Case cases[] = {
        {"0", ParseStatus::Ok, 0.0},
        {"-7", ParseStatus::Ok, -7.0},
        {"+12", ParseStatus::Ok, 12.0},
        {"000000000000000000000000000123", ParseStatus::Ok, 123.0},
        {"999999999999999", ParseStatus::Ok, 999999999999999.0},
        {"9007199254740992", ParseStatus::Ok, 9007199254740992.0},
        {"9007199254740993", ParseStatus::OutOfRange, 0.0},
        {"-9007199254740993", ParseStatus::OutOfRange, 0.0},
        {"9007199254740994", ParseStatus::Ok, 9007199254740994.0},
        {"18446744073709551616", ParseStatus::Ok, 18446744073709551616.0},
        {"18446744073709551617", ParseStatus::OutOfRange, 0.0},
        {max_double, ParseStatus::Ok, 1.7976931348623157e308},
        {"1" + std::string(308, '0'), ParseStatus::OutOfRange, 0.0},
        {"1" + std::string(400, '0'), ParseStatus::OutOfRange, 0.0},
        {"1.5", ParseStatus::Malformed, 0.0},
        {"1.0", ParseStatus::Malformed, 0.0},
        {"1e3", ParseStatus::Malformed, 0.0},
        {"0x10", ParseStatus::Malformed, 0.0},
        {"", ParseStatus::Malformed, 0.0},
        {"-", ParseStatus::Malformed, 0.0},
        {"+-1", ParseStatus::Malformed, 0.0},
        {"inf", ParseStatus::Malformed, 0.0},
    };
    for (const Case& c : cases) {
        // Cut to 30 characters because some rows run to hundreds of digits.
        SCOPED_TRACE("'" + c.text.substr(0, 30) + "'");
        double value = 0.0;
        EXPECT_STREQ(Name(numbers::ParseExactInteger(c.text, value)), Name(c.status));
        if (c.status == ParseStatus::Ok) {
            EXPECT_EQ(value, c.value);
        }
    }
}

TEST(NumberParser, QuoteShowsPrintableAsciiAndCutsLongText) {
    EXPECT_EQ(numbers::Quote("abc"), "'abc'");
    EXPECT_EQ(numbers::Quote(std::string("\x01\xff\0", 3)), "'???"
                                                            "'");
    // 40 characters is the longest text shown whole. At 41 the first 40 remain and the dots stand
    // inside the closing quote.
    EXPECT_EQ(numbers::Quote(std::string(40, 'x')), "'" + std::string(40, 'x') + "'");
    EXPECT_EQ(numbers::Quote(std::string(41, 'x')), "'" + std::string(40, 'x') + "...'");
}

} // namespace
