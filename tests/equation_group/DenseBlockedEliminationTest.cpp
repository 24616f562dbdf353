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
};

void PrintTo(const PathCase& path, std::ostream* out) {
    *out << path.name;
}

void BlockedPortable(double* a, unsigned n, DenseProgressCallback progress) {
    quenmar::equation_group::EliminateDenseBlocked(a, n, progress, DenseInstructionSet::kPortable);
}

void BlockedAvx2(double* a, unsigned n, DenseProgressCallback progress) {
    quenmar::equation_group::EliminateDenseBlocked(a, n, progress, DenseInstructionSet::kAvx2);
}

const PathCase kPaths[] = {
    {"Portable", &BlockedPortable, false},
    {"Avx2", &BlockedAvx2, true},
    {"Dispatched", &quenmar::equation_group::EliminateDense, false},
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

// Blocks of 32 pivots, register tiles of 8 columns, 4-column and single-column remainders, 4-row
// groups, panels of 256 columns (n = 300 has a block with 268 columns to its right).
const unsigned kSizes[] = {1,  2,  3,  4,  5,  7,  8,  9,   15,  16,  17,  31, 32,
                           33, 63, 64, 65, 95, 96, 97, 159, 160, 161, 257, 300};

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
            GetParam().eliminate(a.data(), n, with_callback ? &DenseEventLog::OnProgress : nullptr);

            ASSERT_TRUE(SameMatrix(a, expected));
            ASSERT_EQ(log.Events(),
                      with_callback ? expected.events : MessagesOnly(expected.events));
            zero_pivots += static_cast<int>(MessagesOnly(expected.events).size());
            for (const double value : expected.a) {
                non_finite += std::isfinite(value) ? 0 : 1;
            }
        }
    }
    // The systems must reach the replaced pivots and the non-finite values, or this proves little.
    EXPECT_GT(zero_pivots, 100);
    EXPECT_GT(non_finite, 1000);
}

INSTANTIATE_TEST_SUITE_P(Paths, DenseBlockedElimination, ::testing::ValuesIn(kPaths),
                         [](const ::testing::TestParamInfo<PathCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
