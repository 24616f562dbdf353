// The thread count: what the setter returns and keeps, and which texts count as a number.
#include "helpers/MessageCapture.h"

#include "support/SolverThreads.h"

#include <QuenmarEquations.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

using quenmar::platform::ParseThreadCount;
using quenmar::platform::SolverThreadCount;

struct ParseCase {
    const char* text;
    std::optional<int> value;
};

// Leading zeros are accepted if the value is positive: 0008 gives 8, but 00 gives nothing.
// 2147483647 is the largest 32-bit int; one more yields no value, not a clamped one.
const ParseCase kParseCases[] = {
    {"1", 1},
    {"8", 8},
    {"0008", 8},
    {"2147483647", 2147483647},
    {"", std::nullopt},
    {"0", std::nullopt},
    {"00", std::nullopt},
    {"-3", std::nullopt},
    {"+3", std::nullopt},
    {" 3", std::nullopt},
    {"3 ", std::nullopt},
    {"3x", std::nullopt},
    {"2.5", std::nullopt},
    {"four", std::nullopt},
    {"2147483648", std::nullopt},
    {"99999999999999999999999", std::nullopt},
};

TEST(SolverThreadCount, TakesPositiveWholeNumbersOnly) {
    for (const ParseCase& test : kParseCases) {
        SCOPED_TRACE(std::string("\"") + test.text + "\"");
        EXPECT_EQ(ParseThreadCount(test.text), test.value);
    }
}

// This program runs without QUENMAR_NUM_THREADS (see CMakeLists.txt): the default is 1.
TEST(SolverThreadCount, SetterReturnsThePreviousSettingAndZeroRestoresTheDefault) {
    // A value in the environment would take the place of the default 1 that the counts below rely
    // on.
    ASSERT_EQ(std::getenv("QUENMAR_NUM_THREADS"), nullptr);
    MessageCapture messages;
    EXPECT_EQ(SolverThreadCount(), 1u);
    // The setter returns the setting, not the count in use: 0 stands for "nothing set", although
    // one thread is in use.
    EXPECT_EQ(SetSolverThreadCount(4), 0);
    EXPECT_EQ(SolverThreadCount(), 4u);
    EXPECT_EQ(SetSolverThreadCount(1), 4);
    EXPECT_EQ(SolverThreadCount(), 1u);
    // A large count is kept exactly as given, with no cap and no message.
    EXPECT_EQ(SetSolverThreadCount(1000), 1);
    EXPECT_EQ(SolverThreadCount(), 1000u);
    EXPECT_EQ(SetSolverThreadCount(0), 1000);
    EXPECT_EQ(SolverThreadCount(), 1u);
    EXPECT_EQ(SetSolverThreadCount(0), 0);
    EXPECT_TRUE(messages.Messages().empty());
}

TEST(SolverThreadCount, NegativeCountIsIgnoredWithOneMessage) {
    MessageCapture messages;
    ASSERT_EQ(SetSolverThreadCount(3), 0);
    // The return value is the setting still in force, so 3 comes back here and again from the
    // reset below.
    EXPECT_EQ(SetSolverThreadCount(-1), 3);
    EXPECT_EQ(SolverThreadCount(), 3u);
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0], L"SetSolverThreadCount: a negative thread count is ignored");
    // Clears the setting, which would otherwise last into later tests of this program.
    EXPECT_EQ(SetSolverThreadCount(0), 3);
}

} // namespace
