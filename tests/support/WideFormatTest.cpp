/*
 * Checks the wide printf-style formatting of message texts: long results come back whole and wide
 * literals pass through unchanged.
 */
#include "support/DebugChannel.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

std::wstring Widen(const std::string& ascii) {
    return std::wstring(ascii.begin(), ascii.end());
}

TEST(FormatWide, IsNeverCutShort) {
    // %lf of 1e300 prints 301 digits before the point.
    char narrow[512];
    std::snprintf(narrow, sizeof narrow, "%lf", 1e300);
    const std::wstring expected = L"EQS:A12 = " + Widen(narrow);
    EXPECT_EQ(quenmar::platform::FormatWide(L"EQS:A%d%d = %lf", 1, 2, 1e300), expected);
    EXPECT_GT(expected.size(), 300u);

    const std::wstring long_text(5000, L'字');
    EXPECT_EQ(quenmar::platform::FormatWide(L"%ls", long_text.c_str()), long_text);
}

TEST(FormatWide, KeepsWideLiteralsAndFixedNotation) {
    // %lf prints six decimals and no exponent, so 1e-20 reads as 0.000000 and the text alone
    // cannot tell it from zero.
    EXPECT_EQ(quenmar::platform::FormatWide(L"EQS:A%d%d value:%lf   不能为零", 2, 2, 1e-20),
              L"EQS:A22 value:0.000000   不能为零");
    EXPECT_EQ(quenmar::platform::FormatWide(L"%lf", -2.5), L"-2.500000");
}

} // namespace
