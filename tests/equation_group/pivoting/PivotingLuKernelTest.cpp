// Every path of the pivoting factorisation against the literal LU, bit for bit: the factors, the
// row exchanges, where a zero pivot stops and the progress reports, on sizes at every block and
// tile edge, with ties, signed zeros, subnormals, NaN, infinities and zero columns.
#include "PivotingLuReference.h"

#include "equation_group/dense/DenseDispatch.h"
#include "equation_group/pivoting/PivotingLu.h"
#include "equation_group/pivoting/PivotingLuSmall.h"
#include "helpers/NaNRule.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <limits>
#include <map>
#include <ostream>
#include <random>
#include <utility>
#include <vector>

namespace {

namespace eg = quenmar::equation_group;
using eg::DenseInstructionSet;

struct PathCase {
    const char* name;
    eg::PivotingLuChoice choice; // unused where dispatched
    bool dispatched;
};

// googletest finds this by the argument's type and shows the name in its output, where it would
// otherwise dump the bytes of the struct.
void PrintTo(const PathCase& path, std::ostream* out) {
    *out << path.name;
}

constexpr auto kPortable = DenseInstructionSet::kPortable;
constexpr auto kAvx2 = DenseInstructionSet::kAvx2;
constexpr auto kAvx512 = DenseInstructionSet::kAvx512;

// clang-format off
const PathCase kPaths[] = {
    {"PortableUnblocked", {kPortable, 0, 1, false}, false},
    {"Portable16", {kPortable, 16, 1, false}, false},
    {"Portable32", {kPortable, 32, 1, false}, false},
    {"Portable64", {kPortable, 64, 1, false}, false},
    {"Portable128", {kPortable, 128, 1, false}, false},
    {"Avx2Unblocked", {kAvx2, 0, 1, false}, false},
    {"Avx2Blocks16", {kAvx2, 16, 1, false}, false},
    {"Avx2Blocks32", {kAvx2, 32, 1, false}, false},
    {"Avx2Blocks64", {kAvx2, 64, 1, false}, false},
    {"Avx2Blocks128", {kAvx2, 128, 1, false}, false},
    {"Avx512Unblocked", {kAvx512, 0, 1, false}, false},
    {"Avx512Blocks16", {kAvx512, 16, 1, false}, false},
    {"Avx512Blocks32", {kAvx512, 32, 1, false}, false},
    {"Avx512Blocks64", {kAvx512, 64, 1, false}, false},
    {"Avx512Blocks128", {kAvx512, 128, 1, false}, false},
    // The updates of each block split over threads: ranges taken in any order.
    {"Portable16Threads2", {kPortable, 16, 2, false}, false},
    {"Portable64Threads8", {kPortable, 64, 8, false}, false},
    {"Avx2Blocks16Threads3", {kAvx2, 16, 3, false}, false},
    {"Avx2Blocks32Threads8", {kAvx2, 32, 8, false}, false},
    {"Avx512Blocks16Threads2", {kAvx512, 16, 2, false}, false},
    {"Avx512Blocks32Threads3", {kAvx512, 32, 3, false}, false},
    {"Avx512Blocks64Threads8", {kAvx512, 64, 8, false}, false},
    {"Avx512Blocks128Threads3", {kAvx512, 128, 3, false}, false},
    // Each next panel factorised on one thread while the others update the rest.
    {"Portable16Threads2Ahead", {kPortable, 16, 2, true}, false},
    {"Portable32Threads8Ahead", {kPortable, 32, 8, true}, false},
    {"Avx2Blocks16Threads3Ahead", {kAvx2, 16, 3, true}, false},
    {"Avx2Blocks64Threads8Ahead", {kAvx2, 64, 8, true}, false},
    {"Avx512Blocks16Threads8Ahead", {kAvx512, 16, 8, true}, false},
    {"Avx512Blocks32Threads2Ahead", {kAvx512, 32, 2, true}, false},
    {"Avx512Blocks64Threads3Ahead", {kAvx512, 64, 3, true}, false},
    {"Avx512Blocks64Threads8Ahead", {kAvx512, 64, 8, true}, false},
    {"Avx512Blocks128Threads8Ahead", {kAvx512, 128, 8, true}, false},
    // Small systems in whole vectors; a larger n runs the unblocked form.
    {"PortableSmall", {kPortable, 0, 1, false, true}, false},
    {"Avx2Small", {kAvx2, 0, 1, false, true}, false},
    {"Avx512Small", {kAvx512, 0, 1, false, true}, false},
    {"Dispatched", {kPortable, 0, 0, false}, true},
};
// clang-format on

bool Runs(DenseInstructionSet set) {
    // The portable code falls to the default and can run anywhere; only the two vector sets have
    // to be asked for.
    switch (set) {
    case DenseInstructionSet::kAvx512:
        return eg::DenseAvx512Available();
    case DenseInstructionSet::kAvx2:
        return eg::DenseAvx2Available();
    default:
        return true;
    }
}

enum class Profile { kRandom, kTies, kSpecial, kGraded, kZeroColumn };

struct ProfileCase {
    const char* name;
    Profile profile;
};

const ProfileCase kProfiles[] = {
    {"random", Profile::kRandom},
    {"ties and zeros", Profile::kTies},
    {"subnormals, signed zeros, NaN, infinities", Profile::kSpecial},
    {"graded rows", Profile::kGraded},
    {"a zero column", Profile::kZeroColumn},
};

// Sizes on the edges of the tiles (4, 8, 12, 24 columns and rows), the blocks (16 to 128) and
// the dispatch's bounds.
const std::size_t kSizes[] = {1,  2,  3,  4,   5,   7,   8,   9,   11,  12,  13, 15, 16,
                              17, 23, 24, 25,  31,  32,  33,  47,  48,  49,  63, 64, 65,
                              95, 96, 97, 127, 128, 129, 130, 191, 200, 257, 401};

// The result depends on the arguments alone. ExpectSameAsLiteral relies on this: the reference and
// the path under test each build their matrix by a separate call and must get the same bits.
std::vector<double> MakeMatrix(std::size_t n, Profile profile, unsigned seed) {
    std::mt19937_64 random(seed * 1000003u + n);
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    std::vector<double> a(n * n);
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The draw below takes its index modulo 12, the length of this list, so both must change
    // together. The same holds for ties and its modulo 6.
    const double specials[] = {0.0,    -0.0,  5e-324, -5e-324, 1e-310, -2.5e-308,
                               1e-300, 1e300, inf,    -inf,    nan,    1.0};
    const double ties[] = {-2.0, -1.0, -0.0, 0.0, 1.0, 2.0};
    for (std::size_t i = 0; i < n; ++i) {
        // A power of two from 2^-60 to 2^60, as the remainder runs from 0 to 120. Multiplying by
        // it changes only the exponent, so graded rows gain no rounding. It is drawn for every
        // profile, used or not.
        const double scale = std::ldexp(1.0, static_cast<int>(random() % 121) - 60);
        for (std::size_t j = 0; j < n; ++j) {
            double& x = a[i * n + j];
            x = uniform(random);
            switch (profile) {
            case Profile::kTies:
                x = ties[random() % 6];
                break;
            case Profile::kSpecial:
                // About one element in 16 becomes special, so that ordinary values remain between
                // them.
                if (random() % 16 == 0) {
                    x = specials[random() % 12];
                }
                break;
            case Profile::kGraded:
                x *= scale;
                break;
            case Profile::kZeroColumn:
                // The zero column is at three quarters of the width, 12 for n = 16 and 0 for n =
                // 1, with the signs of its zeros mixed. Elimination leaves it zero, so the
                // factorisation must stop there after real steps before it.
                x = j == (n * 3) / 4 ? (random() % 2 == 0 ? 0.0 : -0.0) : x;
                break;
            case Profile::kRandom:
                break;
            }
        }
    }
    return a;
}

// The progress callback is a plain function without a context argument, so its reports go to this
// one list. It keeps growing until someone clears it: a test that reads it must clear it just
// before the run.
std::vector<std::pair<int, int>>& Reports() {
    static std::vector<std::pair<int, int>> reports;
    return reports;
}

// Appends without a lock, so the threaded paths too must never make two reports at the same time.
void Record(int step, int count) {
    Reports().emplace_back(step, count);
}

// The outcome of one run in a form that does not depend on the path's storage: a is n by n without
// padding, and end is the number of steps completed, n unless a zero pivot stopped the run.
struct Factorised {
    std::vector<double> a;
    std::vector<std::size_t> pivots;
    std::size_t end;
};

Factorised RunPath(const PathCase& path, const std::vector<double>& a, std::size_t n) {
    // The dispatched path takes its own storage, the others the padded one.
    const std::size_t stride =
        path.dispatched ? eg::PivotingLuStride(n) : eg::PivotingLuPaddedStride(n);
    // Elements outside the n by n matrix start as 0.0. They are storage for the path only and are
    // not compared afterwards.
    std::vector<double> storage(
        (path.dispatched ? eg::PivotingLuRows(n) : eg::PivotingLuPaddedRows(n)) * stride, 0.0);
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j) {
            storage[i * stride + j] = a[i * n + j];
        }
    }
    Factorised result;
    // Filled with the largest size_t, which is no row number, so a step whose pivot was never
    // written cannot pass for a correct one.
    result.pivots.assign(n, ~std::size_t(0));
    // The matrix is only a view: the factors are written into storage and the row exchanges
    // straight into result.pivots.
    const eg::PivotingLuMatrix m = {storage.data(), n, stride, result.pivots.data()};
    result.end = path.dispatched ? eg::FactorPivotingLu(m, &Record)
                                 : eg::FactorPivotingLuWith(path.choice, m, &Record);
    // Copies out the n by n part without the stride, so that the result can be compared index by
    // index with the literal LU.
    result.a.resize(n * n);
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j) {
            result.a[i * n + j] = storage[i * stride + j];
        }
    }
    return result;
}

