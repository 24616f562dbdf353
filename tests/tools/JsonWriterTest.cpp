// The JSON writer of quenmar-solve: structure, numbers, and string escapes.
#include "Format.h"
#include "Json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

std::string StringJson(std::string_view text) {
    JsonWriter json;
    json.String(text);
    return json.Text();
}

// The writer sets the separators itself. Values after the first in an array get a comma, a value
// after its key gets none, and closing an inner object or array must bring back the state of the
// outer one: hence the comma between {"b":null} and [].
TEST(JsonWriter, PlacesCommasAndColonsInNestedValues) {
    JsonWriter json;
    json.BeginObject();
    json.Key("a");
    json.BeginArray();
    json.Integer(1);
    json.Integer(-2);
    json.BeginObject();
    json.Key("b");
    json.Null();
    json.EndObject();
    json.BeginArray();
    json.EndArray();
    json.EndArray();
    json.Key("c");
    json.String("d");
    json.Key("e");
    json.BeginObject();
    json.EndObject();
    json.EndObject();
    EXPECT_EQ(json.Text(), R"({"a":[1,-2,{"b":null},[]],"c":"d","e":{}})");
}

TEST(JsonWriter, EscapesStrings) {
    struct Case {
        const char* name;
        std::string input;
        std::string expected;
    };
    const Case cases[] = {
        {"plain", "EQS:ok", "\"EQS:ok\""},
        {"quote and backslash", "a\"b\\c", "\"a\\\"b\\\\c\""},
        {"named controls", "\n\r\t", "\"\\n\\r\\t\""},
        {"other controls", "\x01\x1f\x7f\b", "\"\\u0001\\u001f\\u007f\\u0008\""},
        {"NUL inside", std::string("a\0b", 3), "\"a\\u0000b\""},
        {"slash kept", "a/b", "\"a/b\""},
        {"Chinese kept as UTF-8", "EQS:数据有问题", "\"EQS:数据有问题\""},
        {"full-width comma kept", "零，方", "\"零，方\""},
        {"four-byte sequence kept", "\xf0\x9f\x98\x80", "\"\xf0\x9f\x98\x80\""},
        {"stray continuation byte", "a\x80z", "\"a\xef\xbf\xbdz\""},
        {"invalid byte", "\xff", "\"\xef\xbf\xbd\""},
        {"truncated sequence", "\xe6\x95", "\"\xef\xbf\xbd\xef\xbf\xbd\""},
        {"truncated at the end after text", "ok\xe6", "\"ok\xef\xbf\xbd\""},
        {"overlong form", "\xc0\xaf", "\"\xef\xbf\xbd\xef\xbf\xbd\""},
        {"overlong three-byte form", "\xe0\x80\xaf", "\"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\""},
        {"surrogate", "\xed\xa0\x80", "\"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\""},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80",
         "\"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\""},
        {"largest code point", "\xf4\x8f\xbf\xbf", "\"\xf4\x8f\xbf\xbf\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StringJson(c.input), c.expected);
    }
}

// Seventeen significant digits are enough to read any double back, which is why 0.1 shows its
// trailing 1. Negative zero keeps its sign. JSON has no infinity or NaN, so those become null.
TEST(JsonWriter, WritesNumbersThatReadBackAndNullForNonFinite) {
    struct Case {
        double value;
        const char* expected;
    };
    const Case cases[] = {
        {1.0, "1"},
        {-0.0, "-0"},
        {0.1, "0.10000000000000001"},
        {1e13, "10000000000000"},
        {-19999999999997.0, "-19999999999997"},
        {1e300, "1.0000000000000001e+300"},
        {5e-324, "4.9406564584124654e-324"},
        {std::numeric_limits<double>::infinity(), "null"},
        {-std::numeric_limits<double>::infinity(), "null"},
        {std::numeric_limits<double>::quiet_NaN(), "null"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        JsonWriter json;
        json.Number(c.value);
        EXPECT_EQ(json.Text(), c.expected);
    }
}

TEST(FormatDouble, ReadsBackBitForBit) {
    // The fixed seed gives the same values on each run.
    std::mt19937_64 random(20240607);
    for (int k = 0; k < 10000; ++k) {
        // Random bits rather than random values reach the whole range of exponents, subnormals and
        // both signs. About one pattern in 2048 is an infinity or NaN, which is skipped below.
        const std::uint64_t bits = random();
        double value = 0.0;
        std::memcpy(&value, &bits, sizeof value);
        if (!std::isfinite(value)) {
            continue;
        }
        const std::string text = FormatDouble(value);
        const double back = std::strtod(text.c_str(), nullptr);
        std::uint64_t back_bits = 0;
        // Compared as bits because == would accept 0 for -0.
        std::memcpy(&back_bits, &back, sizeof back);
        ASSERT_EQ(back_bits, bits) << text;
    }
}

} // namespace
