// Runs the blocked elimination: its working storage and the choice of instruction set.
#include "equation_group/DenseEliminationBlocked.h"
#include "platform/CpuFeatures.h"

#include <new>
#include <optional>
#include <vector>

namespace quenmar::equation_group {

namespace {

class DenseBlockedWorkspace {
public:
    // Sized for blocks of `b` pivots: small systems, which run small blocks, then allocate and
    // clear no more than they use.
    DenseBlockedWorkspace(unsigned n, std::size_t b)
        : doubles_(Doubles(n, b)), bytes_(b * (b + 1)), rows_(2 * std::size_t(n)) {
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
        scratch_.full_rows = rows_.data();
        scratch_.mixed_rows = rows_.data() + count;
    }

    // The scratch points into the vectors.
    DenseBlockedWorkspace(const DenseBlockedWorkspace&) = delete;
    DenseBlockedWorkspace& operator=(const DenseBlockedWorkspace&) = delete;

    const DenseBlockedScratch& Scratch() const { return scratch_; }

private:
    static std::size_t Doubles(std::size_t n, std::size_t b) {
        return b + b + b * (b + 1) + b * b + b * n + 3 * (n + kDenseTileRows) * b + n + 2;
    }

    std::vector<double> doubles_;
    std::vector<unsigned char> bytes_;
    std::vector<unsigned> rows_;
    DenseBlockedScratch scratch_ = {};
};

} // namespace

std::size_t DenseBlockFor(unsigned n) {
    return n < 180 ? 8 : n < 800 ? 16 : n < 1500 ? 32 : 64;
}

bool DenseAvx2Available() {
    return DenseAvx2KernelBuilt() && platform::CpuSupportsAvx2();
}

void EliminateDenseBlocked(double* a, unsigned n, DenseProgressCallback progress,
                           DenseInstructionSet set, std::size_t block) {
    if (block == 0) {
        block = DenseBlockFor(n);
    }
    if (block != 8 && block != 16 && block != 32) {
        // The kernels run any other value as the largest block.
        block = kDenseBlockSize;
    }
    std::optional<DenseBlockedWorkspace> workspace;
    try {
        workspace.emplace(n, block);
    } catch (const std::bad_alloc&) {
        // The plain form needs no storage and gives the same results.
        EliminateDensePlain(a, n, progress);
        return;
    }
    const DenseBlockedScratch& scratch = workspace->Scratch();
    if (set == DenseInstructionSet::kAvx2 && DenseAvx2Available()) {
        EliminateDenseBlockedAvx2(a, n, progress, scratch, block);
    } else {
        EliminateDenseBlockedPortable(a, n, progress, scratch, block);
    }
}

} // namespace quenmar::equation_group