// The references, made once for all paths.
const LiteralLu& Reference(std::size_t n, Profile profile, unsigned seed) {
    // The references handed out stay valid, because a std::map does not move its elements when
    // others are added.
    static std::map<std::pair<std::pair<std::size_t, int>, unsigned>, LiteralLu> cache;
    const auto key = std::make_pair(std::make_pair(n, static_cast<int>(profile)), seed);
    auto found = cache.find(key);
    // Looking first matters: emplace alone would have its argument computed, and so the whole
    // literal LU run, on every call.
    if (found == cache.end()) {
        found = cache.emplace(key, FactorLiterally(MakeMatrix(n, profile, seed), n)).first;
    }
    return found->second;
}

// Runs one path and compares its stopping step, pivots, matrix and reports with the literal LU. A
// failed ASSERT leaves only this function, so callers have to ask HasFatalFailure to stop their
// own loops.
void ExpectSameAsLiteral(const PathCase& path, std::size_t n, Profile profile, unsigned seed) {
    const LiteralLu& expected = Reference(n, profile, seed);
    Reports().clear();
    const Factorised actual = RunPath(path, MakeMatrix(n, profile, seed), n);
    ASSERT_EQ(actual.end, expected.end);
    // A step that meets a zero pivot still records its pivot row. With n = 16 and a stop at step
    // 12, entries 0 to 12 are compared, 13 in all; a complete run has n.
    const std::size_t filled = expected.end < n ? expected.end + 1 : n;
    for (std::size_t k = 0; k < filled; ++k) {
        ASSERT_EQ(actual.pivots[k], expected.pivots[k]) << "step " << k;
    }
    // FirstDifference gives the length n * n when nothing differs. The message indexes the arrays
    // with it, which is valid because it is evaluated only on a failure. For n = 5, index 13 is
    // row 2, column 3.
    const std::size_t at = nanrule::FirstDifference(actual.a, expected.a);
    ASSERT_EQ(at, n * n) << "row " << at / n << ", column " << at % n << ": " << actual.a[at]
                         << " for " << expected.a[at];
    // One report for each completed step, in order and counted from 1. The step that stops at a
    // zero pivot makes none.
    ASSERT_EQ(Reports().size(), expected.end);
    for (std::size_t k = 0; k < expected.end; ++k) {
        ASSERT_EQ(Reports()[k], std::make_pair(static_cast<int>(k + 1), static_cast<int>(n)));
    }
}

