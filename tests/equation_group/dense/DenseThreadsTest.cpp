// The dense solver on several threads: the same bits, messages and progress calls as the
// reference for every thread count, all of them from the calling thread; and no thread at all
// unless asked for.
#include "DenseCompare.h"
#include "DenseEventLog.h"
#include "ProcessThreads.h"
#include "ThreadTestSystem.h"

#include <QuenmarEquations.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

using Solver = CCalcEquGroupYueDangXiaoQuFa2;
using Profile = BlockedTestMatrix::Profile;

void Enter(Solver& solver, DenseReference& system) {
    for (unsigned i = 1; i <= system.n; ++i) {
        for (unsigned j = 0; j <= system.n; ++j) {
            ASSERT_EQ(solver.SetParam(i, j, system.A(i, j)), 1);
        }
    }
}

std::vector<double> ReadBack(Solver& solver, unsigned n) {
    std::vector<double> a((std::size_t(n) + 1) * (std::size_t(n) + 2), 0.0);
    for (unsigned i = 1; i <= n; ++i) {
        for (unsigned j = 0; j <= n; ++j) {
            solver.GetParam(i, j, a[i * (std::size_t(n) + 2) + j]);
        }
        solver.GetX(i, a[i * (std::size_t(n) + 2) + n + 1]);
    }
    return a;
}

// First, in a process without QUENMAR_NUM_THREADS (see CMakeLists.txt).
TEST(DenseThreads, NoThreadStartsUnlessAskedFor) {
    ASSERT_EQ(std::getenv("QUENMAR_NUM_THREADS"), nullptr);
    // A sanitizer's runtime starts a thread of its own with the first thread of the process.
    std::thread([] {}).join();
    const int before = ProcessThreadCount();
    if (before < 0) {
        GTEST_SKIP() << "the system does not tell this process's threads";
    }
    DenseReference system = ThreadTestSystem(700, Profile::kDense, 7);
    Solver solver(700);
    Enter(solver, system);
    ASSERT_EQ(solver.CalcValue(), 1);
    EXPECT_EQ(ProcessThreadCount(), before);

    // Asked for, a large solve starts workers (that end again when idle).
    ASSERT_EQ(SetSolverThreadCount(4), 0);
    Solver threaded(700);
    Enter(threaded, system);
    ASSERT_EQ(threaded.CalcValue(), 1);
    EXPECT_GT(ProcessThreadCount(), before);
    SetSolverThreadCount(0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (ProcessThreadCount() > before && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(ProcessThreadCount(), before);
}

struct ProfileCase {
    const char* name;
    Profile profile;
};

const ProfileCase kProfiles[] = {
    {"dense", Profile::kDense},         {"sparse", Profile::kSparse},
    {"dependent", Profile::kDependent}, {"specials", Profile::kSpecials},
    {"scattered", Profile::kScattered}, {"scattered specials", Profile::kScatteredSpecials},
};

// Either side of the size from which the solver uses threads, and one with several ranges of
// rows and columns of unequal length.
const unsigned kSizes[] = {599, 600, 731};
const int kThreadCounts[] = {1, 2, 3, 8};

TEST(DenseThreads, EveryThreadCountGivesTheReferenceSolve) {
    int zero_pivots = 0;
    int seed = 0;
    for (const unsigned n : kSizes) {
        for (const ProfileCase& profile : kProfiles) {
            const std::uint64_t system_seed = 0x7EAD0000u + static_cast<std::uint64_t>(seed++);
            DenseReference input = ThreadTestSystem(n, profile.profile, system_seed);
            DenseReference expected = input;
            const int expected_result = expected.CalcValue();
            ASSERT_EQ(expected_result, 1);
            zero_pivots += static_cast<int>(MessagesOnly(expected.events).size());
            for (const int threads : kThreadCounts) {
                SCOPED_TRACE(::testing::Message()
                             << "n = " << n << ", " << profile.name << ", seed = " << system_seed
                             << ", " << threads << " threads");
                SetSolverThreadCount(threads);
                Solver solver(n);
                Enter(solver, input);
                solver.SetEquGroupCallFun(&DenseEventLog::OnProgress);
                DenseEventLog log;
                ASSERT_EQ(solver.CalcValue(), expected_result);
                ASSERT_EQ(log.Events(), expected.events);
                ASSERT_EQ(log.ForeignCalls(), 0) << "a message or call from a worker thread";
                ASSERT_TRUE(SameMatrix(ReadBack(solver, n), expected));
            }
        }
    }
    SetSolverThreadCount(0);
    // Each doubled row replaces a pivot; the systems must reach them, or this proves little.
    EXPECT_GT(zero_pivots, 40);
}

} // namespace
