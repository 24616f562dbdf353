// Which kernel path the dense dispatch runs: for the solver's own choice and for each forced
// path, on both sides of the size thresholds, at the instruction set this run allows (CI runs the
// suite again at QUENMAR_ISA=avx2 and =portable), every table entry reached and its results the
// plain form's, bit for bit.
#include "BlockedTestMatrix.h"
#include "DenseCompare.h"
#include "DenseEventLog.h"

#include "equation_group/dense/DenseDispatch.h"
#include "equation_group/dense/DenseElimination.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <vector>

namespace quenmar::equation_group {

bool operator==(const DenseKernelChoice& a, const DenseKernelChoice& b) {
    return a.family == b.family && a.set == b.set && a.block == b.block;
}

void PrintTo(const DenseKernelChoice& choice, std::ostream* out) {
    static const char* const kFamilies[] = {"plain", "lanes", "blocked"};
    static const char* const kSets[] = {"portable", "avx2", "avx512"};
    *out << "{" << kFamilies[static_cast<int>(choice.family)] << ", "
         << kSets[static_cast<int>(choice.set)] << ", " << choice.block << "}";
}

} // namespace quenmar::equation_group

namespace {

using quenmar::equation_group::DenseInstructionSet;
using quenmar::equation_group::DenseKernelChoice;
using quenmar::equation_group::DenseKernelFamily;
using quenmar::equation_group::ScopedDenseKernelChoice;

constexpr auto kPortable = DenseInstructionSet::kPortable;
constexpr auto kAvx2 = DenseInstructionSet::kAvx2;
constexpr auto kAvx512 = DenseInstructionSet::kAvx512;

constexpr DenseKernelChoice Blocked(DenseInstructionSet set, std::size_t block) {
    return {DenseKernelFamily::kBlocked, set, block};
}

constexpr DenseKernelChoice Lanes(DenseInstructionSet set) {
    return {DenseKernelFamily::kLanes, set, 0};
}

constexpr DenseKernelChoice kPlain = {DenseKernelFamily::kPlain, kPortable, 0};

struct DispatchCase {
    std::optional<DenseKernelChoice> forced; // none: the solver's own choice
    unsigned n;
    // The path that runs where the best set allowed is AVX-512, AVX2, portable.
    DenseKernelChoice at_avx512;
    DenseKernelChoice at_avx2;
    DenseKernelChoice at_portable;
};

// The block sizes follow the configurations: AVX-512 blocks of 16 from 0, 32 from 250 unknowns;
// AVX2 and portable blocks of 8, 16 from 180; the lanes kernel up to 128 unknowns, the portable
// blocks from 128.
const DispatchCase kCases[] = {
    {std::nullopt, 20, Lanes(kAvx512), Lanes(kAvx2), kPlain},
    {std::nullopt, 128, Lanes(kAvx512), Lanes(kAvx2), Blocked(kPortable, 8)},
    {std::nullopt, 129, Blocked(kAvx512, 16), Blocked(kAvx2, 8), Blocked(kPortable, 8)},
    {std::nullopt, 300, Blocked(kAvx512, 32), Blocked(kAvx2, 16), Blocked(kPortable, 16)},
    {Blocked(kAvx512, 128), 150, Blocked(kAvx512, 128), Blocked(kAvx2, 64), Blocked(kPortable, 64)},
    {Blocked(kAvx512, 0), 260, Blocked(kAvx512, 32), Blocked(kAvx2, 16), Blocked(kPortable, 16)},
    {Blocked(kAvx2, 32), 100, Blocked(kAvx2, 32), Blocked(kAvx2, 32), Blocked(kPortable, 32)},
    // A block size the configuration does not hold runs as its largest.
    {Blocked(kAvx2, 5), 40, Blocked(kAvx2, 64), Blocked(kAvx2, 64), Blocked(kPortable, 64)},
    {Blocked(kPortable, 16), 40, Blocked(kPortable, 16), Blocked(kPortable, 16),
     Blocked(kPortable, 16)},
    {Lanes(kAvx512), 100, Lanes(kAvx512), Lanes(kAvx2), kPlain},
    {Lanes(kAvx2), 128, Lanes(kAvx2), Lanes(kAvx2), kPlain},
    {Lanes(kAvx2), 129, kPlain, kPlain, kPlain},
    {Lanes(kPortable), 20, kPlain, kPlain, kPlain},
    {DenseKernelChoice{DenseKernelFamily::kPlain, kAvx512, 0}, 20, kPlain, kPlain, kPlain},
};

DenseKernelChoice Expected(const DispatchCase& c) {
    switch (quenmar::equation_group::DenseBestInstructionSet()) {
    case DenseInstructionSet::kAvx512:
        return c.at_avx512;
    case DenseInstructionSet::kAvx2:
        return c.at_avx2;
    case DenseInstructionSet::kPortable:
        break;
    }
    return c.at_portable;
}

TEST(DenseDispatch, RunsTheNearestPathThisProcessorTakesWithThePlainResults) {
    int seed = 0;
    for (const DispatchCase& c : kCases) {
        const DenseKernelChoice expected = Expected(c);
        SCOPED_TRACE(::testing::Message()
                     << "n = " << c.n << ", forced " << ::testing::PrintToString(c.forced));
        std::optional<ScopedDenseKernelChoice> forcing;
        if (c.forced) {
            forcing.emplace(*c.forced);
        }
        EXPECT_EQ(quenmar::equation_group::ActiveDenseKernelChoice(c.n), expected);

        DenseReference reference =
            BlockedTestMatrix::Make(c.n, BlockedTestMatrix::Profile::kSparse, 0xD15Cu + seed++);
        std::vector<double> through_solver_entry = reference.a;
        std::vector<double> through_path = reference.a;
        reference.Eliminate();

        // The solver's entry reads the forced path; EliminateDenseWith() runs it and says what ran.
        {
            DenseEventLog log;
            quenmar::equation_group::EliminateDense(through_solver_entry.data(), c.n,
                                                    &DenseEventLog::OnProgress);
            EXPECT_TRUE(SameMatrix(through_solver_entry, reference));
            EXPECT_EQ(log.Events(), reference.events);
        }
        {
            DenseEventLog log;
            const DenseKernelChoice asked =
                c.forced ? *c.forced : quenmar::equation_group::ChooseDenseKernel(c.n);
            EXPECT_EQ(quenmar::equation_group::EliminateDenseWith(asked, through_path.data(), c.n,
                                                                  &DenseEventLog::OnProgress),
                      expected);
            EXPECT_TRUE(SameMatrix(through_path, reference));
            EXPECT_EQ(log.Events(), reference.events);
        }
    }
}

} // namespace
