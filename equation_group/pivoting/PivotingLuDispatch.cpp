// Every choice of the pivoting factorisation: the instruction set, blocks or none, the block
// size and the threads, and what runs where a choice cannot be had.
#include "equation_group/pivoting/PivotingLu.h"
#include "equation_group/pivoting/PivotingLuSmall.h"
#include "equation_group/pivoting/PivotingLuUnits.h"
#include "support/SolverThreads.h"

#include <memory>
#include <new>

namespace quenmar::equation_group {

namespace {

// Up to this many unknowns the small path, in whole vectors, beats both the plain form and
// blocks (bench/dense: about 1.5x the blocked path's speed at 48 to 64, even at about 110).
constexpr std::size_t kSmallUpTo = 96;
static_assert(kSmallUpTo <= kPivotingLuSmallMost, "the small path takes them all");
// Below this many unknowns one pass over the whole matrix beats blocks (bench/dense); what the
// small path does not take runs so.
constexpr std::size_t kBlockedFrom = 48;
// From this many unknowns the updates of each block are split over the solver's threads: below
// it the serial panel and the waking of the workers leave them nothing to gain (bench/dense).
constexpr std::size_t kThreadsFrom = 1500;
// Blocks of 16 steps serve best below this many unknowns, of 64 from there on.
constexpr std::size_t kLargeBlocksFrom = 400;

DenseInstructionSet Runnable(DenseInstructionSet set) {
    if (set == DenseInstructionSet::kAvx512 && !DenseAvx512Available()) {
        set = DenseInstructionSet::kAvx2;
    }
    if (set == DenseInstructionSet::kAvx2 && !DenseAvx2Available()) {
        set = DenseInstructionSet::kPortable;
    }
    return set;
}

std::size_t BlockFor(std::size_t n) {
    return n < kLargeBlocksFrom ? 16 : 64;
}

std::size_t Allowed(std::size_t block) {
    for (const std::size_t size : kPivotingLuBlockSizes) {
        if (size == block) {
            return block;
        }
    }
    return kPivotingLuBlockSizes[sizeof kPivotingLuBlockSizes / sizeof(std::size_t) - 1];
}

std::size_t Run(DenseInstructionSet set, const PivotingLuMatrix& m, DenseProgress progress,
                const PivotingLuScratch* scratch, std::size_t block) {
    switch (set) {
    case DenseInstructionSet::kAvx512:
        return FactorPivotingLuAvx512(m, progress, scratch, block);
    case DenseInstructionSet::kAvx2:
        return FactorPivotingLuAvx2(m, progress, scratch, block);
    default:
        return FactorPivotingLuPortable(m, progress, scratch, block);
    }
}

std::size_t RunSmall(DenseInstructionSet set, const PivotingLuMatrix& m, DenseProgress progress) {
    switch (set) {
    case DenseInstructionSet::kAvx512:
        return FactorPivotingLuSmallAvx512(m, progress);
    case DenseInstructionSet::kAvx2:
        return FactorPivotingLuSmallAvx2(m, progress);
    default:
        return FactorPivotingLuSmallPortable(m, progress);
    }
}

} // namespace

std::size_t PivotingLuStride(std::size_t n) {
    if (n <= kSmallUpTo) {
        return (n + kPivotingLuSmallStrideMultiple - 1) / kPivotingLuSmallStrideMultiple *
               kPivotingLuSmallStrideMultiple;
    }
    return n < kBlockedFrom ? n : PivotingLuPaddedStride(n);
}

std::size_t PivotingLuRows(std::size_t n) {
    return n < kBlockedFrom ? n : PivotingLuPaddedRows(n);
}

std::size_t PivotingLuPaddedStride(std::size_t n) {
    // Room for a 24-column tile that starts at column n - 1.
    std::size_t stride = (n + 24 + 7) / 8 * 8;
    if (stride % 512 == 0) {
        stride += 8;
    }
    return stride;
}

std::size_t PivotingLuPaddedRows(std::size_t n) {
    return n + kPivotingLuPaddingRows;
}

PivotingLuChoice ChoosePivotingLu(std::size_t n) {
    const DenseInstructionSet set = DenseBestInstructionSet();
    if (n <= kSmallUpTo) {
        return {set, 0, 1, false, true};
    }
    if (n < kBlockedFrom) {
        return {set, 0, 1, false};
    }
    const unsigned threads = n >= kThreadsFrom ? platform::SolverThreadCount() : 1u;
    return {set, BlockFor(n), threads, threads > 1};
}

std::size_t FactorPivotingLu(const PivotingLuMatrix& m, DenseProgress progress) {
    return FactorPivotingLuWith(ChoosePivotingLu(m.n), m, progress);
}

std::size_t FactorPivotingLuWith(const PivotingLuChoice& choice, const PivotingLuMatrix& m,
                                 DenseProgress progress) {
    const DenseInstructionSet set = Runnable(choice.set);
    if (choice.small && PivotingLuSmallTakes(m)) {
        return RunSmall(set, m, progress);
    }
    if (choice.block == 0 || m.n == 0) {
        return Run(set, m, progress, nullptr, 0);
    }
    const std::size_t block = Allowed(choice.block);
    std::unique_ptr<double[]> rows;
    std::unique_ptr<double[]> factors;
    try {
        rows.reset(new double[block * m.stride]);
        factors.reset(new double[block * (m.n + kPivotingLuPaddingRows)]);
    } catch (const std::bad_alloc&) {
        // Without blocks no storage is needed, and the bits are the same.
        return Run(set, m, progress, nullptr, 0);
    }
    const unsigned threads = choice.threads > 0 ? choice.threads : 1u;
    std::unique_ptr<double[]> ahead_rows;
    std::unique_ptr<double[]> ahead_factors;
    if (choice.lookahead && threads > 1) {
        try {
            ahead_rows.reset(new double[block * m.stride]);
            ahead_factors.reset(new double[block * (m.n + kPivotingLuPaddingRows)]);
        } catch (const std::bad_alloc&) {
            // The panels then wait for the updates; the bits are the same.
            ahead_rows.reset();
        }
    }
    const PivotingLuScratch scratch = {rows.get(), factors.get(), threads,
                                       ahead_rows ? ahead_rows.get() : nullptr,
                                       ahead_rows ? ahead_factors.get() : nullptr};
    return Run(set, m, progress, &scratch, block);
}

} // namespace quenmar::equation_group
