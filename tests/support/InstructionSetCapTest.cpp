// QUENMAR_ISA, which ctest sets for this program to QUENMAR_TEST_ENVIRONMENT_VALUE (or unsets):
// read once, with one message where it names no instruction set, and obeyed by the dispatch of
// both linear solvers, every kernel family included; SetSolverInstructionSetCap overrides it at
// the next choice, and 0 gives it back.
#include "helpers/MessageCapture.h"

#include "equation_group/dense/DenseDispatch.h"
#include "equation_group/dense/DenseEliminationBlocked.h"
#include "equation_group/sparse/SparseDispatch.h"
#include "support/CpuFeatures.h"
#include "support/InstructionSetCap.h"
#include "support/SolverInstructionSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

using quenmar::equation_group::DenseInstructionSet;
using quenmar::equation_group::DenseKernelFamily;
using quenmar::equation_group::SparseInstructionSet;
using quenmar::platform::InstructionSet;

// What the processor has, from the detection alone.
InstructionSet Detected() {
    // AVX-512 is asked about first, because a processor that has it normally has AVX2 as well and
    // would otherwise be reported as the lesser set.
    if (quenmar::platform::CpuSupportsAvx512()) {
        return InstructionSet::kAvx512;
    }
    return quenmar::platform::CpuSupportsAvx2() ? InstructionSet::kAvx2 : InstructionSet::kPortable;
}

// The dispatchers of both solvers choose within `usable`, every kernel family included.
void ExpectDispatchersUse(InstructionSet usable) {
    // The comparisons rely on the enumerators rising from kPortable through kAvx2 to kAvx512, so a
    // usable kAvx512 makes both flags true.
    const bool avx2 = usable >= InstructionSet::kAvx2;
    const bool avx512 = usable >= InstructionSet::kAvx512;
    // A null kernel table counts as "not built in", so the expectations below also hold in a build
    // without these kernels, whatever the processor offers.
    const bool dense_avx2_built = quenmar::equation_group::DenseAvx2Kernels() != nullptr;
    const bool dense_avx512_built = quenmar::equation_group::DenseAvx512Kernels() != nullptr;
    EXPECT_EQ(quenmar::equation_group::DenseAvx2Available(), avx2 && dense_avx2_built);
    // The AVX-512 path needs the AVX2 kernels too: with only the AVX-512 table present it must
    // still be reported as unavailable.
    EXPECT_EQ(quenmar::equation_group::DenseAvx512Available(),
              avx512 && dense_avx2_built && dense_avx512_built);
    const bool sparse_avx2_built = quenmar::equation_group::SparseAvx2Kernels() != nullptr;
    const bool sparse_avx512_built = quenmar::equation_group::SparseAvx512Kernels() != nullptr;
    EXPECT_EQ(quenmar::equation_group::SparseAvx2Available(), avx2 && sparse_avx2_built);
    EXPECT_EQ(quenmar::equation_group::SparseAvx512Available(),
              avx512 && sparse_avx2_built && sparse_avx512_built);
    // The expected set comes from the availability calls checked just above, widest first, so a
    // failure there also shows up here.
    SparseInstructionSet sparse = SparseInstructionSet::kPortable;
    if (quenmar::equation_group::SparseAvx512Available()) {
        sparse = SparseInstructionSet::kAvx512;
    } else if (quenmar::equation_group::SparseAvx2Available()) {
        sparse = SparseInstructionSet::kAvx2;
    }
    EXPECT_EQ(quenmar::equation_group::SparseBestInstructionSet(), sparse);
    // With no choice forced, the active choice has to equal the best available one.
    EXPECT_EQ(quenmar::equation_group::ActiveSparseKernelChoice().set, sparse);

    DenseInstructionSet dense = DenseInstructionSet::kPortable;
    if (quenmar::equation_group::DenseAvx512Available()) {
        dense = DenseInstructionSet::kAvx512;
    } else if (quenmar::equation_group::DenseAvx2Available()) {
        dense = DenseInstructionSet::kAvx2;
    }
    EXPECT_EQ(quenmar::equation_group::DenseBestInstructionSet(), dense);
    // Every size, the small kernels' included: the lanes kernel needs AVX2.
    for (const unsigned n : {2u, 8u, 40u, 200u, 1000u}) {
        SCOPED_TRACE(n);
        const auto choice = quenmar::equation_group::ChooseDenseKernel(n);
        // The instruction set is compared for the blocked family only; a size may be given to
        // another family, whose set is not checked here.
        if (choice.family == DenseKernelFamily::kBlocked) {
            EXPECT_EQ(choice.set, dense);
        }
        if (!quenmar::equation_group::DenseAvx2Available()) {
            EXPECT_NE(choice.family, DenseKernelFamily::kLanes);
        }
    }
    // Forcing a path cannot lift the cap: the tests that run every path run those it allows.
    {
        // The forcing lasts as long as this object, so the braces end it before the dense check
        // begins. With a usable kAvx2, for example, the request for kAvx512 must still yield
        // kAvx2, provided those kernels are built.
        const quenmar::equation_group::ScopedSparseKernelChoice forcing(
            {SparseInstructionSet::kAvx512});
        EXPECT_EQ(quenmar::equation_group::ActiveSparseKernelChoice().set, sparse);
    }
    {
        const quenmar::equation_group::ScopedDenseKernelChoice forcing(
            {DenseKernelFamily::kBlocked, DenseInstructionSet::kAvx512, 0});
        EXPECT_EQ(quenmar::equation_group::ActiveDenseKernelChoice(200).set, dense);
    }
}

