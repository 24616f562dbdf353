// Every choice of the dense elimination: the instruction set this processor runs, the kernel
// family for the system's size, the block size, and what runs where a choice cannot be had. The
// numbers come from the configurations of DenseKernelConfig.h.
#include "equation_group/dense/DenseDispatch.h"
#include "equation_group/dense/DenseBlockedWorkspace.h"
#include "equation_group/dense/DenseEliminationBlocked.h"
#include "support/InstructionSetCap.h"
#include "support/SolverThreads.h"

#include <atomic>
#include <new>
#include <optional>

namespace quenmar::equation_group {

namespace {

// Set only by ScopedDenseKernelChoice.
std::atomic<const DenseKernelChoice*> g_forced{nullptr};

// The set that runs for a request of `set` on this processor.
DenseInstructionSet Runnable(DenseInstructionSet set) {
    if (set == DenseInstructionSet::kAvx512 && !DenseAvx512Available()) {
        set = DenseInstructionSet::kAvx2;
    }
    if (set == DenseInstructionSet::kAvx2 && !DenseAvx2Available()) {
        set = DenseInstructionSet::kPortable;
    }
    return set;
}

// A block size the configuration holds: `block` itself, or its largest.
std::size_t Allowed(const DenseKernelConfig& config, std::size_t block) {
    for (std::size_t k = 0; k < config.block_size_count; ++k) {
        if (config.block_sizes[k] == block) {
            return block;
        }
    }
    return config.block_sizes[config.block_size_count - 1];
}

} // namespace

const DenseKernelConfig& DenseConfigOf(DenseInstructionSet set) {
    switch (set) {
    case DenseInstructionSet::kAvx512:
        return kDenseAvx512Config;
    case DenseInstructionSet::kAvx2:
        return kDenseAvx2Config;
    default:
        return kDensePortableConfig;
    }
}

bool DenseAvx2Available() {
    return DenseAvx2KernelBuilt() &&
           platform::UsableInstructionSet() >= platform::InstructionSet::kAvx2;
}

bool DenseAvx512Available() {
    return DenseAvx512KernelBuilt() && DenseAvx2Available() &&
           platform::UsableInstructionSet() >= platform::InstructionSet::kAvx512;
}

DenseInstructionSet DenseBestInstructionSet() {
    return Runnable(DenseInstructionSet::kAvx512);
}

std::size_t DenseBlockFor(unsigned n, DenseInstructionSet set) {
    const DenseKernelConfig& config = DenseConfigOf(set);
    std::size_t block = config.block_sizes[0];
    for (std::size_t k = 0; k < config.block_size_count; ++k) {
        if (n >= config.block_from[k]) {
            block = config.block_sizes[k];
        }
    }
    return block;
}

DenseKernelChoice ChooseDenseKernel(unsigned n) {
    const DenseInstructionSet set = DenseBestInstructionSet();
    const DenseKernelConfig& config = DenseConfigOf(set);
    if (n < config.blocked_from) {
        return {config.small_kernel, set, 0};
    }
    return {DenseKernelFamily::kBlocked, set, DenseBlockFor(n, set)};
}

unsigned DenseThreadsFor(const DenseKernelChoice& choice, unsigned n) {
    if (choice.family != DenseKernelFamily::kBlocked ||
        n < DenseConfigOf(Runnable(choice.set)).threads_from) {
        return 1;
    }
    return platform::SolverThreadCount();
}

void EliminateDenseWith(const DenseKernelChoice& choice, double* a, unsigned n,
                        DenseProgress progress, unsigned threads) {
    switch (choice.family) {
    case DenseKernelFamily::kBlocked:
        EliminateDenseBlocked(a, n, progress, choice.set, choice.block, threads);
        return;
    case DenseKernelFamily::kLanes:
        if (DenseAvx2Available() && n <= kDenseLanesMaximum) {
            EliminateDenseLanesAvx2(a, n, progress);
            return;
        }
        break;
    case DenseKernelFamily::kPlain:
        break;
    }
    EliminateDensePlain(a, n, progress);
}

ScopedDenseKernelChoice::ScopedDenseKernelChoice(const DenseKernelChoice& choice)
    : choice_(choice) {
    g_forced.store(&choice_);
}

ScopedDenseKernelChoice::~ScopedDenseKernelChoice() {
    g_forced.store(nullptr);
}

void EliminateDense(double* a, unsigned n, DenseProgress progress) {
    const DenseKernelChoice* const forced = g_forced.load(std::memory_order_relaxed);
    const DenseKernelChoice choice = forced != nullptr ? *forced : ChooseDenseKernel(n);
    EliminateDenseWith(choice, a, n, progress, DenseThreadsFor(choice, n));
}

void EliminateDenseBlocked(double* a, unsigned n, DenseProgress progress, DenseInstructionSet set,
                           std::size_t block, unsigned threads) {
    set = Runnable(set);
    block = Allowed(DenseConfigOf(set), block == 0 ? DenseBlockFor(n, set) : block);
    std::optional<DenseBlockedWorkspace> workspace;
    try {
        workspace.emplace(n, block);
    } catch (const std::bad_alloc&) {
        // The plain form needs no storage and gives the same results.
        EliminateDensePlain(a, n, progress);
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
