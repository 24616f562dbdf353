#include "DenseEventLog.h"
#include "helpers/Bits.h"
#include "helpers/MessageCapture.h"

#include "helpers/SolverClasses.h"
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

using Solver = CCalcEquGroupYueDangXiaoQuFa2;

// Distinct values in every element a caller can enter; the diagonal is never zero.
void Fill(Solver& solver, unsigned n, double base) {
    for (unsigned i = 1; i <= n; ++i) {
        for (unsigned j = 0; j <= n; ++j) {
            ASSERT_EQ(solver.SetParam(i, j, base + 100.0 * i + j + (i == j ? 1000.0 : 0.0)), 1);
        }
    }
}

// What a caller can observe of an object: its size, every element and every solution, bit for
// bit, and whether a solve reports progress.
struct Observed {
    unsigned n = 0;
    std::vector<std::uint64_t> bits;
};

Observed Observe(Solver& solver) {
    Observed observed;
    MessageCapture capture; // the probe for n writes a message
    double value = 0.0;
    while (observed.n < 64 && solver.GetX(observed.n + 1, value) == 1) {
        ++observed.n;
    }
    for (unsigned i = 1; i <= observed.n; ++i) {
        for (unsigned j = 0; j <= observed.n; ++j) {
            solver.GetParam(i, j, value);
            observed.bits.push_back(BitsOf(value));
        }
        solver.GetX(i, value);
        observed.bits.push_back(BitsOf(value));
    }
    return observed;
}

void ExpectSame(Solver& actual, Solver& expected) {
    const Observed a = Observe(actual);
    const Observed e = Observe(expected);
    EXPECT_EQ(a.n, e.n);
    EXPECT_EQ(a.bits, e.bits);
}

// Whether the object reports progress: a solve of a copy, so the object itself stays as it is.
bool ReportsProgress(const Solver& solver) {
    Solver probe(solver);
    DenseEventLog log;
    probe.CalcValue();
    for (const DenseEvent& event : log.Events()) {
        if (event.kind == DenseEvent::Kind::Progress) {
            return true;
        }
    }
    return false;
}

TEST(DenseCopy, CopyConstructionIsDeep) {
    for (const unsigned n : {0u, 1u, 3u}) {
        SCOPED_TRACE(::testing::Message() << "n = " << n);
        auto source = std::make_unique<Solver>(n);
        Fill(*source, n, 0.25);
        if (n > 0) {
            ASSERT_EQ(source->CalcValue(), 1); // the solution column travels too
        }
        source->SetEquGroupCallFun(&DenseEventLog::OnProgress);
        Solver reference(*source);

        Solver copy(*source);
        ExpectSame(copy, *source);
        EXPECT_EQ(ReportsProgress(copy), n > 0);

        if (n > 0) {
            ASSERT_EQ(copy.SetParam(n, 0, -1.0), 1);
            ExpectSame(*source, reference);
        }
        // The copy outlives its source.
        source.reset();
        Solver again(copy);
        ExpectSame(again, copy);
    }
}

struct AssignCase {
    unsigned source_n;
    unsigned target_n;
};

TEST(DenseCopy, AssignmentTakesSizeValuesAndCallback) {
    const AssignCase cases[] = {{0, 0}, {0, 2}, {2, 0}, {2, 3}, {3, 2}, {2, 2}};
    for (const AssignCase& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "source n = " << c.source_n << ", target n = " << c.target_n);
        Solver source(c.source_n);
        Fill(source, c.source_n, 0.5);
        source.SetEquGroupCallFun(&DenseEventLog::OnProgress);
        Solver reference(source);

        Solver target(c.target_n);
        Fill(target, c.target_n, -7.0);
        Solver& result = (target = source);
        EXPECT_EQ(&result, &target);
        ExpectSame(target, source);
        EXPECT_EQ(ReportsProgress(target), c.source_n > 0);

        if (c.source_n > 0) {
            ASSERT_EQ(target.SetParam(1, 1, 42.0), 1);
            ExpectSame(source, reference);
        }
        // A null callback is copied as well.
        Solver silent(c.source_n);
        Fill(silent, c.source_n, 3.0);
        target = silent;
        EXPECT_FALSE(ReportsProgress(target));
    }
}

TEST(DenseCopy, SelfAssignmentChangesNothing) {
    for (const unsigned n : {0u, 1u, 3u}) {
        SCOPED_TRACE(::testing::Message() << "n = " << n);
        Solver solver(n);
        Fill(solver, n, 1.5);
        solver.SetEquGroupCallFun(&DenseEventLog::OnProgress);
        const Solver reference(solver);
        Solver& alias = solver;
        solver = alias;
        Solver expected(reference);
        ExpectSame(solver, expected);
        EXPECT_EQ(ReportsProgress(solver), n > 0);
    }
}

} // namespace
