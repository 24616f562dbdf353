// Where the fast dense kernels cannot have their working storage, they run the plain form: the
// same matrix, messages and progress calls, and nothing thrown. This program replaces the global
// allocation functions to refuse storage on demand, so it holds nothing else.
#include "BlockedTestMatrix.h"
#include "DenseCompare.h"
#include "DenseEventLog.h"

#include "equation_group/DenseElimination.h"
#include "equation_group/DenseEliminationBlocked.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

namespace {

using quenmar::equation_group::DenseAvx2Available;
using quenmar::equation_group::DenseInstructionSet;
using quenmar::equation_group::DenseProgressCallback;

// Requests of at least this size are refused while g_refusing; smaller ones (the test's own
// records of messages and calls) are served.
constexpr std::size_t kRefusedFrom = 64 * 1024;
// On only while a kernel runs; the reference solution and the test framework need their memory.
bool g_refusing = false;
// Counts refusals, so the test can tell a kernel that fell back from one that never asked for much
// storage.
int g_refused = 0;

bool Refuse(std::size_t size) {
    if (g_refusing && size >= kRefusedFrom) {
        ++g_refused;
        return true;
    }
    return false;
}

void* Allocate(std::size_t size) {
    // malloc(0) may return null, which would look like a failure here, so an empty request takes
    // one byte.
    void* p = Refuse(size) ? nullptr : std::malloc(size == 0 ? 1 : size);
    if (p == nullptr) {
        throw std::bad_alloc();
    }
    return p;
}

// Aligned blocks keep the start of their malloc block just before the aligned address.
void* AllocateAligned(std::size_t size, std::align_val_t alignment) noexcept {
    // Returns null instead of throwing, because the nothrow forms of operator new use this
    // function directly.
    if (Refuse(size)) {
        return nullptr;
    }
    const std::size_t align = static_cast<std::size_t>(alignment);
    // Room for the saved pointer and for moving up to the next aligned address, which takes at
    // most align - 1 bytes.
    void* const raw = std::malloc(size + align + sizeof(void*));
    if (raw == nullptr) {
        return nullptr;
    }
    const std::uintptr_t first = reinterpret_cast<std::uintptr_t>(raw) + sizeof(void*);
    // Rounds up to a multiple of align. With 8-byte pointers, raw = 4112 and align = 64, first is
    // 4120 and the result 4160, leaving the slot at 4152 inside the block.
    void** const aligned = reinterpret_cast<void**>((first + align - 1) / align * align);
    aligned[-1] = raw;
    return aligned;
}

void FreeAligned(void* p) noexcept {
    // Deleting null is allowed, and there is no saved pointer in front of it to read.
    if (p != nullptr) {
        std::free(static_cast<void**>(p)[-1]);
    }
}

void* AllocateAlignedOrThrow(std::size_t size, std::align_val_t alignment) {
    void* const p = AllocateAligned(size, alignment);
    if (p == nullptr) {
        throw std::bad_alloc();
    }
    return p;
}

// Fixes the instruction set at compile time, so that each variant fits the plain function pointer
// in KernelCase.
template <DenseInstructionSet Set>
void Blocked(double* a, unsigned n, DenseProgressCallback progress) {
    quenmar::equation_group::EliminateDenseBlocked(a, n, progress, Set, 0);
}

struct KernelCase {
    const char* name;
    void (*eliminate)(double*, unsigned, DenseProgressCallback);
    bool needs_avx2;
    // Must be large enough for the kernel to request at least kRefusedFrom bytes at once, or the
    // check on g_refused fails.
    unsigned n;
};

TEST(DenseWorkingStorage, KernelsWithoutItGiveThePlainResults) {
    const KernelCase cases[] = {
        {"lanes on the heap", &quenmar::equation_group::EliminateDenseLanesAvx2, true, 100},
        {"AVX2 blocks", &Blocked<DenseInstructionSet::kAvx2>, true, 300},
        {"portable blocks", &Blocked<DenseInstructionSet::kPortable>, false, 300},
    };
    for (const KernelCase& kernel : cases) {
        SCOPED_TRACE(kernel.name);
        if (kernel.needs_avx2 && !DenseAvx2Available()) {
            // Moves on instead of skipping the test, so the portable case still runs on a
            // processor without AVX2.
            continue;
        }
        DenseReference expected =
            BlockedTestMatrix::Make(kernel.n, BlockedTestMatrix::Profile::kDependent, 0x5707);
        // Copied before the reference is eliminated, since Eliminate works on expected.a in place.
        std::vector<double> a = expected.a;
        expected.Eliminate();

        DenseEventLog log;
        g_refused = 0;
        g_refusing = true;
        // `a` and the log exist before refusing starts. Nothing catches here, so a std::bad_alloc
        // that leaves the kernel fails the test.
        kernel.eliminate(a.data(), kernel.n, &DenseEventLog::OnProgress);
        g_refusing = false;

        EXPECT_GT(g_refused, 0) << "no working storage was asked for";
        EXPECT_TRUE(SameMatrix(a, expected));
        EXPECT_EQ(log.Events(), expected.events);
    }
}

} // namespace

// Replacements must stand at global scope, outside the unnamed namespace, and they serve the whole
// program. The standard nothrow form without alignment calls this one and turns its exception into
// null.
void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
// Plain blocks are malloc's own pointers and go straight back to free.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return AllocateAlignedOrThrow(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return AllocateAlignedOrThrow(size, alignment);
}
// Being noexcept, this form has to report a refusal as null; an exception would end the program.
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, alignment);
}
// Aligned blocks need their own release: the address handed out is not the one malloc returned, so
// free must get the pointer saved in front of it.
void operator delete(void* p, std::align_val_t) noexcept {
    FreeAligned(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    FreeAligned(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    FreeAligned(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    FreeAligned(p);
}
