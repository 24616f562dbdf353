// The working storage of the blocked elimination: one allocation of doubles, one of flags, one of
// row numbers, cut into the parts of DenseBlockedScratch.
#include "equation_group/dense/DenseBlockedWorkspace.h"

namespace quenmar::equation_group {

namespace {

std::size_t Doubles(std::size_t n, std::size_t b) {
    return b + b + b * (b + 1) + b * b + b * n + 3 * (n + kDenseTileRows) * b + n + 2;
}

std::size_t Plans(std::size_t n) {
    return n / kDenseTileRows + 2;
}

std::size_t Bytes(std::size_t n, std::size_t b) {
    return b + b * b + (n + kDenseTileRows) * b + Plans(n) * kDenseMixedPlanBytes;
}

} // namespace

// Sized for blocks of `b` pivots: small systems, which run small blocks, then allocate and clear
// no more than they use.
DenseBlockedWorkspace::DenseBlockedWorkspace(unsigned n, std::size_t b)
    : doubles_(Doubles(n, b)), bytes_(Bytes(n, b)), rows_(2 * std::size_t(n)) {
    const std::size_t count = n;
    double* next = doubles_.data();
    const auto take = [&next](std::size_t size) {
        double* const part = next;
        next += size;
        return part;
    };
    scratch_.pivots = take(b);
    scratch_.zero_pivots = take(b);
    scratch_.pivot_heads = take(b * (b + 1));
    scratch_.block_factors = take(b * b);
    scratch_.pivot_tails = take(b * count);
    scratch_.full_factors = take((count + kDenseTileRows) * b);
    scratch_.mixed_factors = take((count + kDenseTileRows) * b);
    scratch_.mixed_masks = take((count + kDenseTileRows) * b);
    scratch_.zero_row = take(count + 2);
    scratch_.replaced = bytes_.data();
    scratch_.block_active = bytes_.data() + b;
    scratch_.mixed_take = scratch_.block_active + b * b;
    scratch_.mixed_plans = scratch_.mixed_take + (count + kDenseTileRows) * b;
    scratch_.full_rows = rows_.data();
    scratch_.mixed_rows = rows_.data() + count;
}

} // namespace quenmar::equation_group
