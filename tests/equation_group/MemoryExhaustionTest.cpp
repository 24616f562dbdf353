// Where memory runs out, SetParam of the sparse solver and CalcValue of both linear solvers leave
// by std::bad_alloc, and the object stays usable: after ReSetParam (or, for the dense solver,
// after every element has been entered again) it solves as a fresh object does. Every request
// from the k-th on is refused, for each k until the call gets through, so that each place that
// allocates fails once. This program replaces the global allocation functions, so it holds
// nothing else.
#include "ReplacedAllocation.h"
#include "dense/BlockedTestMatrix.h"
#include "equation_group/sparse/PackedEntries.h"
#include "equation_group/sparse/SparseRow.h"
#include "equation_group/sparse/SparseWindow.h"
#include "helpers/Bits.h"
#include "helpers/NaNRule.h"

#include <QuenmarEquations.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <new>
#include <random>
#include <utility>
#include <vector>

namespace {

// Requests from this one on are refused; -1 serves every request.
long g_refuse_from = -1;
long g_requests = 0;

// A sink that allocates nothing, so that only the library's own requests are refused.
int g_messages = 0;
void CountMessage(const wchar_t*) {
    ++g_messages;
}

class QuietSink {
public:
    QuietSink() : previous_(SetDebugOutputSink(&CountMessage)) {}
    ~QuietSink() { SetDebugOutputSink(previous_); }
    QuietSink(const QuietSink&) = delete;
    QuietSink& operator=(const QuietSink&) = delete;

private:
    DebugOutputSink previous_;
};

// Runs `call` with every request from the k-th on refused. \returns whether it threw
// std::bad_alloc; anything else it throws fails the test.
bool FailsWhenRefusingFrom(long k, const std::function<void()>& call) {
    g_requests = 0;
    g_refuse_from = k;
    bool threw = false;
    try {
        call();
    } catch (const std::bad_alloc&) {
        threw = true;
    }
    g_refuse_from = -1;
    return threw;
}

using Dense = CCalcEquGroupYueDangXiaoQuFa2;
using Sparse = CCalcEquGroupYueDangXiaoQuFa;

void Enter(Dense& solver, DenseReference& system) {
    for (unsigned i = 1; i <= system.n; ++i) {
        for (unsigned j = 0; j <= system.n; ++j) {
            ASSERT_EQ(solver.SetParam(i, j, system.A(i, j)), 1);
        }
    }
}

// Every element and solution of two dense objects, by the NaN rule.
::testing::AssertionResult SameDense(Dense& actual, Dense& expected, unsigned n) {
    for (unsigned i = 1; i <= n; ++i) {
        for (unsigned j = 0; j <= n + 1; ++j) {
            double a = -1.0;
            double e = -2.0;
            if (j <= n) {
                actual.GetParam(i, j, a);
                expected.GetParam(i, j, e);
            } else {
                actual.GetX(i, a);
                expected.GetX(i, e);
            }
            if (!nanrule::SameResult(a, e)) {
                return ::testing::AssertionFailure()
                       << "A[" << i << "][" << j << "] is " << a << ", expected " << e;
            }
        }
    }
    return ::testing::AssertionSuccess();
}

struct DenseCase {
    const char* name;
    unsigned n; // which kernel runs: the lanes kernel without and with its heap copy, blocks
};

TEST(MemoryExhaustion, DenseCalcValueThrowsAndTheObjectStaysUsable) {
    const DenseCase cases[] = {{"lanes", 20}, {"lanes on the heap", 100}, {"blocks", 200}};
    for (const DenseCase& c : cases) {
        SCOPED_TRACE(c.name);
        QuietSink sink;
        // Dependent rows: pivots that become zero, whose messages need memory mid-elimination.
        DenseReference system =
            BlockedTestMatrix::Make(c.n, BlockedTestMatrix::Profile::kDependent, 0xE4A5 + c.n);
        for (unsigned i = 1; i <= c.n; ++i) {
            if (DenseReference::IsZero(system.A(i, i))) {
                system.A(i, i) = 2.0; // past the pre-check
            }
        }
        Dense fresh(c.n);
        Enter(fresh, system);
        g_messages = 0;
        ASSERT_EQ(fresh.CalcValue(), 1);
        ASSERT_GT(g_messages, 2) << "the system must write messages during the elimination";

        int failures = 0;
        for (long k = 0;; ++k) {
            SCOPED_TRACE(::testing::Message() << "requests refused from number " << k);
            Dense solver(c.n);
            Enter(solver, system);
            int result = -1;
            if (!FailsWhenRefusingFrom(k, [&] { result = solver.CalcValue(); })) {
                EXPECT_EQ(result, 1);
                EXPECT_TRUE(SameDense(solver, fresh, c.n));
                break;
            }
            ++failures;
            // Every index still reads; then the object solves again, from zero or refilled.
            double value = 0.0;
            for (unsigned i = 1; i <= c.n; ++i) {
                ASSERT_EQ(solver.GetParam(i, c.n, value), 1);
                ASSERT_EQ(solver.GetX(i, value), 1);
            }
            if (k % 2 == 0) {
                solver.ReSetParam();
            }
            Enter(solver, system);
            ASSERT_EQ(solver.CalcValue(), 1);
            EXPECT_TRUE(SameDense(solver, fresh, c.n));
        }
        EXPECT_GT(failures, 2) << "too few places failed to show anything";
    }
}

TEST(MemoryExhaustion, DenseCalcValueWithoutMessagesNeedsNoMemory) {
    for (const unsigned n : {20u, 100u, 200u}) {
        SCOPED_TRACE(::testing::Message() << "n = " << n);
        QuietSink sink;
        DenseReference system = BlockedTestMatrix::Make(n, BlockedTestMatrix::Profile::kDense, n);
        Dense fresh(n);
        Enter(fresh, system);
        g_messages = 0;
        ASSERT_EQ(fresh.CalcValue(), 1);
        ASSERT_EQ(g_messages, 0);

        Dense solver(n);
        Enter(solver, system);
        int result = -1;
        EXPECT_FALSE(FailsWhenRefusingFrom(0, [&] { result = solver.CalcValue(); }));
        EXPECT_EQ(result, 1);
        EXPECT_TRUE(SameDense(solver, fresh, n));
    }
}

// A random sparse system: a diagonal that passes the checks, a few entries per row, fill-in
// during the elimination.
struct SparseEntry {
    unsigned i;
    unsigned j;
    double value;
};

std::vector<SparseEntry> RandomSparseSystem(unsigned n, std::uint64_t seed) {
    std::mt19937_64 rng(seed);
    std::vector<SparseEntry> entries;
    for (unsigned i = 1; i <= n; ++i) {
        entries.push_back({i, 0, static_cast<double>(rng() % 9)});
        for (unsigned j = 1; j <= n; ++j) {
            if (j == i) {
                entries.push_back({i, j, 8.0 + static_cast<double>(rng() % 4)});
            } else if (rng() % 5 == 0) {
                entries.push_back({i, j, static_cast<double>(static_cast<int>(rng() % 7) - 3)});
            }
        }
    }
    return entries;
}

void Enter(Sparse& solver, const std::vector<SparseEntry>& entries) {
    for (const SparseEntry& e : entries) {
        ASSERT_EQ(solver.SetParam(e.i, e.j, e.value), 1);
    }
}

// Every entry's presence and value, and every solution, of two sparse objects.
::testing::AssertionResult SameSparse(Sparse& actual, Sparse& expected, unsigned n) {
    for (unsigned i = 1; i <= n; ++i) {
        for (unsigned j = 0; j <= n + 1; ++j) {
            double a = -1.0;
            double e = -2.0;
            const int found_a = j <= n ? actual.GetParam(i, j, a) : actual.GetX(i, a);
            const int found_e = j <= n ? expected.GetParam(i, j, e) : expected.GetX(i, e);
            if (found_a != found_e || (found_a == 1 && !nanrule::SameResult(a, e))) {
                return ::testing::AssertionFailure() << "A[" << i << "][" << j << "] differs";
            }
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(MemoryExhaustion, SparseSetParamThrowsAndKeepsEveryEntryBefore) {
    constexpr unsigned n = 12;
    const std::vector<SparseEntry> entries = RandomSparseSystem(n, 0x5E7);
    int failures = 0;
    for (std::size_t e = 0; e < entries.size(); ++e) {
        SCOPED_TRACE(::testing::Message() << "entry " << e);
        Sparse solver(n);
        for (std::size_t before = 0; before < e; ++before) {
            ASSERT_EQ(solver.SetParam(entries[before].i, entries[before].j, entries[before].value),
                      1);
        }
        const SparseEntry& entry = entries[e];
        int result = -1;
        if (!FailsWhenRefusingFrom(0, [&] { result = solver.SetParam(entry.i, entry.j, 1.5); })) {
            EXPECT_EQ(result, 1); // room enough in the row
            continue;
        }
        ++failures;
        Sparse expected(n);
        for (std::size_t before = 0; before < e; ++before) {
            expected.SetParam(entries[before].i, entries[before].j, entries[before].value);
        }
        EXPECT_TRUE(SameSparse(solver, expected, n)) << "the failed entry is absent, the rest kept";
    }
    EXPECT_GT(failures, 10);
}

// Refuses every allocation of a sparse CalcValue from the k-th on, for every k, on an object that
// `prepare` sets up as `fresh` was before its solve: a failed solve must leave an object whose
// entries and solutions can be read and dumped (every `dump_every`-th time: n * n messages), and
// that solves as `fresh` did once reset and prepared again.
template <typename Prepare>
void ExpectEveryFailedSolveLeavesAUsableObject(unsigned n, Sparse& fresh, Prepare prepare,
                                               long dump_every) {
    int failures = 0;
    for (long k = 0;; ++k) {
        SCOPED_TRACE(::testing::Message() << "requests refused from number " << k);
        Sparse solver(n);
        prepare(solver);
        int result = -1;
        if (!FailsWhenRefusingFrom(k, [&] { result = solver.CalcValue(); })) {
            EXPECT_EQ(result, 1);
            EXPECT_TRUE(SameSparse(solver, fresh, n));
            break;
        }
        ++failures;
        double value = 0.0;
        for (unsigned i = 1; i <= n; ++i) {
            solver.GetParam(i, n, value);
            solver.GetX(i, value);
        }
        if (k % dump_every == 0) {
            solver.DebugOutInfo();
        }
        solver.ReSetParam();
        prepare(solver);
        ASSERT_EQ(solver.CalcValue(), 1);
        EXPECT_TRUE(SameSparse(solver, fresh, n));
    }
    EXPECT_GT(failures, 10);
}

TEST(MemoryExhaustion, SparseCalcValueThrowsAndTheObjectStaysUsable) {
    constexpr unsigned n = 30;
    QuietSink sink;
    const std::vector<SparseEntry> entries = RandomSparseSystem(n, 0xCA1C);
    Sparse fresh(n);
    Enter(fresh, entries);
    ASSERT_EQ(fresh.CalcValue(), 1);
    ExpectEveryFailedSolveLeavesAUsableObject(
        n, fresh, [&](Sparse& solver) { Enter(solver, entries); }, 1);
}

// A five-point grid of side x side unknowns: rows fill out to windows, which give up the columns
// behind the pivots during the elimination.
std::vector<SparseEntry> GridSparseSystem(unsigned side) {
    std::vector<SparseEntry> entries;
    const unsigned n = side * side;
    for (unsigned i = 1; i <= n; ++i) {
        const unsigned x = (i - 1) % side;
        entries.push_back({i, 0, 1.0});
        entries.push_back({i, i, 4.0});
        if (x > 0) {
            entries.push_back({i, i - 1, -1.0});
        }
        if (x + 1 < side) {
            entries.push_back({i, i + 1, -1.0});
        }
        if (i > side) {
            entries.push_back({i, i - side, -1.0});
        }
        if (i + side <= n) {
            entries.push_back({i, i + side, -1.0});
        }
    }
    return entries;
}

// A solve after edits, on rows that hold entries packed from the first solve.
TEST(MemoryExhaustion, SparseSecondSolveThrowsAndTheObjectStaysUsable) {
    constexpr unsigned kSide = 9;
    constexpr unsigned n = kSide * kSide;
    QuietSink sink;
    const std::vector<SparseEntry> entries = GridSparseSystem(kSide);
    const auto solve_and_edit = [&](Sparse& solver) {
        Enter(solver, entries);
        ASSERT_EQ(solver.CalcValue(), 1);
        for (unsigned i = 1; i <= n; i += 7) {
            ASSERT_EQ(solver.SetParam(i, i, 5.0), 1);
            ASSERT_EQ(solver.SetParam(i, 1 + (i * 13) % n, 0.25), 1);
        }
    };
    Sparse fresh(n);
    solve_and_edit(fresh);
    ASSERT_EQ(fresh.CalcValue(), 1);
    ExpectEveryFailedSolveLeavesAUsableObject(n, fresh, solve_and_edit, 16);
}

using quenmar::equation_group::PackedEntries;
using quenmar::equation_group::SparseRow;
using quenmar::equation_group::SparseWindow;
using Contents = std::vector<std::pair<int, std::uint64_t>>;

Contents ContentsOf(const SparseRow& row) {
    Contents contents;
    row.ForEach([&](int key, double value) { contents.emplace_back(key, BitsOf(value)); });
    std::sort(contents.begin(), contents.end());
    return contents;
}

Contents ContentsOf(const PackedEntries& packed) {
    Contents contents;
    packed.ForEach([&](int key, double value) { contents.emplace_back(key, BitsOf(value)); });
    return contents;
}

// A row with a table of small keys and a packed part whose keys do not fit the table's slots,
// so that moving them over allocates more than once.
void FillPackedRow(SparseRow& row) {
    for (int key = 0; key < 100; key += 2) {
        row.Set(key, 0.5 * key);
    }
    PackedEntries packed;
    for (int key = 101; key < 2000; key += 3) {
        packed.Append(key, key % 2 == 0 ? 0.1 * key : -1.0 / 1024);
    }
    row.AdoptPacked(std::move(packed));
}

// Moving the packed part into the table, or the change that needs it, either happens or leaves
// the row as it was.
TEST(MemoryExhaustion, APackedRowKeepsEveryEntryWhenItCannotBeThawed) {
    struct Change {
        const char* name;
        void (*apply)(SparseRow& row);
        void (*expect)(std::map<int, double>& entries);
    };
    const Change changes[] = {
        {"Thaw", [](SparseRow& row) { row.Thaw(); }, [](std::map<int, double>&) {}},
        {"Set of a packed key", [](SparseRow& row) { row.Set(1001, 7.0); },
         [](std::map<int, double>& entries) { entries[1001] = 7.0; }},
        {"Erase of a packed key", [](SparseRow& row) { row.Erase(1997); },
         [](std::map<int, double>& entries) { entries.erase(1997); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        SparseRow original;
        FillPackedRow(original);
        const Contents before = ContentsOf(original);
        std::map<int, double> changed;
        original.ForEach([&](int key, double value) { changed[key] = value; });
        change.expect(changed);
        Contents after;
        for (const auto& [key, value] : changed) {
            after.emplace_back(key, BitsOf(value));
        }
        int failures = 0;
        for (long k = 0;; ++k) {
            SCOPED_TRACE(::testing::Message() << "requests refused from number " << k);
            SparseRow row;
            FillPackedRow(row);
            if (!FailsWhenRefusingFrom(k, [&] { change.apply(row); })) {
                EXPECT_EQ(ContentsOf(row), after);
                EXPECT_FALSE(row.HasPacked());
                break;
            }
            ++failures;
            ASSERT_EQ(row.Size(), before.size());
            ASSERT_EQ(ContentsOf(row), before);
            ASSERT_TRUE(row.HasPacked());
        }
        EXPECT_GE(failures, 3) << "the table, its values and a rehash on the way";
    }
}

// A run appended at once, to lists whose next entry starts an index stretch or does not: where a
// request is refused the list is as it was and takes further entries; else it holds the run.
TEST(MemoryExhaustion, APackedRunIsAppendedWholeOrNotAtAll) {
    std::vector<double> run(3000, 0.0);
    for (std::size_t e = 0; e < run.size(); e += 1 + e % 4) {
        run[e] = e % 9 == 0 ? 0.1 * static_cast<double>(e) : -0.25;
    }
    for (const int before : {0, 63, 64, 200}) {
        SCOPED_TRACE(::testing::Message() << before << " entries before the run");
        const auto fill = [&](PackedEntries& packed) {
            for (int key = 0; key < before; ++key) {
                packed.Append(2 * key, 1.5);
            }
        };
        Contents with_run;
        {
            PackedEntries packed;
            fill(packed);
            with_run = ContentsOf(packed);
            for (std::size_t e = 0; e < run.size(); ++e) {
                if (run[e] != 0.0) {
                    with_run.emplace_back(1000 + static_cast<int>(e), BitsOf(run[e]));
                }
            }
        }
        int failures = 0;
        for (long k = 0;; ++k) {
            SCOPED_TRACE(::testing::Message() << "requests refused from number " << k);
            PackedEntries packed;
            fill(packed);
            const Contents kept = ContentsOf(packed);
            const PackedEntries::Mark end = packed.End();
            if (!FailsWhenRefusingFrom(k,
                                       [&] { packed.AppendRun(1000, run.data(), run.size()); })) {
                EXPECT_EQ(ContentsOf(packed), with_run);
                break;
            }
            ++failures;
            ASSERT_EQ(ContentsOf(packed), kept);
            ASSERT_EQ(packed.End().bytes, end.bytes);
            ASSERT_EQ(packed.End().count, end.count);
            ASSERT_EQ(packed.End().last, end.last);
            double found = 0.0;
            ASSERT_FALSE(packed.Find(1000, found));
            packed.Append(999, 2.0);
            ASSERT_TRUE(packed.Find(999, found));
        }
        EXPECT_GE(failures, 4) << "the bytes and the index grow more than once";
    }
}

// The entries behind the pivots leave a window for the packed list, or both stay as they were.
TEST(MemoryExhaustion, AWindowKeepsItsPassedColumnsWhenTheyCannotBePacked) {
    const auto fill = [](SparseWindow& window, PackedEntries& passed) {
        for (int key = -300; key <= 0; key += 2) {
            passed.Append(key, 3.0);
        }
        window.Open(1, 3000);
        for (unsigned k = 1; k < 3000; ++k) {
            window.At(k) = k % 3 == 0 ? 0.0 : (k % 2 == 0 ? 0.1 * k : -0.5);
        }
    };
    constexpr unsigned kSpillTo = 2500;
    std::vector<double> columns;
    Contents spilled;
    {
        SparseWindow window;
        PackedEntries passed;
        fill(window, passed);
        spilled = ContentsOf(passed);
        for (unsigned k = 1; k < 3000; ++k) {
            columns.push_back(window.At(k));
            if (k < kSpillTo && window.At(k) != 0.0) {
                spilled.emplace_back(static_cast<int>(k), BitsOf(window.At(k)));
            }
        }
    }
    int failures = 0;
    for (long k = 0;; ++k) {
        SCOPED_TRACE(::testing::Message() << "requests refused from number " << k);
        SparseWindow window;
        PackedEntries passed;
        fill(window, passed);
        const Contents before = ContentsOf(passed);
        const bool threw = FailsWhenRefusingFrom(k, [&] { window.SpillBelow(kSpillTo, passed); });
        const unsigned lo = threw ? 1 : kSpillTo;
        ASSERT_EQ(window.Lo(), lo);
        ASSERT_EQ(window.Hi(), 3000u);
        for (unsigned c = lo; c < 3000; ++c) {
            ASSERT_TRUE(SameBits(window.At(c), columns[c - 1])) << "column " << c;
        }
        if (!threw) {
            EXPECT_EQ(ContentsOf(passed), spilled);
            break;
        }
        ++failures;
        ASSERT_EQ(ContentsOf(passed), before);
        // Appending goes on after the last key kept.
        passed.Append(1, 2.0);
    }
    EXPECT_GE(failures, 2) << "the packed bytes grow more than once";
}

// A window's entries move into its row's table, or the row and the window stay as they were;
// the table is rebuilt once all of them fit and again where keys pass its slots.
TEST(MemoryExhaustion, AWindowThatCannotCloseKeepsItsEntries) {
    const auto fill = [](SparseWindow& window, SparseRow& row) {
        for (int key = 0; key < 40; key += 3) {
            row.Set(key, 0.25 * key);
        }
        window.Open(300, 1400);
        for (unsigned k = 300; k < 1400; ++k) {
            window.At(k) = k % 3 == 0 ? 0.0 : (k % 2 == 0 ? 0.1 * k : -0.5);
        }
    };
    Contents closed;
    {
        SparseWindow window;
        SparseRow row;
        fill(window, row);
        for (unsigned k = 300; k < 1400; ++k) {
            if (window.At(k) != 0.0) {
                row.Set(static_cast<int>(k), window.At(k));
            }
        }
        closed = ContentsOf(row);
    }
    int failures = 0;
    for (long k = 0;; ++k) {
        SCOPED_TRACE(::testing::Message() << "requests refused from number " << k);
        SparseWindow window;
        SparseRow row;
        fill(window, row);
        const Contents before = ContentsOf(row);
        if (!FailsWhenRefusingFrom(k, [&] { window.Close(row); })) {
            EXPECT_FALSE(window.Active());
            EXPECT_EQ(ContentsOf(row), closed);
            break;
        }
        ++failures;
        ASSERT_EQ(ContentsOf(row), before);
        ASSERT_TRUE(window.Active());
        ASSERT_EQ(window.Lo(), 300u);
        ASSERT_EQ(window.Hi(), 1400u);
        // The window can still close once memory is there.
        window.Close(row);
        ASSERT_EQ(ContentsOf(row), closed);
    }
    EXPECT_GE(failures, 3) << "the table's keys and values, and its rebuilding";
}

} // namespace

bool RefuseAllocation(std::size_t) {
    const long request = g_requests++;
    return g_refuse_from >= 0 && request >= g_refuse_from;
}
