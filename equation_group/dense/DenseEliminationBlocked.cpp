// Runs the blocked elimination: its working storage and the choice of instruction set.
#include "equation_group/dense/DenseEliminationBlocked.h"
#include "support/CpuFeatures.h"

#include <new>
#include <optional>
#include <vector>

namespace quenmar::equation_group {

namespace {

// Sets up and starts one blocked elimination. The requested instruction set is first lowered to
// one that can run here, then the block size is settled from that set and n, and then the
// workspace is allocated for exactly that pair. The workspace owns three vectors and hands out a
// scratch of raw pointers into them, so it has to outlive the kernel call. If allocation fails,
// the plain elimination does the work instead.
class DenseBlockedWorkspace {
public:
    // Sized for blocks of `b` pivots: small systems, which run small blocks, then allocate and
    // clear no more than they use.
    DenseBlockedWorkspace(unsigned n, std::size_t b)
        : doubles_(Doubles(n, b)), bytes_(b * (b + 1)), rows_(2 * std::size_t(n)) {
        const std::size_t count = n;
        double* next = doubles_.data();
        // Cuts consecutive parts off doubles_ without a bounds check, so the sizes taken below
        // must add up to what Doubles() returns.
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
        // Relies on the vector having cleared its elements, since nothing here writes the zeros.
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
    // For n = 100 and b = 8 the parts before the three tile arrays come to 8 + 8 + 72 + 64 + 800 =
    // 952 doubles.
    static std::size_t Doubles(std::size_t n, std::size_t b) {
        return b + b + b * (b + 1) + b * b + b * n + 3 * (n + kDenseTileRows) * b + n + 2;
    }

    std::vector<double> doubles_;
    std::vector<unsigned char> bytes_;
    std::vector<unsigned> rows_;
    DenseBlockedScratch scratch_ = {};
};

} // namespace

// Each bound belongs to the larger size: with AVX-512, n = 249 gives 16 and n = 250 gives 32.
std::size_t DenseBlockFor(unsigned n, DenseInstructionSet set) {
    if (set == DenseInstructionSet::kAvx512) {
        return n < 250 ? 16 : n < 600 ? 32 : n < 2000 ? 64 : 128;
    }
    return n < 180 ? 8 : n < 800 ? 16 : n < 1500 ? 32 : 64;
}

bool DenseAvx2Available() {
    return DenseAvx2KernelBuilt() && platform::CpuSupportsAvx2();
}

bool DenseAvx512Available() {
    return DenseAvx512KernelBuilt() && DenseAvx2Available() && platform::CpuSupportsAvx512();
}

void EliminateDenseBlocked(double* a, unsigned n, DenseProgressCallback progress,
                           DenseInstructionSet set, std::size_t block, unsigned threads) {
    // The two tests run in this order so that a request for AVX-512 can fall through AVX2 to
    // portable.
    if (set == DenseInstructionSet::kAvx512 && !DenseAvx512Available()) {
        set = DenseInstructionSet::kAvx2;
    }
    if (set == DenseInstructionSet::kAvx2 && !DenseAvx2Available()) {
        set = DenseInstructionSet::kPortable;
    }
    if (block == 0) {
        block = DenseBlockFor(n, set);
    }
    // Any other value runs as the largest block the kernel holds.
    const std::size_t largest = set == DenseInstructionSet::kAvx512 ? kDenseBlockSize : 64;
    // The 128 that DenseBlockFor() can return is not listed, so it becomes kDenseBlockSize here.
    if (block != 8 && block != 16 && block != 32 && block != 64) {
        block = largest;
    }
    // Declared outside the try so that the storage lives until the kernel returns.
    std::optional<DenseBlockedWorkspace> workspace;
    try {
        workspace.emplace(n, block);
    } catch (const std::bad_alloc&) {
        // The plain form needs no storage and gives the same results.
        EliminateDensePlain(a, n, progress);
        // The matrix is still untouched at this point, so the plain form starts from the caller's
        // values.
        return;
    }
    DenseBlockedScratch scratch = workspace->Scratch();
    scratch.threads = threads > 0 ? threads : 1;
    switch (set) {
    case DenseInstructionSet::kAvx512:
        EliminateDenseBlockedAvx512(a, n, progress, scratch, block);
        break;
    case DenseInstructionSet::kAvx2:
        EliminateDenseBlockedAvx2(a, n, progress, scratch, block);
        break;
    default:
        EliminateDenseBlockedPortable(a, n, progress, scratch, block);
        break;
    }
}

} // namespace quenmar::equation_group
