// The bulk calls beside SetParam and GetX give exactly the state that the single calls give:
// every element a caller can read, bit for bit, and for the sparse solver which entries exist.
#include "helpers/Bits.h"
#include "helpers/MessageCapture.h"
#include "helpers/SolverClasses.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace {

// Values that keep or change their bits in interesting ways: signed zeros, values the zero test
// calls zero, subnormals, infinities, NaN, and ordinary ones over a wide range.
double Draw(std::mt19937_64& rng) {
    // Both systems are filled from one drawn array, so even the NaN reaches them with the same
    // bits and can be compared exactly before the solve.
    const double specials[] = {0.0,
                               -0.0,
                               5e-17,
                               -1e-300,
                               std::numeric_limits<double>::denorm_min(),
                               std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity(),
                               std::numeric_limits<double>::quiet_NaN()};
    // One draw decides everything. When the low three bits are zero, the next three pick a
    // special: raw = 24 gives index 3, which is -1e-300.
    const std::uint64_t raw = rng();
    if (raw % 8 == 0) {
        return specials[(raw >> 3) % 8];
    }
    // The top 53 bits scale to a fraction below 1, so the mantissa lies between 1 and 2. Bit 4
    // gives the sign and the exponent runs from -20 to 20.
    const double mantissa = 1.0 + static_cast<double>(raw >> 11) * 0x1p-53;
    return std::ldexp((raw & 16) != 0 ? mantissa : -mantissa,
                      static_cast<int>((raw >> 5) % 41) - 20);
}

// Solved values may be NaN, whose sign and payload the solver leaves open.
bool SameResult(double a, double b) {
    return SameBits(a, b) || (std::isnan(a) && std::isnan(b));
}

// Column 0 is the right-hand side, so the loop over j covers the whole system. With `solved` false
// the elements must agree in every bit; after a solve two NaNs count as equal whatever their bits.
void ExpectSameDense(CCalcEquGroupYueDangXiaoQuFa2& bulk, CCalcEquGroupYueDangXiaoQuFa2& single,
                     unsigned n, bool solved) {
    for (unsigned i = 1; i <= n; ++i) {
        for (unsigned j = 0; j <= n; ++j) {
            // Different starting values, so a getter that returns 1 without writing its result
            // shows up as a mismatch.
            double a = 1.0, b = 2.0;
            ASSERT_EQ(bulk.GetParam(i, j, a), 1);
            ASSERT_EQ(single.GetParam(i, j, b), 1);
            ASSERT_TRUE(solved ? SameResult(a, b) : SameBits(a, b)) << i << ", " << j;
        }
        double a = 1.0, b = 2.0;
        ASSERT_EQ(bulk.GetX(i, a), 1);
        ASSERT_EQ(single.GetX(i, b), 1);
        ASSERT_TRUE(SameResult(a, b)) << "x_" << i;
    }
}

TEST(BulkCalls, DenseSetSystemIsTheSingleCallsBitForBit) {
    MessageCapture capture; // zero pivots write messages; both solves write the same
    for (const unsigned n : {1u, 2u, 3u, 31u, 32u, 33u, 63u, 64u, 65u}) {
        // With extra = 3, three drawn values lie between the rows of a. A bulk call that stepped
        // by n instead of lda would pick them up as elements.
        for (const std::size_t extra : {std::size_t(0), std::size_t(3)}) {
            SCOPED_TRACE(::testing::Message() << "n = " << n << ", lda = n + " << extra);
            std::mt19937_64 rng(n * 131 + extra);
            const std::size_t lda = n + extra;
            std::vector<double> a(n * lda), b(n);
            for (double& value : a) {
                value = Draw(rng);
            }
            for (double& value : b) {
                value = Draw(rng);
            }
            CCalcEquGroupYueDangXiaoQuFa2 bulk(n);
            CCalcEquGroupYueDangXiaoQuFa2 single(n);
            // Earlier contents are overwritten, not kept.
            ASSERT_EQ(bulk.SetParam(1, 1, 99.0), 1);
            // The 99.0 entered just before must give way to a[0], because `single` never receives
            // it.
            ASSERT_EQ(bulk.SetSystem(a.data(), lda, b.data()), 1);
            for (unsigned i = 1; i <= n; ++i) {
                ASSERT_EQ(single.SetParam(i, 0, b[i - 1]), 1);
                for (unsigned j = 1; j <= n; ++j) {
                    // The single calls count from 1 and the array from 0: with n = 3 and lda = 6,
                    // element (2, 3) is a[1 * 6 + 2] = a[8].
                    ASSERT_EQ(single.SetParam(i, j, a[(i - 1) * lda + (j - 1)]), 1);
                }
            }
            // Compared before solving too, so that a wrong copy is not mistaken for a difference
            // in the elimination.
            ExpectSameDense(bulk, single, n, false);

            capture.Clear();
            const int bulk_result = bulk.CalcValue();
            // Copied out, because the same capture is cleared and used again for the second solve.
            const std::vector<std::wstring> bulk_messages = capture.Messages();
            capture.Clear();
            EXPECT_EQ(bulk_result, single.CalcValue());
            EXPECT_EQ(bulk_messages, capture.Messages());
            ExpectSameDense(bulk, single, n, true);

            // One element more than the solution needs; its 7.0 must survive the call.
            std::vector<double> x(n + 1, 7.0);
            ASSERT_EQ(bulk.GetSolution(x.data()), 1);
            for (unsigned i = 1; i <= n; ++i) {
                double expected = 0.0;
                single.GetX(i, expected);
                EXPECT_TRUE(SameBits(x[i - 1], expected)) << "x_" << i;
            }
            EXPECT_EQ(x[n], 7.0); // nothing beyond the n unknowns
        }
    }
}

