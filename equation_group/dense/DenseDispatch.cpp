// Every choice of the dense elimination: the instruction set whose table of kernels runs, the
// kernel family for the system's size, the block size, and what runs where a choice cannot be
// had. The numbers come from the configurations of DenseKernelConfig.h.
#include "equation_group/dense/DenseDispatch.h"
#include "equation_group/dense/DenseBlockedWorkspace.h"
#include "equation_group/dense/DenseElimination.h"
#include "support/InstructionSetCap.h"
#include "support/SolverThreads.h"

#include <atomic>
#include <new>
#include <optional>

namespace quenmar::equation_group {

namespace {

// Set only by ScopedDenseKernelChoice.
std::atomic<const DenseKernelChoice*> g_forced{nullptr};

// Each set's configuration, in the order of DenseInstructionSet.
const DenseKernelConfig* const kConfigs[] = {&kDensePortableConfig, &kDenseAvx2Config,
                                             &kDenseAvx512Config};

// Each set's table, in the order of DenseInstructionSet, null where its unit was not built: the
// tables never change, so they are asked for once.
const DenseKernels* TableOf(DenseInstructionSet set) {
    static const DenseKernels* const tables[] = {&DensePortableKernels(), DenseAvx2Kernels(),
                                                 DenseAvx512Kernels()};
    return tables[static_cast<std::size_t>(set)];
}

// A block size the configuration holds: `block` itself, or its largest.
std::size_t Allowed(const DenseKernelConfig& config, std::size_t block) {
    for (std::size_t k = 0; k < config.block_size_count; ++k) {
        if (config.block_sizes[k] == block) {
            return block;
        }
    }
    // Reached when no entry equals `block`. The list must hold at least one size, or there is no
    // last entry to return.
    return config.block_sizes[config.block_size_count - 1];
}

// The set's blocked kernel with working storage for n and `block`; false, with `a` untouched,
// where that storage cannot be had.
bool RunBlocked(const DenseKernels& kernels, double* a, unsigned n, DenseProgress progress,
                std::size_t block, unsigned threads) {
    std::optional<DenseBlockedWorkspace> workspace;
    try {
        workspace.emplace(n, block);
    } catch (const std::bad_alloc&) {
        // The plain form needs no storage and gives the same results.
        return false;
    }
    DenseBlockedScratch scratch = workspace->Scratch();
    scratch.threads = threads > 0 ? threads : 1;
    kernels.blocked(a, n, progress, scratch, block);
    return true;
}

// Runs `path`, one that DenseRunnableChoice() gave (or ChooseDenseKernel(), which gives only such
// paths), and returns what ran.
DenseKernelChoice Run(const DenseKernelChoice& path, double* a, unsigned n, DenseProgress progress,
                      unsigned threads) {
    const DenseKernels& kernels = *TableOf(path.set);
    switch (path.family) {
    case DenseKernelFamily::kBlocked:
        if (RunBlocked(kernels, a, n, progress, path.block, threads)) {
            return path;
        }
        break;
    case DenseKernelFamily::kLanes:
        kernels.lanes(a, n, progress);
        return path;
    case DenseKernelFamily::kPlain:
        break;
    }
    EliminateDensePlain(a, n, progress);
    return {DenseKernelFamily::kPlain, DenseInstructionSet::kPortable, 0};
}

} // namespace

const DenseKernelConfig& DenseConfigOf(DenseInstructionSet set) {
    return *kConfigs[static_cast<std::size_t>(set)];
}

bool DenseAvx2Available() {
    return TableOf(DenseInstructionSet::kAvx2) != nullptr &&
           platform::UsableInstructionSet() >= platform::InstructionSet::kAvx2;
}

bool DenseAvx512Available() {
    // The AVX-512 table runs the AVX2 lanes kernel, and its blocked kernel AVX2 operations.
    return TableOf(DenseInstructionSet::kAvx512) != nullptr && DenseAvx2Available() &&
           platform::UsableInstructionSet() >= platform::InstructionSet::kAvx512;
}

DenseInstructionSet DenseBestInstructionSet() {
    return DenseRunnableSet(DenseInstructionSet::kAvx512);
}

DenseInstructionSet DenseRunnableSet(DenseInstructionSet set) {
    if (set == DenseInstructionSet::kAvx512 && !DenseAvx512Available()) {
        set = DenseInstructionSet::kAvx2;
    }
    if (set == DenseInstructionSet::kAvx2 && !DenseAvx2Available()) {
        set = DenseInstructionSet::kPortable;
    }
    return set;
}

const DenseKernels& DenseKernelsOf(DenseInstructionSet set) {
    return *TableOf(DenseRunnableSet(set));
}

std::size_t DenseBlockFor(unsigned n, DenseInstructionSet set) {
    const DenseKernelConfig& config = DenseConfigOf(set);
    std::size_t block = config.block_sizes[0];
    // The loop runs to the end, so the last entry whose threshold n reaches wins. Were the
    // thresholds 0, 200 and 500, n = 300 would match the first two and take the second size. An n
    // below them all keeps the first size.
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

DenseKernelChoice DenseRunnableChoice(const DenseKernelChoice& choice, unsigned n) {
    const DenseInstructionSet set = DenseRunnableSet(choice.set);
    switch (choice.family) {
    case DenseKernelFamily::kBlocked:
        return {
            DenseKernelFamily::kBlocked, set,
            Allowed(DenseConfigOf(set), choice.block == 0 ? DenseBlockFor(n, set) : choice.block)};
    case DenseKernelFamily::kLanes:
        if (n <= kDenseLanesMaximum && TableOf(set)->lanes != nullptr) {
            return {DenseKernelFamily::kLanes, set, 0};
        }
        break;
    case DenseKernelFamily::kPlain:
        break;
    }
    return {DenseKernelFamily::kPlain, DenseInstructionSet::kPortable, 0};
}

DenseKernelChoice ActiveDenseKernelChoice(unsigned n) {
    const DenseKernelChoice* const forced = g_forced.load(std::memory_order_relaxed);
    return forced != nullptr ? DenseRunnableChoice(*forced, n) : ChooseDenseKernel(n);
}

unsigned DenseThreadsFor(const DenseKernelChoice& choice, unsigned n) {
    if (choice.family != DenseKernelFamily::kBlocked ||
        n < DenseConfigOf(DenseRunnableSet(choice.set)).threads_from) {
        return 1;
    }
    return platform::SolverThreadCount();
}

ScopedDenseKernelChoice::ScopedDenseKernelChoice(const DenseKernelChoice& choice)
    : choice_(choice) {
    // The pointer leads to this object's own copy, so the caller's argument may be a temporary.
    g_forced.store(&choice_);
}

ScopedDenseKernelChoice::~ScopedDenseKernelChoice() {
    g_forced.store(nullptr);
}

void EliminateDense(double* a, unsigned n, DenseProgress progress) {
    const DenseKernelChoice path = ActiveDenseKernelChoice(n);
    Run(path, a, n, progress, DenseThreadsFor(path, n));
}

DenseKernelChoice EliminateDenseWith(const DenseKernelChoice& choice, double* a, unsigned n,
                                     DenseProgress progress, unsigned threads) {
    return Run(DenseRunnableChoice(choice, n), a, n, progress, threads);
}

DenseKernelChoice EliminateDenseBlocked(double* a, unsigned n, DenseProgress progress,
                                        DenseInstructionSet set, std::size_t block,
                                        unsigned threads) {
    return EliminateDenseWith({DenseKernelFamily::kBlocked, set, block}, a, n, progress, threads);
}

} // namespace quenmar::equation_group
