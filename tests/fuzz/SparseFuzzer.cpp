// The sparse linear solver against the plain reference kept with its tests: any sequence of
// SetParam, GetParam, GetX, CalcValue, ReSetParam and DebugOutInfo, with any indexes and any
// double bit patterns, on systems of up to 70 unknowns. Results, values read back, the messages
// in order and every entry's presence and bits must agree. Each solve runs the next instruction
// set's kernels in turn (as far as this processor and QUENMAR_ISA allow), so that every input
// checks them all.
#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "equation_group/sparse/SparseDispatch.h"
#include "equation_group/sparse/SparseReference.h"
#include "helpers/MessageCapture.h"

#include <QuenmarEquations.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Solver = CCalcEquGroupYueDangXiaoQuFa;

// The two solvers under comparison and their common size. Both must receive the same calls in the
// same order, since the checks compare their state directly.
struct System {
    unsigned n = 0;
    std::unique_ptr<Solver> library;
    std::unique_ptr<SparseReference> reference;
};

// Mostly small systems, sometimes up to 70 unknowns, now and then a size the constructor must
// refuse (the solution key 60000 would be a coefficient column).
System MakeSystem(FuzzInput& in) {
    // Selectors 0 to 191 give the small sizes, 192 to 243 the larger ones, and 244 to 255 try a
    // refused size and then go on with an empty system, n = 0.
    const std::uint8_t selector = in.Byte();
    unsigned n = 0;
    if (selector < 192) {
        n = selector % 9u;
    } else if (selector < 244) {
        // The remainder is 0 to 61, so n is 9 to 70.
        n = 9u + in.Byte() % 62u;
    } else {
        static const unsigned kRefused[] = {60000u, 60001u, 0x7fffffffu, 0xffffffffu};
        bool refused = false;
        try {
            // Built just for its exception: any type other than std::length_error leaves the
            // handler unused and escapes the harness.
            Solver solver(kRefused[selector % 4u]);
        } catch (const std::length_error&) {
            refused = true;
        }
        FUZZ_CHECK(refused);
    }
    System system;
    system.n = n;
    system.library = std::make_unique<Solver>(n);
    system.reference = std::make_unique<SparseReference>(n);
    return system;
}

// Picks an index that is mostly valid. With n = 5, a selector below 176 gives 1 to 5, one from 176
// to 231 gives 0 to 7, thus column 0 and two values past the end, and the rest pick from the far
// table. With n = 0 the first branch is skipped, which also avoids a remainder by zero, and low
// selectors fall through to 0 to 2.
unsigned DecodeIndex(FuzzInput& in, unsigned n) {
    const std::uint8_t selector = in.Byte();
    if (selector < 176 && n > 0) {
        return 1u + in.Byte() % n;
    }
    if (selector < 232) {
        return in.Byte() % (n + 3u);
    }
    const unsigned far[] = {n + 1u, 59999u, 60000u, 0x80000000u, 0xffffffffu, 0u};
    return far[selector % 6u];
}

// Every entry the caller can see: presence and bits of columns 0..n, and the stored solution.
void CheckRows(System& system, MessageCapture& capture) {
    // Earlier messages have to go first, because the check at the end demands that these reads add
    // none.
    capture.Clear();
    for (unsigned i = 1; i <= system.n; ++i) {
        const SparseReference::Row& row = system.reference->RowAt(i);
        for (unsigned j = 0; j <= system.n; ++j) {
            double value = 0.0;
            const auto found = row.find(static_cast<int>(j));
            FUZZ_CHECK_INT(system.library->GetParam(i, j, value), found != row.end() ? 1 : 0);
            // The value starts at 0.0, so an absent entry must leave or return exactly +0.0; a
            // stale number fails here.
            FUZZ_CHECK_VALUE(value, found != row.end() ? found->second : 0.0);
        }
        double x = 0.0;
        // The reference keeps the solution in the same row map as the coefficients, under a key of
        // its own.
        const auto solution = row.find(SparseReference::kSolutionKey);
        FUZZ_CHECK_INT(system.library->GetX(i, x), solution != row.end() ? 1 : 0);
        FUZZ_CHECK_VALUE(x, solution != row.end() ? solution->second : 0.0);
    }
    // The indexes read here are all in range, so even a missing entry must be reported by the
    // return value alone, without a message.
    FUZZ_CHECK(capture.Messages().empty());
}

