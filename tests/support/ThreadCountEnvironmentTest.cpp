// QUENMAR_NUM_THREADS, which ctest sets for this program to QUENMAR_TEST_ENVIRONMENT_VALUE: read
// once, at the first count asked for, with one message where it is no positive whole number.
#include "helpers/MessageCapture.h"

#include "support/SolverThreads.h"

#include <QuenmarEquations.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using quenmar::platform::SolverThreadCount;

TEST(ThreadCountEnvironment, IsReadOnceAndGivesWayToTheSetter) {
    const char* const value = std::getenv("QUENMAR_NUM_THREADS");
    ASSERT_NE(value, nullptr);
    ASSERT_EQ(std::string(value), QUENMAR_TEST_ENVIRONMENT_VALUE);

    MessageCapture messages;
    EXPECT_EQ(SolverThreadCount(), QUENMAR_TEST_EXPECTED_COUNT);
    EXPECT_EQ(SolverThreadCount(), QUENMAR_TEST_EXPECTED_COUNT);
    if (QUENMAR_TEST_VALID) {
        EXPECT_TRUE(messages.Messages().empty());
    } else {
        ASSERT_EQ(messages.Messages().size(), 1u);
        EXPECT_EQ(messages.Messages()[0],
                  L"QUENMAR_NUM_THREADS is not a positive whole number and is ignored");
    }

    EXPECT_EQ(SetSolverThreadCount(5), 0);
    EXPECT_EQ(SolverThreadCount(), 5u);
    EXPECT_EQ(SetSolverThreadCount(0), 5);
    EXPECT_EQ(SolverThreadCount(), QUENMAR_TEST_EXPECTED_COUNT);
    // Read once: a change of the environment afterwards is not seen.
#ifdef _WIN32
    _putenv_s("QUENMAR_NUM_THREADS", "7");
#else
    setenv("QUENMAR_NUM_THREADS", "7", 1);
#endif
    EXPECT_EQ(SolverThreadCount(), QUENMAR_TEST_EXPECTED_COUNT);
    EXPECT_EQ(messages.Messages().size(), QUENMAR_TEST_VALID ? 0u : 1u);
}

} // namespace
