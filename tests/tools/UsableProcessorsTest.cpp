// The default thread count of quenmar-solve: the processors this process may run on, so that a
// run pinned to a few cores (taskset, start /affinity) does not start a thread for every core of
// the machine.
#include "Platform.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#elif defined(__linux__)
#include <sched.h>
#endif

namespace {

#if defined(__linux__)

TEST(UsableProcessors, CountsTheAffinityMask) {
    cpu_set_t saved;
    CPU_ZERO(&saved);
    ASSERT_EQ(sched_getaffinity(0, sizeof saved, &saved), 0);
    EXPECT_EQ(platform::UsableProcessors(), static_cast<unsigned>(CPU_COUNT(&saved)));

    // The first one and, where the mask allows, the last one.
    cpu_set_t narrow;
    CPU_ZERO(&narrow);
    int first = -1;
    int last = -1;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &saved)) {
            first = first < 0 ? cpu : first;
            last = cpu;
        }
    }
    ASSERT_GE(first, 0);
    CPU_SET(first, &narrow);
    ASSERT_EQ(sched_setaffinity(0, sizeof narrow, &narrow), 0);
    EXPECT_EQ(platform::UsableProcessors(), 1u);
    if (last != first) {
        CPU_SET(last, &narrow);
        ASSERT_EQ(sched_setaffinity(0, sizeof narrow, &narrow), 0);
        EXPECT_EQ(platform::UsableProcessors(), 2u);
    }
    ASSERT_EQ(sched_setaffinity(0, sizeof saved, &saved), 0);
}

#elif defined(_WIN32)

TEST(UsableProcessors, CountsTheAffinityMask) {
    const HANDLE process = GetCurrentProcess();
    DWORD_PTR saved = 0;
    DWORD_PTR system = 0;
    ASSERT_TRUE(GetProcessAffinityMask(process, &saved, &system));
    if ((saved & (saved - 1)) == 0) {
        GTEST_SKIP() << "this process may run on one processor only";
    }
    const DWORD_PTR lowest = saved & (~saved + 1);
    if (!SetProcessAffinityMask(process, lowest)) {
        GTEST_SKIP() << "the system does not let this process narrow its affinity";
    }
    EXPECT_EQ(platform::UsableProcessors(), 1u);
    const DWORD_PTR rest = saved & ~lowest;
    const DWORD_PTR lowest_two = lowest | (rest & (~rest + 1));
    if (SetProcessAffinityMask(process, lowest_two)) {
        EXPECT_EQ(platform::UsableProcessors(), 2u);
    }
    ASSERT_TRUE(SetProcessAffinityMask(process, saved));
}

#endif

} // namespace