#ifndef QUENMAR_TEST_ENVIRONMENT_VALUE
// Once, in the program that runs without the variable.
TEST(InstructionSetCap, ParsesTheThreeNamesInAnyCaseAndNothingElse) {
    struct Case {
        const char* text;
        std::optional<InstructionSet> set;
    };
    // The whole text has to match: a space on either side, a missing digit ("avx") or an extra one
    // ("avx5120") gives no value. Only the case of the letters is free.
    const Case cases[] = {
        {"portable", InstructionSet::kPortable},
        {"avx2", InstructionSet::kAvx2},
        {"avx512", InstructionSet::kAvx512},
        {"AVX512", InstructionSet::kAvx512},
        {"Avx2", InstructionSet::kAvx2},
        {"", std::nullopt},
        {"avx", std::nullopt},
        {"avx2 ", std::nullopt},
        {" avx2", std::nullopt},
        {"avx-512", std::nullopt},
        {"avx5120", std::nullopt},
        {"sse2", std::nullopt},
        {"2", std::nullopt},
    };
    for (const Case& c : cases) {
        // The quotes make the empty text and the leading or trailing space visible in a failure
        // report.
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        EXPECT_EQ(quenmar::platform::ParseInstructionSet(c.text), c.set);
    }
}
#endif

// The steps depend on their order: the capture has to be in place before the first request for the
// cap, which may report a bad value, and the environment is changed only after that request has
// fixed the result.
TEST(InstructionSetCap, IsReadOnceAndTheDispatchersReportTheCappedChoice) {
    const char* const value = std::getenv("QUENMAR_ISA");
#ifdef QUENMAR_TEST_ENVIRONMENT_VALUE
    // Stops at once when the program is started without the variable ctest gives it, since the
    // expected values below would then mean nothing.
    ASSERT_NE(value, nullptr);
    ASSERT_EQ(std::string(value), QUENMAR_TEST_ENVIRONMENT_VALUE);
#else
    ASSERT_EQ(value, nullptr);
#endif

    MessageCapture messages;
    const InstructionSet cap = quenmar::platform::InstructionSetCap();
    EXPECT_EQ(cap, QUENMAR_TEST_EXPECTED_CAP);
    if (QUENMAR_TEST_VALID) {
        EXPECT_TRUE(messages.Messages().empty());
    } else {
        ASSERT_EQ(messages.Messages().size(), 1u);
        EXPECT_EQ(messages.Messages()[0],
                  L"QUENMAR_ISA is not one of portable, avx2 and avx512 and is ignored");
    }

    // A cap above what the processor has means what it has.
    const InstructionSet usable = std::min(cap, Detected());
    // The minimum follows the enumerators' order: a cap of kAvx512 on a processor with AVX2 alone
    // gives kAvx2, and a cap of kPortable gives kPortable everywhere.
    EXPECT_EQ(quenmar::platform::UsableInstructionSet(), usable);

    ExpectDispatchersUse(usable);

    // Read once: a change of the environment afterwards is not seen.
#ifdef _WIN32
    _putenv_s("QUENMAR_ISA", "portable");
#else
    // The last argument asks for an existing value to be overwritten; with 0 the old value would
    // stay and the checks below would prove nothing.
    setenv("QUENMAR_ISA", "portable", 1);
#endif
    EXPECT_EQ(quenmar::platform::InstructionSetCap(), cap);
    EXPECT_EQ(quenmar::platform::UsableInstructionSet(), usable);
    // The count is the same as before the change, so a bad value is reported once and not at each
    // request.
    EXPECT_EQ(messages.Messages().size(), QUENMAR_TEST_VALID ? 0u : 1u);
}

