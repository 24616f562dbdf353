// Two solver objects solving at the same time on two threads while a third changes the thread
// count and swaps the message sink: every solve still gives the reference's results (bit for bit,
// but for the signs and payloads of NaNs, helpers/NaNRule.h), its progress calls on its own thread
// in order, and every message reaches one of the sinks. Run under ThreadSanitizer too (the tsan
// preset).
#include "DenseReference.h"
#include "ThreadTestSystem.h"
#include "helpers/NaNRule.h"

#include <QuenmarEquations.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using Solver = CCalcEquGroupYueDangXiaoQuFa2;
using Profile = BlockedTestMatrix::Profile;

std::atomic<int> g_first_sink{0};
std::atomic<int> g_second_sink{0};
void FirstSink(const wchar_t*) {
    ++g_first_sink;
}
void SecondSink(const wchar_t*) {
    ++g_second_sink;
}

// Each solving thread keeps its own record of the progress calls it receives.
thread_local std::vector<int> t_steps;
thread_local int t_wrong_count = 0;
thread_local int t_expected_count = 0;
void OnProgress(int step, int count) {
    t_steps.push_back(step);
    t_wrong_count += count == t_expected_count ? 0 : 1;
}

struct Case {
    DenseReference input;
    DenseReference expected;
    int result = 0;
};

Case MakeCase(unsigned n, Profile profile, std::uint64_t seed) {
    Case result{ThreadTestSystem(n, profile, seed), ThreadTestSystem(n, profile, seed)};
    result.result = result.expected.CalcValue();
    return result;
}

// Solves `c` `rounds` times; returns the number of solves that differ from the reference.
int SolveRepeatedly(const Case& c, int rounds) {
    const unsigned n = c.input.n;
    t_expected_count = static_cast<int>(n);
    Solver prepared(n);
    for (unsigned i = 1; i <= n; ++i) {
        for (unsigned j = 0; j <= n; ++j) {
            prepared.SetParam(i, j, c.input.a[i * (std::size_t(n) + 2) + j]);
        }
    }
    prepared.SetEquGroupCallFun(&OnProgress);
    int wrong = 0;
    for (int round = 0; round < rounds; ++round) {
        Solver solver(prepared);
        t_steps.clear();
        bool same = solver.CalcValue() == c.result;
        for (unsigned i = 1; same && i <= n; ++i) {
            for (unsigned j = 0; same && j <= n; ++j) {
                double value = 0.0;
                solver.GetParam(i, j, value);
                same = nanrule::SameResult(value, c.expected.a[i * (std::size_t(n) + 2) + j]);
            }
            double x = 0.0;
            solver.GetX(i, x);
            same = same && nanrule::SameResult(x, c.expected.a[i * (std::size_t(n) + 2) + n + 1]);
        }
        std::vector<int> steps;
        for (unsigned i = 1; c.result == 1 && i <= n; ++i) {
            steps.push_back(static_cast<int>(i));
        }
        same = same && t_steps == steps && t_wrong_count == 0;
        wrong += same ? 0 : 1;
    }
    return wrong;
}

int MessagesOf(const Case& c) {
    return static_cast<int>(MessagesOnly(c.expected.events).size());
}

TEST(DenseThreadsMix, TwoSolversTheCountAndTheSinkChangingAtOnce) {
    const Case first = MakeCase(610, Profile::kDependent, 0x3A1);
    const Case second = MakeCase(657, Profile::kSpecials, 0x3A2);
    ASSERT_EQ(first.result, 1);
    ASSERT_EQ(second.result, 1);
    ASSERT_GT(MessagesOf(first), 0);
    ASSERT_GT(MessagesOf(second), 0);
    constexpr int kRounds = 6;

    g_first_sink = 0;
    g_second_sink = 0;
    const DebugOutputSink previous = SetDebugOutputSink(&FirstSink);
    std::atomic<bool> solving{true};
    std::thread changer([&solving] {
        const int counts[] = {1, 2, 3, 8, 0, 5};
        for (unsigned k = 0; solving.load(); ++k) {
            SetSolverThreadCount(counts[k % 6]);
            SetDebugOutputSink(k % 2 == 0 ? &SecondSink : &FirstSink);
            std::this_thread::yield();
        }
    });
    int first_wrong = -1;
    int second_wrong = -1;
    std::thread one([&] { first_wrong = SolveRepeatedly(first, kRounds); });
    std::thread two([&] { second_wrong = SolveRepeatedly(second, kRounds); });
    one.join();
    two.join();
    solving = false;
    changer.join();
    SetDebugOutputSink(previous);
    SetSolverThreadCount(0);

    EXPECT_EQ(first_wrong, 0);
    EXPECT_EQ(second_wrong, 0);
    EXPECT_EQ(g_first_sink.load() + g_second_sink.load(),
              kRounds * (MessagesOf(first) + MessagesOf(second)));
}

} // namespace
