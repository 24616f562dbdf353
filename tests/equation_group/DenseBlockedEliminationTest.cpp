// The blocked elimination against the plain reference, bit for bit, with the messages and
// progress calls in their order: sizes on every block and tile edge, each instruction set.
#include "BlockedTestMatrix.h"
#include "DenseCompare.h"
#include "DenseEventLog.h"

#include "equation_group/DenseElimination.h"
#include "equation_group/DenseEliminationBlocked.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

namespace {

using quenmar::equation_group::DenseAvx2Available;
using quenmar::equation_group::DenseInstructionSet;
using quenmar::equation_group::DenseProgressCallback;
using Profile = BlockedTestMatrix::Profile;

struct PathCase {
    const char* name;
    void (*eliminate)(double*, unsigned, DenseProgressCallback);
    bool needs_avx2;
    unsigned largest; // the largest n the path takes
};

void PrintTo(const PathCase& path, std::ostream* out) {
    *out << path.name;
}

template <DenseInstructionSet Set, std::size_t Block>
void Blocked(double* a, unsigned n, DenseProgressCallback progress) {
    quenmar::equation_group::EliminateDenseBlocked(a, n, progress, Set, Block);
}

constexpr auto kPortable = DenseInstructionSet::kPortable;
constexpr auto kAvx2 = DenseInstructionSet::kAvx2;
constexpr unsigned kAny = ~0u;

const PathCase kPaths[] = {
    {"Portable8", &Blocked<kPortable, 8>, false, kAny},
    {"Portable16", &Blocked<kPortable, 16>, false, kAny},
    {"Portable32", &Blocked<kPortable, 32>, false, kAny},
    {"Portable64", &Blocked<kPortable, 64>, false, kAny},
    {"Avx2Blocks8", &Blocked<kAvx2, 8>, true, kAny},
    {"Avx2Blocks16", &Blocked<kAvx2, 16>, true, kAny},
    {"Avx2Blocks32", &Blocked<kAvx2, 32>, true, kAny},
    {"Avx2Blocks64", &Blocked<kAvx2, 64>, true, kAny},
    {"Avx2Lanes", &quenmar::equation_group::EliminateDenseLanesAvx2, true,
     quenmar::equation_group::kDenseLanesMaximum},
    {"Dispatched", &quenmar::equation_group::EliminateDense, false, kAny},
};

struct ProfileCase {
    const char* name;
    Profile profile;
};

const ProfileCase kProfiles[] = {
    {"dense", Profile::kDense},
    {"sparse", Profile::kSparse},
    {"dependent", Profile::kDependent},
    {"specials", Profile::kSpecials},
};

// Blocks of 8, 16, 32 and 64 pivots; register tiles of 12 columns with 8-, 4- and single-column
// remainders, 4-row groups; panels of 240 columns (n = 300 and, for blocks of 64, n = 320 have
// blocks with more columns to their right); the lanes of four rows, in one block of every step
// up to 8 unknowns (1 to 8) and in blocks of four whose last has 1, 2, 3 or 4 steps (9, 30, 31,
// 32).
const unsigned kSizes[] = {1,  2,  3,  4,  5,  6,  7,   8,   9,   15,  16,  17,  30,  31,  32, 33,
                           63, 64, 65, 95, 96, 97, 127, 128, 129, 159, 160, 161, 257, 300, 320};

class DenseBlockedElimination : public ::testing::TestWithParam<PathCase> {
protected:
    void SetUp() override {
        if (GetParam().needs_avx2 && !DenseAvx2Available()) {
            GTEST_SKIP() << "this processor does not run AVX2";
        }
    }
};

TEST_P(DenseBlockedElimination, MatchesThePlainFormBitForBit) {
    int zero_pivots = 0;
    int non_finite = 0;
    int seed_index = 0;
    for (const unsigned n : kSizes) {
        if (n > GetParam().largest) {
            continue;
        }
        // Small systems are cheap: several of each.
        for (int copy = 0; copy < (n <= 32 ? 4 : 1); ++copy) {
            for (const ProfileCase& profile : kProfiles) {
                const std::uint64_t seed = 0xB10C0000u + static_cast<std::uint64_t>(seed_index++);
                SCOPED_TRACE(::testing::Message()
                             << "n = " << n << ", " << profile.name << ", seed = " << seed);
                DenseReference expected = BlockedTestMatrix::Make(n, profile.profile, seed);
                std::vector<double> a = expected.a;
                expected.Eliminate();

                // Every other solve without a callback: then only the messages remain.
                const bool with_callback = seed_index % 2 == 0;
                DenseEventLog log;
                GetParam().eliminate(a.data(), n,
                                     with_callback ? &DenseEventLog::OnProgress : nullptr);

                ASSERT_TRUE(SameMatrix(a, expected));
                ASSERT_EQ(log.Events(),
                          with_callback ? expected.events : MessagesOnly(expected.events));
                zero_pivots += static_cast<int>(MessagesOnly(expected.events).size());
                for (const double value : expected.a) {
                    non_finite += std::isfinite(value) ? 0 : 1;
                }
            }
        }
    }
    // The systems must reach the replaced pivots and the non-finite values, or this proves little.
    EXPECT_GT(zero_pivots, 60);
    EXPECT_GT(non_finite, 2000);
}

INSTANTIATE_TEST_SUITE_P(Paths, DenseBlockedElimination, ::testing::ValuesIn(kPaths),
                         [](const ::testing::TestParamInfo<PathCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
