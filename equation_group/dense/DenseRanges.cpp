// The cutting of a block's rows and columns into ranges for the threads.
#include "equation_group/dense/DenseRanges.h"

namespace quenmar::equation_group {

namespace {

// Needs a `multiple` above 0; RoundUp(10, 4) is 13 / 4 * 4 = 12.
std::size_t RoundUp(std::size_t value, std::size_t multiple) {
    return (value + multiple - 1) / multiple * multiple;
}

} // namespace

std::size_t CutDenseRowRanges(std::size_t others, unsigned threads, std::size_t least,
                              std::size_t multiple, std::size_t* start) {
    start[0] = 0;
    if (others == 0) {
        return 0;
    }
    if (threads <= 1) {
        start[1] = others;
        return 1;
    }
    // No more ranges than there is room for, whatever the thread count.
    std::size_t smallest = (others + kDenseMaxRowRanges - 1) / kDenseMaxRowRanges;
    smallest = RoundUp(smallest > least ? smallest : least, multiple);
    const std::size_t share = 2 * std::size_t(threads);
    std::size_t ranges = 0;
    // With 100 rows, 2 threads, least 8 and multiple 4, share is 4 and the ranges hold 28, 20, 16,
    // 12, 8, 8 and 8 rows.
    for (std::size_t k = 0; k < others; ++ranges) {
        std::size_t rows = RoundUp((others - k + share - 1) / share, multiple);
        rows = rows < smallest ? smallest : rows;
        // The last range takes whatever is left, so it may be shorter than `smallest` and the
        // final bound is exactly `others`.
        k = others - k > rows ? k + rows : others;
        start[ranges + 1] = k;
    }
    return ranges;
}

std::size_t DenseColumnSpan(std::size_t width, unsigned threads, std::size_t tile,
                            std::size_t least_tiles) {
    if (threads <= 1) {
        // With one thread, a width of 0 still gives a span of 1, so a loop can step by it.
        return width > 0 ? width : 1;
    }
    const std::size_t share = 2 * std::size_t(threads);
    // Both divisions round up: 100 columns in tiles of 12 are 9 tiles, which over 4 shares makes 3
    // tiles, or 36 columns.
    std::size_t tiles = ((width + tile - 1) / tile + share - 1) / share;
    tiles = tiles < least_tiles ? least_tiles : tiles;
    return tiles * tile;
}

} // namespace quenmar::equation_group
