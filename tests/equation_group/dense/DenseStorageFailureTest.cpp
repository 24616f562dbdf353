// Where the fast dense kernels cannot have their working storage, they run the plain form: the
// same matrix, messages and progress calls, and nothing thrown. This program replaces the global
// allocation functions to refuse storage on demand, so it holds nothing else.
#include "BlockedTestMatrix.h"
#include "DenseCompare.h"
#include "DenseEventLog.h"
#include "equation_group/ReplacedAllocation.h"

#include "equation_group/dense/DenseElimination.h"
#include "equation_group/dense/DenseEliminationBlocked.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

namespace {

using quenmar::equation_group::DenseAvx2Available;
using quenmar::equation_group::DenseInstructionSet;
using quenmar::equation_group::DenseKernelFamily;
using quenmar::equation_group::DenseProgress;

// Requests of at least this size are refused while g_refusing; smaller ones (the test's own
// records of messages and calls) are served.
constexpr std::size_t kRefusedFrom = 64 * 1024;
bool g_refusing = false;
int g_refused = 0;

// What the last blocked call says it ran.
DenseKernelFamily g_ran = DenseKernelFamily::kBlocked;

template <DenseInstructionSet Set> void Blocked(double* a, unsigned n, DenseProgress progress) {
    g_ran = quenmar::equation_group::EliminateDenseBlocked(a, n, progress, Set, 0).family;
}

struct KernelCase {
    const char* name;
    void (*eliminate)(double*, unsigned, DenseProgress);
    bool needs_avx2;
    unsigned n;
    bool blocked; // says what it ran
};

TEST(DenseWorkingStorage, KernelsWithoutItGiveThePlainResults) {
    const KernelCase cases[] = {
        {"lanes on the heap", &quenmar::equation_group::EliminateDenseLanesAvx2, true, 100, false},
        {"AVX2 blocks", &Blocked<DenseInstructionSet::kAvx2>, true, 300, true},
        {"portable blocks", &Blocked<DenseInstructionSet::kPortable>, false, 300, true},
    };
    for (const KernelCase& kernel : cases) {
        SCOPED_TRACE(kernel.name);
        if (kernel.needs_avx2 && !DenseAvx2Available()) {
            continue;
        }
        DenseReference expected =
            BlockedTestMatrix::Make(kernel.n, BlockedTestMatrix::Profile::kDependent, 0x5707);
        std::vector<double> a = expected.a;
        expected.Eliminate();

        DenseEventLog log;
        g_refused = 0;
        g_refusing = true;
        kernel.eliminate(a.data(), kernel.n, &DenseEventLog::OnProgress);
        g_refusing = false;

        EXPECT_GT(g_refused, 0) << "no working storage was asked for";
        if (kernel.blocked) {
            EXPECT_EQ(g_ran, DenseKernelFamily::kPlain)
                << "the call does not say that the plain loop ran";
        }
        EXPECT_TRUE(SameMatrix(a, expected));
        EXPECT_EQ(log.Events(), expected.events);
    }
}

} // namespace

bool RefuseAllocation(std::size_t size) {
    if (g_refusing && size >= kRefusedFrom) {
        ++g_refused;
        return true;
    }
    return false;
}
