// The cutting of a block's rows and columns into ranges for the threads: every row in exactly one
// range, ranges on whole passes (which keeps their places in the working storage apart), never
// more ranges than the kernel has room for, whatever the thread count.
#include "equation_group/dense/DenseRanges.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace {

using quenmar::equation_group::CutDenseRowRanges;
using quenmar::equation_group::DenseColumnSpan;
using quenmar::equation_group::kDenseMaxRowRanges;

struct RowCase {
    std::size_t others;
    unsigned threads;
};

// Few rows, rows that are no multiple of a pass, large systems, and thread counts far above
// any machine's cores (the count may be set so), where the cap on the ranges holds.
const RowCase kRowCases[] = {
    {0, 8},    {1, 1},     {7, 2},    {31, 8},    {33, 3},      {536, 2},      {667, 3},
    {3936, 8}, {3937, 15}, {4000, 1}, {8191, 64}, {9000, 1000}, {20000, 5000}, {65536, 4096},
};

TEST(DenseRowRanges, CoverEveryRowOnceOnWholePassesWithinTheirRoom) {
    constexpr std::size_t kLeast = 32;
    constexpr std::size_t kMultiple = 8;
    for (const RowCase& c : kRowCases) {
        SCOPED_TRACE(::testing::Message() << c.others << " rows, " << c.threads << " threads");
        std::vector<std::size_t> start(kDenseMaxRowRanges + 1, ~std::size_t(0));
        const std::size_t ranges =
            CutDenseRowRanges(c.others, c.threads, kLeast, kMultiple, start.data());
        ASSERT_LE(ranges, kDenseMaxRowRanges);
        EXPECT_EQ(start[0], 0u);
        if (c.others == 0) {
            EXPECT_EQ(ranges, 0u);
            continue;
        }
        if (c.threads == 1) {
            EXPECT_EQ(ranges, 1u);
        }
        ASSERT_GE(ranges, 1u);
        EXPECT_EQ(start[ranges], c.others);
        for (std::size_t r = 0; r < ranges; ++r) {
            ASSERT_LT(start[r], start[r + 1]) << "range " << r;
            EXPECT_EQ(start[r] % kMultiple, 0u) << "range " << r;
            if (r + 1 < ranges) {
                EXPECT_GE(start[r + 1] - start[r], kLeast) << "range " << r;
            }
        }
    }
}

TEST(DenseColumnSpan, WholeTilesOfAtLeastTheLeastOrTheWholeWidthOnOneThread) {
    struct ColumnCase {
        std::size_t width;
        unsigned threads;
    };
    const ColumnCase cases[] = {{0, 1},    {5, 1},    {4001, 1}, {1, 8},      {100, 8},
                                {3937, 8}, {3937, 2}, {240, 15}, {4001, 1000}};
    constexpr std::size_t kTile = 12;
    for (const ColumnCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << " columns, " << c.threads << " threads");
        const std::size_t span = DenseColumnSpan(c.width, c.threads, kTile, 2);
        if (c.threads == 1) {
            EXPECT_EQ(span, c.width > 0 ? c.width : 1);
            continue;
        }
        EXPECT_EQ(span % kTile, 0u);
        EXPECT_GE(span, 2 * kTile);
    }
}

} // namespace
