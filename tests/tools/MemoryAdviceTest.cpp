/*
 * Checks the wording and the thresholds of the memory messages for the dense and sparse solvers.
 * Machine sizes are passed in as plain byte counts, so the results don't depend on the computer
 * running the tests. Full sentences are compared, so a change of wording or rounding must be made
 * here too.
 */
#include "MemoryAdvice.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

constexpr std::uint64_t kGB = 1000000000;

TEST(DenseMemoryWarning, OnlyAboveHalfTheMachine) {
    // 40000 unknowns: (n + 1)(n + 2) doubles, 12.8 GB.
    const auto warning = DenseMemoryWarning(40000, 0, 24 * kGB);
    ASSERT_TRUE(warning.has_value());
    EXPECT_EQ(*warning, "the dense solver will take 12.8 GB for 40000 unknowns, more than half of "
                        "this machine's 24.0 GB; other programs may be slowed or stopped while "
                        "it runs");
    // Half of 26 GB is 13 GB, just above the 12.8 GB needed; with a 12 GB copy the total of 24.8
    // GB exceeds it.
    EXPECT_FALSE(DenseMemoryWarning(40000, 0, 26 * kGB).has_value());
    // The copy for the residual check counts too.
    EXPECT_TRUE(DenseMemoryWarning(40000, 12 * kGB, 26 * kGB).has_value());
    EXPECT_NE(DenseMemoryWarning(40000, 12 * kGB, 26 * kGB)->find("with the copy kept"),
              std::string::npos);
    // Memory that cannot be told: no word.
    EXPECT_FALSE(DenseMemoryWarning(40000, 0, 0).has_value());
    EXPECT_FALSE(DenseMemoryWarning(3, 0, 24 * kGB).has_value());
}

TEST(SparseMemoryAdvice, NamesTheDenseSolverOnlyWhereItCanWork) {
    // 59536 unknowns would need about 28.4 GB, which fits in 64 GB, so the limit on unknowns
    // decides here and not the memory.
    const std::string beyond_limit = SparseMemoryAdvice(59536, 64 * kGB);
    EXPECT_EQ(beyond_limit.find("--solver dense"), std::string::npos);
    EXPECT_EQ(beyond_limit, "the dense solver takes at most 46339 unknowns, so this system needs "
                            "a machine with more memory");
    const std::string too_big = SparseMemoryAdvice(40000, 8 * kGB);
    EXPECT_EQ(too_big.find("--solver dense"), std::string::npos);
    EXPECT_EQ(too_big, "the dense solver would need 12.8 GB and this machine has 8.0 GB, so this "
                       "system needs a machine with more memory");
    EXPECT_EQ(SparseMemoryAdvice(10000, 8 * kGB),
              "try --solver dense, which needs 0.8 GB for 10000 unknowns whatever the fill-in");
    // 46339 is the last size allowed, and an unknown memory size of 0 doesn't hold back the
    // advice.
    EXPECT_EQ(SparseMemoryAdvice(46339, 0).find("try --solver dense"), 0u);
}

} // namespace
