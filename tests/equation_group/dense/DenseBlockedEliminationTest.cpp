// The blocked elimination against the plain reference, bit for bit, with the messages and
// progress calls in their order: sizes on every block and tile edge, each instruction set.
#include "BlockedTestMatrix.h"
#include "DenseCompare.h"
#include "DenseEventLog.h"

#include "equation_group/dense/DenseElimination.h"
#include "equation_group/dense/DenseEliminationBlocked.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

namespace {

using quenmar::equation_group::DenseAvx2Available;
using quenmar::equation_group::DenseAvx512Available;
using quenmar::equation_group::DenseInstructionSet;
using quenmar::equation_group::DenseProgress;
using Profile = BlockedTestMatrix::Profile;

enum class Needs { kNothing, kAvx2, kAvx512 };

struct PathCase {
    const char* name;
    void (*eliminate)(double*, unsigned, DenseProgress);
    Needs needs;
    unsigned largest; // the largest n the path takes
};

void PrintTo(const PathCase& path, std::ostream* out) {
    *out << path.name;
}

template <DenseInstructionSet Set, std::size_t Block, unsigned Threads = 1>
void Blocked(double* a, unsigned n, DenseProgress progress) {
    quenmar::equation_group::EliminateDenseBlocked(a, n, progress, Set, Block, Threads);
}

constexpr auto kPortable = DenseInstructionSet::kPortable;
constexpr auto kAvx2 = DenseInstructionSet::kAvx2;
constexpr auto kAvx512 = DenseInstructionSet::kAvx512;
constexpr unsigned kAny = ~0u;

// clang-format off
const PathCase kPaths[] = {
    {"Portable8", &Blocked<kPortable, 8>, Needs::kNothing, kAny},
    {"Portable16", &Blocked<kPortable, 16>, Needs::kNothing, kAny},
    {"Portable32", &Blocked<kPortable, 32>, Needs::kNothing, kAny},
    {"Portable64", &Blocked<kPortable, 64>, Needs::kNothing, kAny},
    {"Avx2Blocks8", &Blocked<kAvx2, 8>, Needs::kAvx2, kAny},
    {"Avx2Blocks16", &Blocked<kAvx2, 16>, Needs::kAvx2, kAny},
    {"Avx2Blocks32", &Blocked<kAvx2, 32>, Needs::kAvx2, kAny},
    {"Avx2Blocks64", &Blocked<kAvx2, 64>, Needs::kAvx2, kAny},
    {"Avx512Blocks8", &Blocked<kAvx512, 8>, Needs::kAvx512, kAny},
    {"Avx512Blocks16", &Blocked<kAvx512, 16>, Needs::kAvx512, kAny},
    {"Avx512Blocks32", &Blocked<kAvx512, 32>, Needs::kAvx512, kAny},
    {"Avx512Blocks64", &Blocked<kAvx512, 64>, Needs::kAvx512, kAny},
    {"Avx512Blocks128", &Blocked<kAvx512, 128>, Needs::kAvx512, kAny},
    // The rows and columns outside each block split over threads: ranges in any order.
    {"Portable16Threads3", &Blocked<kPortable, 16, 3>, Needs::kNothing, kAny},
    {"Portable64Threads8", &Blocked<kPortable, 64, 8>, Needs::kNothing, kAny},
    {"Avx2Blocks8Threads2", &Blocked<kAvx2, 8, 2>, Needs::kAvx2, kAny},
    {"Avx2Blocks32Threads3", &Blocked<kAvx2, 32, 3>, Needs::kAvx2, kAny},
    {"Avx2Blocks64Threads8", &Blocked<kAvx2, 64, 8>, Needs::kAvx2, kAny},
    {"Avx512Blocks64Threads2", &Blocked<kAvx512, 64, 2>, Needs::kAvx512, kAny},
    {"Avx512Blocks128Threads8", &Blocked<kAvx512, 128, 8>, Needs::kAvx512, kAny},
    {"Avx2Lanes", &quenmar::equation_group::EliminateDenseLanesAvx2, Needs::kAvx2, quenmar::equation_group::kDenseLanesMaximum},
    {"Dispatched", &quenmar::equation_group::EliminateDense, Needs::kNothing, kAny},
};
// clang-format on

struct ProfileCase {
    const char* name;
    Profile profile;
};

const ProfileCase kProfiles[] = {
    {"dense", Profile::kDense},         {"sparse", Profile::kSparse},
    {"dependent", Profile::kDependent}, {"specials", Profile::kSpecials},
    {"scattered", Profile::kScattered}, {"scattered specials", Profile::kScatteredSpecials},
};

// Blocks of 8, 16, 32, 64 and 128 pivots; register tiles of 12 columns, or 24 columns of 4 or
// 8 rows, with 8-, 4- and single-column remainders, 4-row groups; panels of 240 columns (n = 300
// and, for blocks of 64, n = 320, for blocks of 128, n = 400, have blocks with more columns to
// their right); the lanes of four rows, in one block of every step up to 8 unknowns (1 to 8) and
// in blocks of four whose last has 1, 2, 3 or 4 steps (9, 30, 31, 32).
const unsigned kSizes[] = {1,   2,   3,   4,   5,   6,   7,   8,   9,   15, 16,
                           17,  30,  31,  32,  33,  63,  64,  65,  95,  96, 97,
                           127, 128, 129, 159, 160, 161, 257, 300, 320, 400};

class DenseBlockedElimination : public ::testing::TestWithParam<PathCase> {
protected:
    void SetUp() override {
        if (GetParam().needs == Needs::kAvx2 && !DenseAvx2Available()) {
            GTEST_SKIP() << "this processor, or QUENMAR_ISA, does not allow AVX2";
        }
        if (GetParam().needs == Needs::kAvx512 && !DenseAvx512Available()) {
            GTEST_SKIP() << "this processor, or QUENMAR_ISA, does not allow AVX-512";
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
                ASSERT_EQ(log.ForeignCalls(), 0) << "a message or call from a worker thread";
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

// The elimination with every skipped row updated by a factor of 0 instead: what a kernel that
// runs a skipped row through a full tile would compute.
void EliminateWithZeroFactors(DenseReference& system) {
    const unsigned n = system.n;
    for (std::size_t i = 1; i <= n; ++i) {
        if (DenseReference::IsZero(system.A(i, i))) {
            system.A(i, i) = 1e-13;
        }
        for (std::size_t j = 1; j <= n; ++j) {
            if (j == i) {
                continue;
            }
            const double f =
                DenseReference::IsZero(system.A(j, i)) ? 0.0 : system.A(j, i) / system.A(i, i);
            for (std::size_t k = i; k <= n; ++k) {
                const double product = f * system.A(i, k);
                system.A(j, k) = system.A(j, k) - product;
            }
            const double product = f * system.A(i, 0);
            system.A(j, 0) = system.A(j, 0) - product;
        }
    }
}

// The scattered systems must hold skipped rows whose result a factor of 0 would change (-0
// turned into +0, 0 times an infinity or a NaN), or they prove nothing about skipping.
TEST(DenseBlockedEliminationSystems, ScatteredRowsSkipWhereAFactorOfZeroWouldDiffer) {
    for (const Profile profile : {Profile::kScattered, Profile::kScatteredSpecials}) {
        DenseReference expected = BlockedTestMatrix::Make(300, profile, 0x5CA7);
        DenseReference zero_factors = expected;
        expected.Eliminate();
        EliminateWithZeroFactors(zero_factors);
        EXPECT_FALSE(SameMatrix(zero_factors.a, expected)) << static_cast<int>(profile);
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, DenseBlockedElimination, ::testing::ValuesIn(kPaths),
                         [](const ::testing::TestParamInfo<PathCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