// The setter counts from 1 for portable to 3 for AVX-512, with 0 for "no cap set", and returns the
// cap it replaces. The test needs to start with none set and removes its own cap at the end, so
// that other tests see the environment's choice again.
TEST(InstructionSetCap, TheSetterOverridesTheEnvironmentAtTheNextChoice) {
    MessageCapture messages;
    const InstructionSet environment = quenmar::platform::InstructionSetCap();
    const InstructionSet detected = Detected();
    struct Case {
        int cap;
        InstructionSet set;
    };
    // The caps go up and down, so both raising and lowering are tried. The last one has to be 1,
    // because the out-of-range checks below expect 1 to be still in force.
    const Case cases[] = {{1, InstructionSet::kPortable},
                          {3, InstructionSet::kAvx512},
                          {2, InstructionSet::kAvx2},
                          {1, InstructionSet::kPortable}};
    // The returned values are therefore 0, 1, 3 and 2 in turn.
    int previous = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cap);
        EXPECT_EQ(SetSolverInstructionSetCap(c.cap), previous);
        previous = c.cap;
        EXPECT_EQ(quenmar::platform::InstructionSetCap(), c.set);
        const InstructionSet usable = std::min(c.set, detected);
        // The getter tells the usable set, not the cap: cap 3 on a processor with AVX2 alone gives
        // 2. The addition turns the enumerator, which starts at 0, into the setter's numbering.
        EXPECT_EQ(GetSolverInstructionSet(), static_cast<int>(usable) + 1);
        ExpectDispatchersUse(usable);
    }
    // Counted here instead of taken as 0, because the capture may already hold the message about a
    // bad environment value if this test was the first to ask for the cap.
    const std::size_t before = messages.Messages().size();

    // Out of range: ignored with a message, the cap in force stays.
    for (const int cap : {-1, 4, 1000}) {
        SCOPED_TRACE(cap);
        // A refused call still returns the cap in force, so its result alone does not tell that it
        // was ignored; the message does.
        EXPECT_EQ(SetSolverInstructionSetCap(cap), 1);
        EXPECT_EQ(GetSolverInstructionSet(), 1);
    }
    ASSERT_EQ(messages.Messages().size(), before + 3);
    EXPECT_EQ(messages.Messages().back(),
              L"SetSolverInstructionSetCap: a cap other than 0, 1, 2 and 3 is ignored");

    // 0: back to the environment's cap.
    EXPECT_EQ(SetSolverInstructionSetCap(0), 1);
    // The first call returned the removed cap 1; this one returns 0, which shows that no cap of
    // the setter is left.
    EXPECT_EQ(SetSolverInstructionSetCap(0), 0);
    EXPECT_EQ(quenmar::platform::InstructionSetCap(), environment);
    EXPECT_EQ(GetSolverInstructionSet(), static_cast<int>(std::min(environment, detected)) + 1);
    ExpectDispatchersUse(std::min(environment, detected));
}

} // namespace