// A random system entered through SetParam: a density, values that take the elimination off its
// common path, most of the time a diagonal that passes the pre-check, and rows that repeat
// earlier rows so that pivots become zero part-way.
void Fill(System& system, FuzzInput& in) {
    // -9.9e-17 and 1e-16 sit on either side of the strict 1e-16 bound that StaticsReference.h
    // states for DoubleIsZero.
    static const double kUnusual[] = {0.0,
                                      -0.0,
                                      1e-17,
                                      -9.9e-17,
                                      1e-16,
                                      5e-324,
                                      -1e-310,
                                      1e300,
                                      -1e300,
                                      std::numeric_limits<double>::max(),
                                      std::numeric_limits<double>::infinity(),
                                      -std::numeric_limits<double>::infinity(),
                                      std::numeric_limits<double>::quiet_NaN()};
    // Chance out of 256 that an entry is set: 128 fills about half, 0 leaves at most the diagonal.
    const unsigned density = in.Byte();
    const bool dependent = in.Byte() % 2 == 1;
    const bool full_diagonal = in.Byte() % 4 != 0;
    std::mt19937_64 rng(in.U32());
    const unsigned n = system.n;
    // Writes to both solvers, and requires success because Fill passes valid indexes only.
    auto set = [&system](unsigned i, unsigned j, double value) {
        FUZZ_CHECK_INT(system.library->SetParam(i, j, value), 1);
        FUZZ_CHECK_INT(system.reference->SetParam(i, j, value), 1);
    };
    for (unsigned i = 1; i <= n; ++i) {
        for (unsigned j = 0; j <= n; ++j) {
            const bool diagonal = i == j;
            const bool present = rng() % 256 < density || (diagonal && full_diagonal);
            if (!present) {
                // Skipping does not erase: a value stored by an earlier call stays, so a fill lies
                // over the old system.
                continue;
            }
            const unsigned kind = rng() % 8;
            // Whole numbers from -5 to 5. The inner cast to int comes before the subtraction,
            // since 3 - 5 in the generator's unsigned type would wrap.
            double value = static_cast<double>(static_cast<int>(rng() % 11) - 5);
            if (kind == 0) {
                value = kUnusual[rng() % (sizeof kUnusual / sizeof kUnusual[0])];
            } else if (kind == 1) {
                // Multiples of 1/1024 up to about 976.6 in size, all exact in a double.
                value = static_cast<double>(static_cast<std::int64_t>(rng() % 2000001) - 1000000) /
                        1024.0;
            }
            // Also catches -0.0, which equals 0.0, but lets NaN and tiny values such as 1e-17
            // through. The replacement is 1 to 4.
            if (diagonal && full_diagonal && value == 0.0) {
                value = 1.0 + static_cast<double>(rng() % 4);
            }
            set(i, j, value);
        }
    }
    // Starts at row 2 because the source must be an earlier row; for j = 2 the source is always
    // row 1.
    for (unsigned j = 2; dependent && j <= n; ++j) {
        if (rng() % 4 != 0) {
            continue;
        }
        const unsigned r = 1 + static_cast<unsigned>(rng() % (j - 1));
        // Both factors scale without rounding, so finite entries stay exact multiples unless
        // doubling overflows.
        const double factor = (rng() % 2 == 0) ? 1.0 : -2.0;
        // A copy, so the loop does not walk the reference's storage while set() writes to the
        // reference.
        const SparseReference::Row source = system.reference->RowAt(r);
        for (const auto& entry : source) {
            // Leaves out keys that are not columns, such as a stored solution. Columns absent from
            // the source keep what row j already had.
            if (entry.first >= 0 && static_cast<unsigned>(entry.first) <= n) {
                set(j, static_cast<unsigned>(entry.first), factor * entry.second);
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput in(data, size);
    MessageCapture capture;
    System system = MakeSystem(in);
    unsigned solves = 0;

    // Stops after 64 calls or when the input runs out, which bounds the number of solves.
    for (int op = 0; op < 64 && !in.Empty(); ++op) {
        const unsigned n = system.n;
        capture.Clear();
        system.reference->ClearMessages();
        bool rows_changed = false;
        // Used for the trace; the order must match the case numbers below.
        static const char* const kCalls[] = {"SetParam",   "GetParam",   "GetX",
                                             "CalcValue",  "ReSetParam", "DebugOutInfo",
                                             "new object", "fill"};
        const int call = in.Byte() % 8;
        FUZZ_TRACE("call %d: %s (n = %u)\n", op, kCalls[call], n);
        switch (call) {
        case 0: {
            const unsigned i = DecodeIndex(in, n);
            const unsigned j = DecodeIndex(in, n);
            const double value = in.Value();
            FUZZ_CHECK_INT(system.library->SetParam(i, j, value),
                           system.reference->SetParam(i, j, value));
            break;
        }
        case 1: {
            const unsigned i = DecodeIndex(in, n);
            const unsigned j = DecodeIndex(in, n);
            // Both outputs start from the same input value, so if one side writes its output on a
            // rejected call and the other does not, the difference shows.
            const double untouched = in.Value();
            double library_value = untouched;
            double reference_value = untouched;
            FUZZ_CHECK_INT(system.library->GetParam(i, j, library_value),
                           system.reference->GetParam(i, j, reference_value));
            FUZZ_CHECK_VALUE(library_value, reference_value);
            break;
        }
        case 2: {
            const unsigned i = DecodeIndex(in, n);
            const double untouched = in.Value();
            double library_x = untouched;
            double reference_x = untouched;
            FUZZ_CHECK_INT(system.library->GetX(i, library_x),
                           system.reference->GetX(i, reference_x));
            FUZZ_CHECK_VALUE(library_x, reference_x);
            break;
        }
        case 3: {
            using quenmar::equation_group::SparseInstructionSet;
            static const SparseInstructionSet kSets[] = {SparseInstructionSet::kAvx512,
                                                         SparseInstructionSet::kAvx2,
                                                         SparseInstructionSet::kPortable};
            // The counter outlives a change of system: solves 0, 1, 2 and 3 ask for AVX-512, AVX2,
            // portable and AVX-512 again.
            const SparseInstructionSet set = kSets[solves++ % 3];
            FUZZ_TRACE("  kernels %d\n", static_cast<int>(set));
            // Must stay in scope until CalcValue has returned.
            const quenmar::equation_group::ScopedSparseKernelChoice forcing({set});
            const int result = system.library->CalcValue();
            FUZZ_TRACE("  result %d\n", result);
            FUZZ_CHECK_INT(result, system.reference->CalcValue());
            rows_changed = true;
            break;
        }
        case 4:
            system.library->ReSetParam();
            system.reference->ReSetParam();
            rows_changed = true;
            break;
        case 5:
            system.library->DebugOutInfo();
            system.reference->DebugOutInfo();
            break;
        case 6:
            // Replaces both solvers and the size together; the local n is out of date from here,
            // and is read afresh in the next round.
            system = MakeSystem(in);
            rows_changed = true;
            break;
        default:
            Fill(system, in);
            rows_changed = true;
            break;
        }
        if (::fuzzcheck::Tracing()) {
            ::fuzzcheck::PrintMessages("library", capture.Messages());
        }
        // Has to precede CheckRows, which clears the captured messages.
        FUZZ_CHECK_MESSAGES(capture.Messages(), system.reference->Messages());
        if (rows_changed) {
            CheckRows(system, capture);
        }
    }
    // Covers SetParam calls since the last full comparison, which do not set rows_changed, and
    // inputs that end before any call.
    CheckRows(system, capture);
    return 0;
}