class PivotingLuPathTest : public testing::TestWithParam<PathCase> {
protected:
    // A skip here keeps the test body from running, which could otherwise execute instructions the
    // processor lacks. The dispatched path is not skipped, as its choice of instruction set is not
    // used.
    void SetUp() override {
        if (!GetParam().dispatched && !Runs(GetParam().choice.set)) {
            GTEST_SKIP() << "this processor, or QUENMAR_ISA, does not allow the instruction set";
        }
    }
};

TEST_P(PivotingLuPathTest, GivesTheLiteralLuBitForBit) {
    for (const ProfileCase& profile : kProfiles) {
        for (const std::size_t n : kSizes) {
            for (unsigned seed = 1; seed <= 2; ++seed) {
                SCOPED_TRACE(testing::Message()
                             << profile.name << ", n = " << n << ", seed " << seed);
                ExpectSameAsLiteral(GetParam(), n, profile.profile, seed);
                // Without this every later size would run and report as well, burying the first
                // failure.
                if (HasFatalFailure()) {
                    return;
                }
            }
        }
    }
}

// Every size the small path takes and a few past it, where the dispatch changes path: the first
// vector of each row is partly kept, partly updated, at each offset.
TEST_P(PivotingLuPathTest, GivesTheLiteralLuAtEverySmallSize) {
    for (const ProfileCase& profile : kProfiles) {
        for (std::size_t n = 1; n <= eg::kPivotingLuSmallMost + 9; ++n) {
            SCOPED_TRACE(testing::Message() << profile.name << ", n = " << n);
            // Seed 3 is not used by the test above, so sizes common to both are tried on other
            // matrices.
            ExpectSameAsLiteral(GetParam(), n, profile.profile, 3);
            if (HasFatalFailure()) {
                return;
            }
        }
    }
}

