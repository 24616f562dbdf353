// The solver class against the reference, bit for bit, on random systems: pre-check, elimination
// and solution column, with the messages and progress calls in their order.
#include "DenseCompare.h"
#include "DenseEventLog.h"
#include "RandomDenseSystem.h"

#include "helpers/SolverClasses.h"
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using Solver = CCalcEquGroupYueDangXiaoQuFa2;

// The matrix as the caller can read it back; row 0 is not reachable and stays 0.0.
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

TEST(DenseDifferential, SolverMatchesTheReferenceOnRandomSystems) {
    std::vector<unsigned> sizes;
    for (unsigned n = 0; n <= 24; ++n) {
        sizes.insert(sizes.end(), 5, n);
    }
    sizes.insert(sizes.end(), {48u, 48u, 120u});

    int failed_pre_checks = 0;
    int zero_pivots = 0;
    int non_finite_solutions = 0;
    for (std::size_t s = 0; s < sizes.size(); ++s) {
        const unsigned n = sizes[s];
        const std::uint64_t seed = 0xD15EA5E0u + s;
        SCOPED_TRACE(::testing::Message() << "n = " << n << ", seed = " << seed);
        DenseReference expected = RandomDenseSystem::Make(n, seed, false);

        Solver solver(n);
        for (unsigned i = 1; i <= n; ++i) {
            for (unsigned j = 0; j <= n; ++j) {
                ASSERT_EQ(solver.SetParam(i, j, expected.A(i, j)), 1);
            }
        }
        Solver silent(solver);
        solver.SetEquGroupCallFun(&DenseEventLog::OnProgress);
        const int expected_result = expected.CalcValue();

        DenseEventLog log;
        ASSERT_EQ(solver.CalcValue(), expected_result);
        ASSERT_EQ(log.Events(), expected.events);
        ASSERT_TRUE(SameMatrix(ReadBack(solver, n), expected));

        // The same solve without a callback: the same numbers, only the messages.
        log.Clear();
        ASSERT_EQ(silent.CalcValue(), expected_result);
        ASSERT_EQ(log.Events(), MessagesOnly(expected.events));
        ASSERT_TRUE(SameMatrix(ReadBack(silent, n), expected));

        failed_pre_checks += expected_result == 0 ? 1 : 0;
        for (const DenseEvent& event : expected.events) {
            zero_pivots += event.kind == DenseEvent::Kind::Message && expected_result == 1;
        }
        for (unsigned i = 1; i <= n && expected_result == 1; ++i) {
            if (!std::isfinite(expected.A(i, n + 1))) {
                ++non_finite_solutions;
                break;
            }
        }
    }
    // The random systems must reach each path, or this test proves little.
    EXPECT_GT(failed_pre_checks, 5);
    EXPECT_GT(zero_pivots, 5);
    EXPECT_GT(non_finite_solutions, 5);
}

} // namespace
