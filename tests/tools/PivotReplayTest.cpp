// The replayed pivots against the dense solver itself: after a solve each diagonal element holds
// the pivot its step used (1e-13 where that was zero), so both must agree bit for bit, also at
// the sizes where the solver's blocked kernels take over.
#include "PivotReplay.h"
#include "helpers/NaNRule.h"

#include <QuenmarEquations.h>
#include <gtest/gtest.h>

#include <random>

namespace {

void Quiet(const wchar_t*) {}

class PivotReplayTest : public testing::Test {
protected:
    void SetUp() override { previous_ = SetDebugOutputSink(&Quiet); }
    void TearDown() override { SetDebugOutputSink(previous_); }

private:
    DebugOutputSink previous_ = nullptr;
};

// A random system; with \p dependent, equation k + 1 repeats equation 1 for a few k but for one
// coefficient further right, so that its pivot becomes zero, is replaced, and the value put in
// its place shapes every later pivot.
SystemCopy RandomSystem(std::uint32_t n, bool dependent, std::mt19937_64& random,
                        bool dense_copy = false) {
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    std::vector<std::vector<double>> a(n, std::vector<double>(n + 1));
    for (auto& row : a) {
        for (double& v : row) {
            v = value(random);
        }
    }
    if (dependent) {
        for (std::uint32_t k = 1; k < n; k += 5) {
            a[k] = a[0];
            if (k + 1 < n) {
                a[k][k + 1] += 0.5;
            }
        }
    }
    SystemCopy system(n, dense_copy);
    for (std::uint32_t i = 0; i < n; ++i) {
        for (std::uint32_t j = 0; j <= n; ++j) {
            system.Set(i + 1, j == n ? 0 : j + 1, a[i][j]);
        }
    }
    return system;
}

// Bit for bit, any NaN for any NaN: the library's rule for what a solve computes.
bool SameBits(double a, double b) {
    return nanrule::SameResult(a, b);
}

TEST_F(PivotReplayTest, MatchesTheDenseSolversPivots) {
    std::mt19937_64 random(20261224);
    for (const std::uint32_t n : {1u, 2u, 3u, 7u, 8u, 9u, 63u, 64u, 65u, 127u, 128u, 129u, 200u}) {
        for (const bool dependent : {false, true}) {
            SCOPED_TRACE(testing::Message() << "n = " << n << (dependent ? ", dependent" : ""));
            const SystemCopy system = RandomSystem(n, dependent, random);
            CCalcEquGroupYueDangXiaoQuFa2 solver(n);
            system.ForEachCoefficient([&](const SystemCopy::Coefficient& c) {
                solver.SetParam(c.row, c.column, c.value);
            });
            for (std::uint32_t i = 1; i <= n; ++i) {
                solver.SetParam(i, 0, system.Constants()[i - 1]);
            }
            ASSERT_EQ(solver.CalcValue(), 1);
            const std::vector<double> pivots = ReplayDensePivots(system, n);
            int replaced = 0;
            for (std::uint32_t i = 1; i <= n; ++i) {
                double used = 0.0;
                solver.GetParam(i, i, used);
                if (CalcEquation::DoubleIsZero(pivots[i - 1])) {
                    ++replaced;
                    EXPECT_EQ(used, 1e-13) << "pivot " << i;
                } else {
                    EXPECT_TRUE(SameBits(used, pivots[i - 1]))
                        << "pivot " << i << ": " << used << " replayed " << pivots[i - 1];
                }
            }
            // The dependent systems do reach replaced pivots; the others do not.
            EXPECT_EQ(replaced > 0, dependent && n > 1);
        }
    }
}

// A copy kept as a dense block replays the same pivots as one kept as a list.
TEST_F(PivotReplayTest, DenseCopyGivesTheSamePivots) {
    std::mt19937_64 list_random(11);
    std::mt19937_64 dense_random(11);
    const SystemCopy list = RandomSystem(70, true, list_random);
    const SystemCopy dense = RandomSystem(70, true, dense_random, /*dense_copy=*/true);
    const std::vector<double> from_list = ReplayDensePivots(list, 70);
    const std::vector<double> from_dense = ReplayDensePivots(dense, 70);
    for (std::size_t i = 0; i < from_list.size(); ++i) {
        EXPECT_TRUE(SameBits(from_list[i], from_dense[i])) << "pivot " << i + 1;
    }
    EXPECT_EQ(list.FirstZeroDiagonal(), dense.FirstZeroDiagonal());
    EXPECT_EQ(list.Diagonal(5), dense.Diagonal(5));
}

// A replay of a leading block gives the same pivots as a replay of the whole system.
TEST_F(PivotReplayTest, LeadingBlockGivesTheSamePivots) {
    std::mt19937_64 random(7);
    const SystemCopy system = RandomSystem(40, true, random);
    const std::vector<double> all = ReplayDensePivots(system, 40);
    const std::vector<double> leading = ReplayDensePivots(system, 17);
    ASSERT_EQ(leading.size(), 17u);
    for (std::size_t i = 0; i < leading.size(); ++i) {
        EXPECT_TRUE(SameBits(leading[i], all[i])) << "pivot " << i + 1;
    }
}

} // namespace