// A zero column on each edge of the blocks: the steps before it still reach the columns right
// of its block, so the matrix left behind is the literal one's.
TEST_P(PivotingLuPathTest, StopsAtAZeroColumnWithTheLiteralState) {
    const std::size_t n = 150;
    for (const std::size_t column :
         {0u, 1u, 15u, 16u, 17u, 31u, 32u, 33u, 63u, 64u, 65u, 127u, 128u, 129u, 149u}) {
        SCOPED_TRACE(testing::Message() << "column " << column);
        std::vector<double> a = MakeMatrix(n, Profile::kRandom, 7);
        for (std::size_t i = 0; i < n; ++i) {
            // Written over the finished random matrix, with zeros of both signs: the search for a
            // pivot must take -0.0 for zero as well.
            a[i * n + column] = i % 3 == 0 ? -0.0 : 0.0;
        }
        const LiteralLu expected = FactorLiterally(a, n);
        // Makes sure of the test itself: the random columns before the zero one must not have
        // stopped the literal LU earlier.
        ASSERT_EQ(expected.end, column);
        Reports().clear();
        const Factorised actual = RunPath(GetParam(), a, n);
        ASSERT_EQ(actual.end, column);
        ASSERT_EQ(nanrule::FirstDifference(actual.a, expected.a), n * n);
        // Up to and including the zero column, whose step also records a pivot row. For column 0
        // that is one pivot and no report.
        for (std::size_t k = 0; k <= column; ++k) {
            ASSERT_EQ(actual.pivots[k], expected.pivots[k]);
        }
        ASSERT_EQ(Reports().size(), column);
    }
}

// Runs each test once for every row of kPaths. The names become part of the test names, so they
// must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Paths, PivotingLuPathTest, testing::ValuesIn(kPaths),
                         [](const testing::TestParamInfo<PathCase>& info) {
                             return std::string(info.param.name);
                         });

// The pivot rule itself, on columns a vector search could get wrong.
TEST(PivotingLuPivotRule, TakesTheFirstLargestAndNeverANaN) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        std::vector<double> column;
        std::size_t pivot;
    };
    // Pivots are row numbers from 0. In the second column the only nonzero value is the subnormal
    // 1e-320, so row 3 must win, which it would not if subnormals were flushed to zero. A NaN on
    // the diagonal stays because no comparison with it is true.
    const Case cases[] = {
        {"tie goes to the lowest row", {1.0, -3.0, 3.0, -3.0}, 1},
        {"-0.0 and 0.0 tie", {0.0, -0.0, 0.0, 1e-320}, 3},
        {"NaN below is passed over", {1.0, nan, 2.0, nan}, 2},
        {"NaN on the diagonal stays", {nan, 5.0, 7.0, 1.0}, 0},
        {"infinity beats everything",
         {1e308, -std::numeric_limits<double>::infinity(), 1.0, 2.0},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t n = c.column.size();
        std::vector<double> a(n * n, 0.0);
        for (std::size_t i = 0; i < n; ++i) {
            a[i * n] = c.column[i];
            a[i * n + i] += 1.0; // nonsingular after the first step where the column allows
        }
        // The loop also added 1.0 to the first element, as it lies on the diagonal, so the value
        // under test is put back. The first case then has the rows (1, 0, 0, 0), (-3, 1, 0, 0),
        // (3, 0, 1, 0) and (-3, 0, 0, 1).
        a[0] = c.column[0];
        for (const PathCase& path : kPaths) {
            // Passes over single paths, where a GTEST_SKIP would end the whole test.
            if (!path.dispatched && !Runs(path.choice.set)) {
                continue;
            }
            SCOPED_TRACE(path.name);
            const Factorised result = RunPath(path, a, n);
            // Only the first pivot is checked, since later steps work on values the elimination
            // has changed. EXPECT lets the remaining paths and columns run after a failure.
            EXPECT_EQ(result.pivots[0], c.pivot);
        }
    }
}

} // namespace
