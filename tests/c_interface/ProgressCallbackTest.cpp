// The dense solver's progress callback with a user pointer: each report goes to the pointer of the
// system being solved, also when threads solve systems at once and when a callback solves another
// system meanwhile; a callback that calls qe_dense_abort ends the solve there, on every kernel.
#include <QuenmarEquationsC.h>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace {

struct Reports {
    std::vector<std::pair<int, int>> steps;
    qe_dense_system* nested = nullptr;   // solved from inside the first report, if set
    bool yield = false;                  // lets other threads' solves run between two reports
    qe_dense_system* aborting = nullptr; // ended at report abort_at, if set
    int abort_at = 0;
};

void Record(int step, int n, void* user) {
    Reports& reports = *static_cast<Reports*>(user);
    reports.steps.emplace_back(step, n);
    if (reports.yield) {
        std::this_thread::yield();
    }
    if (reports.nested != nullptr && reports.steps.size() == 1) {
        EXPECT_EQ(qe_dense_calc_value(reports.nested), 1);
    }
    if (reports.aborting != nullptr && step == reports.abort_at) {
        EXPECT_EQ(qe_dense_abort(reports.aborting), QE_OK);
    }
}

using System = std::unique_ptr<qe_dense_system, decltype(&qe_dense_destroy)>;

// Enters a diagonally dominant system of n unknowns; the solution stays as it is.
void Enter(qe_dense_system* system, unsigned n) {
    for (unsigned i = 1; i <= n; ++i) {
        for (unsigned j = 0; j <= n; ++j) {
            qe_dense_set_param(system, i, j, i == j ? 4.0 * n : 1.0);
        }
    }
}

// That system, whose reports go to \p reports.
System MakeSystem(unsigned n, Reports& reports) {
    System system(qe_dense_create(n, nullptr), &qe_dense_destroy);
    Enter(system.get(), n);
    qe_dense_set_progress_callback(system.get(), &Record, &reports);
    return system;
}

std::vector<std::pair<int, int>> Expected(int n) {
    std::vector<std::pair<int, int>> steps;
    for (int i = 1; i <= n; ++i) {
        steps.emplace_back(i, n);
    }
    return steps;
}

TEST(ProgressCallback, ReportsGoToTheSystemSolvedOnEachThread) {
    constexpr int kThreads = 4;
    std::vector<Reports> reports(kThreads);
    std::vector<System> systems;
    for (int t = 0; t < kThreads; ++t) {
        systems.push_back(MakeSystem(40 + t, reports[t]));
        reports[t].yield = true;
    }
    std::vector<std::thread> threads;
    std::vector<int> results(kThreads, -1);
    std::atomic<int> ready{0};
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            ++ready;
            while (ready.load() < kThreads) {
                std::this_thread::yield();
            }
            for (int round = 0; round < 20; ++round) {
                results[t] = qe_dense_calc_value(systems[t].get());
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(results[t], 1);
        std::vector<std::pair<int, int>> twenty_solves;
        for (int round = 0; round < 20; ++round) {
            for (const auto& step : Expected(40 + t)) {
                twenty_solves.push_back(step);
            }
        }
        EXPECT_EQ(reports[t].steps, twenty_solves) << "thread " << t;
    }
}

TEST(ProgressCallback, ACallbackMaySolveAnotherSystem) {
    Reports outer_reports;
    Reports inner_reports;
    System outer = MakeSystem(3, outer_reports);
    System inner = MakeSystem(5, inner_reports);
    outer_reports.nested = inner.get();
    EXPECT_EQ(qe_dense_calc_value(outer.get()), 1);
    EXPECT_EQ(outer_reports.steps, Expected(3));
    EXPECT_EQ(inner_reports.steps, Expected(5));

    // A copy reports to the same pointer; the plain form replaces the one with a pointer.
    qe_dense_system* copy = qe_dense_copy(inner.get(), nullptr);
    ASSERT_NE(copy, nullptr);
    inner_reports.steps.clear();
    EXPECT_EQ(qe_dense_calc_value(copy), 1);
    EXPECT_EQ(inner_reports.steps, Expected(5));
    qe_dense_set_equ_group_call_fun(copy, nullptr);
    inner_reports.steps.clear();
    EXPECT_EQ(qe_dense_calc_value(copy), 1);
    EXPECT_TRUE(inner_reports.steps.empty());
    qe_dense_destroy(copy);
}

TEST(ProgressCallback, AnAbortEndsTheSolveAtThatStepOnEveryKernel) {
    // Sizes for the small, the lanes and the blocked kernels, the last one on threads; the abort
    // at the first step, inside a block and at the last step.
    struct Case {
        unsigned n;
        int abort_at;
        int threads;
    };
    const Case cases[] = {{3, 1, 1},    {8, 8, 1},   {40, 17, 1},
                          {300, 65, 1}, {700, 3, 4}, {700, 700, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "n " << c.n << ", abort at " << c.abort_at);
        const int previous_threads = qe_set_solver_thread_count(c.threads);
        Reports reports;
        System system = MakeSystem(c.n, reports);
        ASSERT_EQ(qe_dense_calc_value(system.get()), 1);
        std::vector<double> solved(c.n);
        ASSERT_EQ(qe_dense_get_solution(system.get(), solved.data()), 1);

        reports.steps.clear();
        reports.aborting = system.get();
        reports.abort_at = c.abort_at;
        Enter(system.get(), c.n);
        EXPECT_EQ(qe_dense_calc_value(system.get()), 0);
        EXPECT_EQ(qe_last_status(), QE_ERROR_ABORTED);
        EXPECT_EQ(qe_last_message_code(), QE_MESSAGE_NONE);
        std::vector<std::pair<int, int>> until(Expected(static_cast<int>(c.n)));
        until.resize(static_cast<std::size_t>(c.abort_at));
        EXPECT_EQ(reports.steps, until);
        std::vector<double> after(c.n, -1.0);
        ASSERT_EQ(qe_dense_get_solution(system.get(), after.data()), 1);
        EXPECT_EQ(after, solved) << "the solution of the solve before stays";

        // The request ended with that solve, and one made outside a solve is forgotten: the
        // next one runs to the end.
        reports.steps.clear();
        reports.aborting = nullptr;
        EXPECT_EQ(qe_dense_abort(system.get()), QE_OK);
        Enter(system.get(), c.n);
        EXPECT_EQ(qe_dense_calc_value(system.get()), 1);
        EXPECT_EQ(reports.steps, Expected(static_cast<int>(c.n)));
        qe_set_solver_thread_count(previous_threads);
    }
}

} // namespace
