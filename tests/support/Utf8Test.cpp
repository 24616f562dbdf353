// Wide text as the default sink, the call log and quenmar-solve write it: UTF-8.
#include "support/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using quenmar::platform::WideToUtf8;

// U+00E9 takes two bytes, U+FF0C three and U+1F600 four. Where wchar_t has 16 bits, U+1F600
// arrives as a surrogate pair that must be joined first. Half a pair is no character and becomes
// U+FFFD, bytes EF BF BD, while the text after it is kept.
TEST(WideToUtf8, ConvertsEveryLengthOfSequence) {
    struct Case {
        const char* name;
        std::wstring input;
        std::string expected;
    };
    // clang-format off
    const Case cases[] = {
        {"empty", L"", ""},
        {"ASCII", L"EQS:A22", "EQS:A22"},
        {"two bytes", L"\u00e9", "\xc3\xa9"},
        {"three bytes", L"数据有问题", "\xe6\x95\xb0\xe6\x8d\xae\xe6\x9c\x89\xe9\x97\xae\xe9\xa2\x98"},
        {"full-width comma", L"\uff0c", "\xef\xbc\x8c"},
        {"four bytes", L"\U0001F600", "\xf0\x9f\x98\x80"},
        {"lone high surrogate", std::wstring(1, static_cast<wchar_t>(0xD800)), "\xef\xbf\xbd"},
        {"lone low surrogate", std::wstring(1, static_cast<wchar_t>(0xDC00)) + L"a", "\xef\xbf\xbd" "a"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WideToUtf8(c.input.c_str()), c.expected);
    }
}

TEST(WideToUtf8, ReplacesValuesBeyondUnicode) {
    if constexpr (sizeof(wchar_t) == 4) {
        // One past the last code point, U+10FFFF. Cut to 16 bits it would be 0, the end of the
        // string.
        const std::wstring text(1, static_cast<wchar_t>(0x110000));
        EXPECT_EQ(WideToUtf8(text.c_str()), "\xef\xbf\xbd");
    } else {
        GTEST_SKIP() << "a 16-bit wchar_t cannot hold a value beyond U+FFFF";
    }
}

} // namespace
