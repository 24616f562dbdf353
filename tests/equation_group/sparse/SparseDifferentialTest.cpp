// The library's solver against the plain column-by-column reference, on random systems: every
// value bit for bit (any NaN for any NaN), every entry's presence, every message, every result.
#include "SparseDifferential.h"
#include "SubnormalMode.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace sparse_differential;

void RunRandomSystem(std::uint64_t seed) {
    std::mt19937_64 rng(seed);
    const unsigned int n = 1 + static_cast<unsigned int>(rng() % 40);
    Differential run(n);
    ASSERT_TRUE(run.Enter(RandomSystem(rng, n)));
    ASSERT_TRUE(run.Solve());
    if (rng() % 2 == 0) {
        // A second solve on the transformed rows, after a few changes.
        std::vector<Entry> changes = RandomSystem(rng, n);
        changes.resize(std::min<std::size_t>(changes.size(), 1 + rng() % 4));
        ASSERT_TRUE(run.Enter(changes));
        ASSERT_TRUE(run.Solve());
    }
    if (rng() % 4 == 0) {
        ASSERT_TRUE(run.Reset());
        ASSERT_TRUE(run.Enter(RandomSystem(rng, n)));
        ASSERT_TRUE(run.Solve());
    }
    if (n <= 6) {
        ASSERT_TRUE(run.Dump());
    }
}

TEST(SparseDifferential, SmallRandomSystems) {
    for (std::uint64_t seed = 1; seed <= 1500; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        RunRandomSystem(seed);
        if (::testing::Test::HasFatalFailure()) {
            return;
        }
    }
}

struct TargetedCase {
    const char* name;
    unsigned int n;
    std::vector<Entry> entries;
};

// Pivot 1 updates row 2, whose column 3 the pivot row lacks; pivot 3 then fails, so column 3 of
// row 2 keeps what pivot 1 made of it.
std::vector<Entry> BeyondThePivotRow(double value) {
    return {{1, 1, 1}, {1, 0, 1}, {2, 1, 1}, {2, 2, 1}, {2, 3, value}, {2, 0, 1}, {3, 3, 1e-20}};
}

const std::vector<TargetedCase>& TargetedCases() {
    static const std::vector<TargetedCase> cases = {
        {"signaling NaN beyond the pivot row", 3,
         BeyondThePivotRow(std::numeric_limits<double>::signaling_NaN())},
        {"NaN with a payload beyond the pivot row", 3,
         BeyondThePivotRow(FromBits(0xFFF000000000ABCDu))},
        {"subnormal beyond the pivot row", 3, BeyondThePivotRow(-5e-324)},
        {"zero beyond the pivot row", 3, BeyondThePivotRow(0.0)},
        // Pivot 1 leaves a subnormal in column 4 of row 2; pivot 3, which lacks column 4,
        // updates row 2 again; pivot 4 fails.
        {"subnormal fill beyond a later pivot row",
         4,
         {{1, 1, 1},
          {1, 4, 1e-10},
          {2, 1, 1e-300},
          {2, 2, 1},
          {2, 3, 1},
          {2, 0, 1},
          {3, 3, 1},
          {3, 0, 1},
          {4, 4, 1e-20}}},
        {"NaN in the pivot column",
         2,
         {{1, 1, 1}, {1, 2, 2}, {2, 1, FromBits(0x7FF80000DEAD0000u)}, {2, 2, 1}, {2, 0, 3}}},
        {"infinite factor", 2, {{1, 1, 1e-300}, {1, 2, 0.0}, {2, 1, 1e300}, {2, 2, 1}}},
    };
    return cases;
}

TEST(SparseDifferential, TargetedSystems) {
    for (const TargetedCase& c : TargetedCases()) {
        SCOPED_TRACE(c.name);
        Differential run(c.n);
        ASSERT_TRUE(run.Enter(c.entries));
        ASSERT_TRUE(run.Solve());
    }
}

// Where subnormals count as zero, x - 0.0 * f is no longer x for a subnormal x.
// (Some host processes run with these modes switched on.)
TEST(SparseDifferential, SubnormalsAsZero) {
#ifdef QUENMAR_TEST_HAS_SUBNORMAL_MODES
    for (const SubnormalModeCase& mode : kSubnormalModeCases) {
        SCOPED_TRACE(mode.name);
        SubnormalMode subnormals(mode.bits);
        for (const TargetedCase& c : TargetedCases()) {
            SCOPED_TRACE(c.name);
            Differential run(c.n);
            ASSERT_TRUE(run.Enter(c.entries));
            ASSERT_TRUE(run.Solve());
        }
        for (std::uint64_t seed = 1; seed <= 300; ++seed) {
            SCOPED_TRACE("seed " + std::to_string(seed));
            RunRandomSystem(seed);
            if (::testing::Test::HasFatalFailure()) {
                return;
            }
        }
    }
#else
    GTEST_SKIP() << "no control of subnormal handling on this processor";
#endif
}

TEST(SparseDifferential, BadIndicesInterleaved) {
    for (std::uint64_t seed = 1; seed <= 50; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937_64 rng(seed);
        const unsigned int n = static_cast<unsigned int>(rng() % 6);
        Differential run(n);
        std::vector<Entry> entries = n == 0 ? std::vector<Entry>() : RandomSystem(rng, n);
        for (const unsigned int i : {0u, n, n + 1}) {
            for (const unsigned int j : {0u, n, n + 1}) {
                entries.push_back({i, j, 1.0});
            }
        }
        std::shuffle(entries.begin(), entries.end(), rng);
        ASSERT_TRUE(run.Enter(entries));
        ASSERT_TRUE(run.Solve());
        ASSERT_TRUE(run.Dump());
    }
}

// Systems of a few hundred unknowns whose elimination fills in, decays and underflows.
struct LargeCase {
    const char* name;
    unsigned int n;
    std::vector<Entry> (*make)(std::mt19937_64& rng, unsigned int n);
};

TEST(SparseDifferential, LargeBandedSystems) {
    // clang-format off
    const LargeCase cases[] = {
        {"tridiagonal", 300, [](std::mt19937_64& rng, unsigned int n) { return Tridiagonal(rng, n, 4.0, 0.0); }},
        {"tridiagonal whose fill underflows", 300, [](std::mt19937_64& rng, unsigned int n) { return Tridiagonal(rng, n, 64.0, 0.0); }},
        {"tridiagonal with unusual values", 300, [](std::mt19937_64& rng, unsigned int n) { return Tridiagonal(rng, n, 4.0, 0.01); }},
        {"grid 17 x 17", 289, Grid},
    };
    // clang-format on
    for (const LargeCase& c : cases) {
        for (std::uint64_t seed = 1; seed <= 1; ++seed) {
            SCOPED_TRACE(std::string(c.name) + ", seed " + std::to_string(seed));
            std::mt19937_64 rng(seed);
            Differential run(c.n);
            ASSERT_TRUE(run.Enter(c.make(rng, c.n)));
            ASSERT_TRUE(run.Solve());
            ASSERT_TRUE(run.Solve());
        }
    }
}

} // namespace
