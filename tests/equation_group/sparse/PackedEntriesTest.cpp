// The packed entry list against a plain vector of pairs: every bit pattern and key distance
// comes back, lookups find what is there and nothing else, a rollback forgets exactly the newer
// entries; a run appended at once gives the list that appending its entries one by one gives.
#include "equation_group/sparse/PackedEntries.h"
#include "SubnormalMode.h"
#include "helpers/Bits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <utility>
#include <vector>

namespace {

using quenmar::equation_group::PackedEntries;
using Entries = std::vector<std::pair<int, double>>;

double FromBits(std::uint64_t bits) {
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

::testing::AssertionResult Holds(const PackedEntries& packed, const Entries& expected) {
    if (packed.Size() != expected.size()) {
        return ::testing::AssertionFailure()
               << "size " << packed.Size() << ", expected " << expected.size();
    }
    Entries visited;
    packed.ForEach([&](int key, double value) { visited.emplace_back(key, value); });
    for (std::size_t e = 0; e < expected.size(); ++e) {
        if (e >= visited.size() || visited[e].first != expected[e].first ||
            !SameBits(visited[e].second, expected[e].second)) {
            return ::testing::AssertionFailure() << "ForEach differs at entry " << e;
        }
        double found = 0.0;
        if (!packed.Find(expected[e].first, found) || !SameBits(found, expected[e].second)) {
            return ::testing::AssertionFailure() << "Find misses key " << expected[e].first;
        }
    }
    if (visited.size() != expected.size()) {
        return ::testing::AssertionFailure() << "ForEach visits " << visited.size();
    }
    // Keys just beside the present ones, where they are absent.
    for (std::size_t e = 0; e < expected.size(); ++e) {
        for (const long long near :
             {(long long)expected[e].first - 1, (long long)expected[e].first + 1}) {
            if (near < INT_MIN || near > INT_MAX) {
                continue;
            }
            const bool present = (e > 0 && expected[e - 1].first == near) ||
                                 (e + 1 < expected.size() && expected[e + 1].first == near);
            double found = -7.0;
            if (!present && packed.Find(static_cast<int>(near), found)) {
                return ::testing::AssertionFailure() << "Find sees absent key " << near;
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// Values whose bits are easy to lose: the sign of zero, NaN payloads, subnormals, and patterns
// on both sides of the one-byte form (powers of two from 2^-112 to 2^15) and of the two-byte
// form (low 48 bits zero).
const std::uint64_t kAwkwardBits[] = {
    0x0000000000000000, // +0.0
    0x8000000000000000, // -0.0
    0x7FF0000000000000, // +inf
    0xFFF0000000000000, // -inf
    0x7FF8000000000000, // quiet NaN
    0xFFF8000000000000, // negative quiet NaN
    0x7FF0000000000001, // signalling NaN, payload in the lowest bit
    0x7FF4000000000000, // signalling NaN, payload in the top fraction bits
    0xFFFFFFFFFFFFFFFF, // negative NaN, every payload bit
    0x7FF8000000000F00, // quiet NaN with a low payload
    0x0000000000000001, // smallest subnormal
    0x800FFFFFFFFFFFFF, // largest negative subnormal
    0x0008000000000000, // subnormal that fits two bytes
    0x0010000000000000, // DBL_MIN
    0x3FF0000000000000, // 1.0
    0xBFF8000000000000, // -1.5
    0x3FF0800000000000, // 1 + 2^-5: the fifth fraction bit, one past the two-byte form
    0x3FF0000000000001, // 1 + 2^-52
    0x3FF0010000000000, // the lowest bit of the two-byte form's neighbour
    0x3FB999999999999A, // 0.1
    0x7FEFFFFFFFFFFFFF, // DBL_MAX
    0xC3E0000000000000, // -2^63
    0x38F0000000000000, // 2^-112
    0xB8F0000000000000, // -2^-112
    0x38E0000000000000, // 2^-113
    0x40E0000000000000, // 2^15
    0xC0E0000000000000, // -2^15
    0x40F0000000000000, // 2^16
    0x3CB0000000000000, // 2^-52
    0x3CB8000000000000, // 1.5 * 2^-52
};

TEST(PackedEntries, EveryValueAndKeyDistanceComesBack) {
    struct DistanceCase {
        const char* name;
        int first;
        long long distance; // 0: random distances from 1 to 2^20
    };
    const DistanceCase cases[] = {
        {"distance 1", 1, 1},
        {"distance 31, the longest in one byte", 5, 31},
        {"distance 32", 5, 32},
        {"distance 127", 0, 127},
        {"distance 128", 0, 128},
        {"distance 4095, the longest in two bytes", -100000, 4095},
        {"distance 4096", -100000, 4096},
        {"distance 16383", 3, 16383},
        {"distance 2^20 + 1", INT_MIN, (1 << 20) + 1},
        {"from INT_MIN in strides of 2^27", INT_MIN, 1 << 27},
        {"random distances", 1, 0},
    };
    std::vector<std::uint64_t> bits(std::begin(kAwkwardBits), std::end(kAwkwardBits));
    std::mt19937_64 rng(11);
    for (int r = 0; r < 300; ++r) {
        const std::uint64_t random = rng();
        bits.push_back(random);
        bits.push_back(random & ~((std::uint64_t(1) << 48) - 1)); // the two-byte form
    }
    for (const DistanceCase& c : cases) {
        SCOPED_TRACE(c.name);
        PackedEntries packed;
        Entries expected;
        long long key = c.first;
        for (std::size_t e = 0; e < bits.size() && key <= INT_MAX; ++e) {
            const double value = FromBits(bits[e]);
            packed.Append(static_cast<int>(key), value);
            expected.emplace_back(static_cast<int>(key), value);
            key += c.distance != 0 ? c.distance : 1 + static_cast<long long>(rng() % (1 << 20));
        }
        ASSERT_GT(expected.size(), 20u);
        EXPECT_TRUE(Holds(packed, expected));
    }
}

TEST(PackedEntries, TheExtremeKeysAndDistances) {
    PackedEntries packed;
    packed.Append(INT_MIN, 1.0);
    packed.Append(INT_MAX, -2.0); // the whole range in one step
    EXPECT_TRUE(Holds(packed, {{INT_MIN, 1.0}, {INT_MAX, -2.0}}));
    double found = 0.0;
    EXPECT_FALSE(packed.Find(0, found));
    PackedEntries alone;
    alone.Append(INT_MAX, 3.0);
    EXPECT_TRUE(Holds(alone, {{INT_MAX, 3.0}}));
    EXPECT_FALSE(alone.Find(INT_MIN, found));
}

TEST(PackedEntries, LookupsAroundTheIndexStrides) {
    constexpr std::size_t kStride = PackedEntries::kStride;
    for (const std::size_t count : {std::size_t(0), std::size_t(1), kStride - 1, kStride,
                                    kStride + 1, 2 * kStride, 5 * kStride + 3}) {
        SCOPED_TRACE(::testing::Message() << count << " entries");
        PackedEntries packed;
        Entries expected;
        std::mt19937_64 rng(count);
        int key = -50;
        for (std::size_t e = 0; e < count; ++e) {
            key += 1 + static_cast<int>(rng() % 3); // neighbours present and absent
            packed.Append(key, static_cast<double>(e) + 0.25);
            expected.emplace_back(key, static_cast<double>(e) + 0.25);
        }
        EXPECT_TRUE(Holds(packed, expected));
        // Every key from before the first to after the last.
        std::size_t next = 0;
        for (int k = -60; k <= key + 5; ++k) {
            double found = -1.0;
            const bool present = next < expected.size() && expected[next].first == k;
            ASSERT_EQ(packed.Find(k, found), present) << "key " << k;
            if (present) {
                ASSERT_EQ(found, expected[next].second) << "key " << k;
                ++next;
            }
        }
    }
}

// After the first key (a longer distance, from the bottom of the key range), each entry one
// column on takes a byte and its value one, two or eight.
TEST(PackedEntries, TakesTwoBytesForAPowerOfTwoOneColumnOn) {
    struct SizeCase {
        const char* name;
        double value;
        std::size_t bytes;
    };
    const SizeCase cases[] = {
        {"0.5", 0.5, 2},
        {"-2^-112", -std::ldexp(1.0, -112), 2},
        {"2^-113", std::ldexp(1.0, -113), 3},
        {"2^15", 32768.0, 2},
        {"-2^16", -65536.0, 3},
        {"-0.0", -0.0, 3},
        {"-inf", -HUGE_VAL, 3},
        {"-1.9375", -1.9375, 3},
        {"1 + 2^-5", 1.03125, 9},
        {"0.1", 0.1, 9},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.name);
        PackedEntries packed;
        packed.Append(1, c.value);
        const std::size_t first = packed.Bytes();
        for (int k = 2; k <= 1000; ++k) {
            packed.Append(k, c.value);
        }
        EXPECT_EQ(packed.Bytes() - first, 999 * c.bytes);
    }
}

TEST(PackedEntries, RollBackForgetsTheNewerEntriesOnly) {
    for (const std::size_t kept :
         {std::size_t(0), std::size_t(31), std::size_t(32), std::size_t(33), std::size_t(70)}) {
        SCOPED_TRACE(::testing::Message() << kept << " entries kept");
        PackedEntries packed;
        Entries expected;
        for (std::size_t e = 0; e < kept; ++e) {
            packed.Append(static_cast<int>(2 * e), static_cast<double>(e));
            expected.emplace_back(static_cast<int>(2 * e), static_cast<double>(e));
        }
        const PackedEntries::Mark mark = packed.End();
        for (std::size_t e = kept; e < kept + 40; ++e) {
            packed.Append(static_cast<int>(2 * e), 0.1 * static_cast<double>(e));
        }
        packed.RollBack(mark);
        ASSERT_TRUE(Holds(packed, expected));
        // Appending goes on from the last kept key.
        const int next = kept == 0 ? -5 : expected.back().first + 1;
        packed.Append(next, -3.0);
        expected.emplace_back(next, -3.0);
        packed.ShrinkToFit();
        EXPECT_TRUE(Holds(packed, expected));
        PackedEntries moved(std::move(packed));
        EXPECT_TRUE(Holds(moved, expected));
        EXPECT_TRUE(Holds(packed, {})); // NOLINT(bugprone-use-after-move): left empty
    }
}

// A run as windows leave them: mostly zeros of either sign, powers of two a few columns apart,
// now and then a value of any bit pattern, a NaN or a subnormal.
std::vector<double> RandomRun(std::mt19937_64& rng, std::size_t length, double density) {
    std::vector<double> run(length);
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    for (double& value : run) {
        if (chance(rng) >= density) {
            value = rng() % 5 == 0 ? -0.0 : 0.0;
            continue;
        }
        switch (rng() % 6) {
        case 0:
            value = FromBits(rng());
            break;
        case 1:
            value = FromBits(kAwkwardBits[rng() % (sizeof kAwkwardBits / sizeof kAwkwardBits[0])]);
            break;
        default:
            // Signed powers of two on both sides of the one-byte form's range.
            value = std::ldexp(rng() % 2 == 0 ? 1.0 : -1.0, static_cast<int>(rng() % 140) - 120);
            break;
        }
    }
    return run;
}

// The list the one-by-one Append gives for the run, and the run's expected entries.
void AppendOneByOne(PackedEntries& packed, Entries& expected, int first_key,
                    const std::vector<double>& run) {
    for (std::size_t e = 0; e < run.size(); ++e) {
        if (run[e] != 0.0) {
            const int key = first_key + static_cast<int>(e);
            packed.Append(key, run[e]);
            expected.emplace_back(key, run[e]);
        }
    }
}

::testing::AssertionResult SameList(const PackedEntries& batched, const PackedEntries& single,
                                    const Entries& expected) {
    const PackedEntries::Mark a = batched.End();
    const PackedEntries::Mark b = single.End();
    if (a.bytes != b.bytes || a.count != b.count || a.last != b.last) {
        return ::testing::AssertionFailure() << "ends at " << a.bytes << " bytes, " << a.count
                                             << " entries, expected " << b.bytes << ", " << b.count;
    }
    return Holds(batched, expected);
}

// Runs of every length around the scan's 64 columns, from an empty list, after a far key and
// after a key one column below, at densities from none to all; each run is appended to the same
// lists in turn, so that index points and growth fall anywhere in a run.
TEST(PackedEntries, AppendRunGivesTheListOfAppendingOneByOne) {
    const std::size_t lengths[] = {0, 1, 2, 3, 5, 31, 63, 64, 65, 127, 128, 129, 200, 1000};
    const double densities[] = {0.0, 0.05, 0.12, 0.5, 1.0};
    std::mt19937_64 rng(23);
    for (const double density : densities) {
        for (const int start : {INT_MIN, -7, 0, 1000}) {
            SCOPED_TRACE(::testing::Message() << "density " << density << ", from key " << start);
            PackedEntries batched;
            PackedEntries single;
            Entries expected;
            if (start != INT_MIN) {
                // An entry far below the first run, or just below it.
                batched.Append(start - 1 - (start == 0 ? 5000 : 0), 3.5);
                single.Append(start - 1 - (start == 0 ? 5000 : 0), 3.5);
                expected.emplace_back(start - 1 - (start == 0 ? 5000 : 0), 3.5);
            }
            long long key = start;
            for (int round = 0; round < 3; ++round) {
                for (const std::size_t length : lengths) {
                    SCOPED_TRACE(::testing::Message()
                                 << "round " << round << ", length " << length);
                    const std::vector<double> run = RandomRun(rng, length, density);
                    batched.AppendRun(static_cast<int>(key), run.data(), run.size());
                    AppendOneByOne(single, expected, static_cast<int>(key), run);
                    ASSERT_TRUE(SameList(batched, single, expected));
                    // The next run starts right after this one or some way on.
                    key += static_cast<long long>(length) +
                           static_cast<long long>(rng() % 3) * (rng() % 2 == 0 ? 1 : 40);
                }
            }
        }
    }
}

// The runs' first columns up to the top of the key range, and each single column of a chunk.
TEST(PackedEntries, AppendRunAtTheEdgesOfItsChunks) {
    for (std::size_t column = 0; column < 130; ++column) {
        SCOPED_TRACE(::testing::Message() << "column " << column);
        std::vector<double> run(130, 0.0);
        run[column] = column % 2 == 0 ? 0.5 : -0.1;
        PackedEntries batched;
        PackedEntries single;
        Entries expected;
        const int first = INT_MAX - 129;
        batched.AppendRun(first, run.data(), run.size());
        AppendOneByOne(single, expected, first, run);
        ASSERT_TRUE(SameList(batched, single, expected));
    }
}

#ifdef QUENMAR_TEST_HAS_SUBNORMAL_MODES
// Where subnormals count as zero, a subnormal in a run is no entry, as the comparison in the
// one-by-one loop says.
TEST(PackedEntries, AppendRunTakesZeroAsTheProcessorDoes) {
    std::mt19937_64 rng(29);
    std::vector<double> run = RandomRun(rng, 300, 0.3);
    for (std::size_t e = 0; e < run.size(); e += 7) {
        run[e] = FromBits((rng() & 0x000FFFFFFFFFFFFFu) | (rng() % 2 == 0 ? 0 : 1ull << 63));
    }
    for (const SubnormalModeCase& mode : kSubnormalModeCases) {
        SCOPED_TRACE(mode.name);
        SubnormalMode subnormals(mode.bits);
        PackedEntries batched;
        PackedEntries single;
        Entries expected;
        batched.AppendRun(1, run.data(), run.size());
        AppendOneByOne(single, expected, 1, run);
        EXPECT_TRUE(SameList(batched, single, expected));
    }
}
#endif

} // namespace