TEST(BulkCalls, DenseRefusalsChangeNothing) {
    MessageCapture capture;
    CCalcEquGroupYueDangXiaoQuFa2 system(3);
    ASSERT_EQ(system.SetParam(2, 2, 5.0), 1);
    const double a[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    const double b[3] = {1, 2, 3};
    // lda = 2 is less than the three columns of a row.
    EXPECT_EQ(system.SetSystem(a, 2, b), 0); // rows would overlap
    EXPECT_EQ(system.SetSystem(nullptr, 3, b), 0);
    EXPECT_EQ(system.SetSystem(a, 3, nullptr), 0);
    EXPECT_EQ(system.GetSolution(nullptr), 0);
    double value = 0.0;
    ASSERT_EQ(system.GetParam(2, 2, value), 1);
    EXPECT_EQ(value, 5.0);
    // Element (2, 2) alone could not show a stray write, since `a` with lda = 3 holds 5 there as
    // well, in a[4]. Element (1, 1) was never set and would have become 1.
    ASSERT_EQ(system.GetParam(1, 1, value), 1);
    EXPECT_EQ(value, 0.0);
    EXPECT_TRUE(capture.Messages().empty());

    // No unknowns: the sequence of single calls is empty, so there is nothing to refuse.
    CCalcEquGroupYueDangXiaoQuFa2 empty(0);
    // With n = 0 null pointers and lda = 0 are accepted, though the same nulls are refused for
    // three unknowns.
    EXPECT_EQ(empty.SetSystem(nullptr, 0, nullptr), 1);
    EXPECT_EQ(empty.GetSolution(nullptr), 1);
    EXPECT_TRUE(capture.Messages().empty());
}

// Unlike the dense solver, this one tells an absent entry from a stored one by GetParam's return
// value, so that value is compared between the two objects instead of being expected to be 1.
void ExpectSameSparse(CCalcEquGroupYueDangXiaoQuFa& bulk, CCalcEquGroupYueDangXiaoQuFa& single,
                      unsigned n, bool solved) {
    for (unsigned i = 1; i <= n; ++i) {
        for (unsigned j = 0; j <= n; ++j) {
            // Equal starting values here, unlike in the dense comparison: where an entry is absent
            // and the variable is left alone, the two must still compare equal.
            double a = 1.0, b = 1.0;
            const int present = bulk.GetParam(i, j, a);
            ASSERT_EQ(present, single.GetParam(i, j, b)) << i << ", " << j;
            ASSERT_TRUE(solved ? SameResult(a, b) : SameBits(a, b)) << i << ", " << j;
        }
        double a = 1.0, b = 1.0;
        ASSERT_EQ(bulk.GetX(i, a), single.GetX(i, b));
        ASSERT_TRUE(SameResult(a, b));
    }
}

TEST(BulkCalls, SparseSetEntriesIsTheSingleCallsWithEntryPresence) {
    MessageCapture capture;
    for (const unsigned n : {1u, 2u, 3u, 17u, 64u}) {
        SCOPED_TRACE(::testing::Message() << "n = " << n);
        std::mt19937_64 rng(n);
        // Coordinates with duplicates, explicit zeros and, now and then, an index out of range.
        std::vector<unsigned> rows, columns;
        std::vector<double> values;
        // There are n * (n + 1) places to fill, 12 for n = 3, against 44 draws, so many places are
        // entered more than once and the order of storing matters.
        for (unsigned k = 0; k < 4 * n * n + 8; ++k) {
            const std::uint64_t raw = rng();
            const bool bad = raw % 97 == 0;
            // A bad row is 0 or n + 1, just outside either end of the valid range.
            rows.push_back(bad ? static_cast<unsigned>(raw % 2) * (n + 1)
                               : 1 + static_cast<unsigned>((raw >> 8) % n));
            // Columns run from 0 to n, where 0 is the right-hand side; only rows go out of range.
            columns.push_back(static_cast<unsigned>((raw >> 20) % (n + 1)));
            values.push_back(raw % 5 == 0 ? 0.0 : Draw(rng));
        }
        // The diagonal, so that the solve gets under way.
        for (unsigned i = 1; i <= n; ++i) {
            // Appended after the random entries, so each diagonal element is entered once more,
            // later than any draw for the same place.
            rows.push_back(i);
            columns.push_back(i);
            values.push_back(4.0 + i);
        }

        CCalcEquGroupYueDangXiaoQuFa bulk(n);
        CCalcEquGroupYueDangXiaoQuFa single(n);
        capture.Clear();
        const int bulk_result =
            bulk.SetEntries(rows.data(), columns.data(), values.data(), rows.size());
        const std::vector<std::wstring> bulk_messages = capture.Messages();
        capture.Clear();
        // One refused entry turns the combined result to 0, yet the loop goes on with those after
        // it. SetEntries has to match both: report the failure and still store the rest.
        int single_result = 1;
        for (std::size_t k = 0; k < rows.size(); ++k) {
            single_result &= single.SetParam(rows[k], columns[k], values[k]);
        }
        EXPECT_EQ(bulk_result, single_result);
        // Compares the text and the order of whatever the calls wrote, refused entries included.
        EXPECT_EQ(bulk_messages, capture.Messages());
        ExpectSameSparse(bulk, single, n, false);

        std::vector<double> before(n, -3.0);
        std::vector<double> x = before;
        // Asking too early returns 0 and must leave the caller's array untouched, which the -3.0
        // values show.
        EXPECT_EQ(bulk.GetSolution(x.data()), 0); // nothing solved yet
        EXPECT_EQ(x, before);

        capture.Clear();
        // The drawn values may defeat the solve, so the result is not fixed at 1. Both objects
        // must agree on it, and GetSolution must then return the same value.
        const int solved = bulk.CalcValue();
        EXPECT_EQ(solved, single.CalcValue());
        ExpectSameSparse(bulk, single, n, true);
        EXPECT_EQ(bulk.GetSolution(x.data()), solved);
        // Without a solution there is nothing to compare, so the loop does not start unless the
        // solve succeeded.
        for (unsigned i = 1; solved == 1 && i <= n; ++i) {
            double expected = 0.0;
            ASSERT_EQ(single.GetX(i, expected), 1);
            EXPECT_TRUE(SameBits(x[i - 1], expected));
        }
    }
}

TEST(BulkCalls, SparseRefusesMissingArraysWithoutStoring) {
    MessageCapture capture;
    CCalcEquGroupYueDangXiaoQuFa system(2);
    const unsigned rows[] = {1};
    const double values[] = {1.0};
    // One missing array is enough for a refusal when the count is 1; with a count of 0 all three
    // may be null.
    EXPECT_EQ(system.SetEntries(rows, nullptr, values, 1), 0);
    EXPECT_EQ(system.SetEntries(nullptr, nullptr, nullptr, 0), 1);
    EXPECT_EQ(system.GetSolution(nullptr), 0);
    double value = 0.0;
    // A return of 0 means that no entry exists at (1, 1), so the refused call did not create one.
    EXPECT_EQ(system.GetParam(1, 1, value), 0);
    EXPECT_TRUE(capture.Messages().empty());
}

} // namespace
