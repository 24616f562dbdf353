// The elimination kernels against the reference, bit for bit, on random systems.
#include "DenseCompare.h"
#include "DenseEventLog.h"
#include "RandomDenseSystem.h"

#include "equation_group/dense/DenseElimination.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using quenmar::equation_group::DenseProgress;

using Kernel = void (*)(double*, unsigned, DenseProgress);

struct KernelCase {
    const char* name;
    Kernel kernel;
};

const KernelCase kKernels[] = {
    {"EliminateDensePlain", &quenmar::equation_group::EliminateDensePlain},
    {"EliminateDense", &quenmar::equation_group::EliminateDense},
};

// Sizes 1..40 with several seeds each, then a few larger systems.
std::vector<unsigned> Sizes() {
    std::vector<unsigned> sizes;
    for (unsigned n = 1; n <= 40; ++n) {
        sizes.insert(sizes.end(), 6, n);
    }
    for (const unsigned n : {64u, 97u, 160u}) {
        sizes.insert(sizes.end(), 2, n);
    }
    return sizes;
}

TEST(DenseElimination, MatchesTheReferenceOnRandomSystems) {
    const std::vector<unsigned> sizes = Sizes();
    for (const KernelCase& k : kKernels) {
        SCOPED_TRACE(k.name);
        int zero_pivots = 0;
        for (std::size_t s = 0; s < sizes.size(); ++s) {
            const unsigned n = sizes[s];
            const std::uint64_t seed = 0x5EED0000u + s;
            SCOPED_TRACE(::testing::Message() << "n = " << n << ", seed = " << seed);
            DenseReference expected = RandomDenseSystem::Make(n, seed, true);
            std::vector<double> a = expected.a;
            expected.Eliminate();

            // Every other system runs without a callback: then only the messages remain.
            const bool with_callback = s % 2 == 0;
            DenseEventLog log;
            k.kernel(a.data(), n, with_callback ? &DenseEventLog::OnProgress : nullptr);

            ASSERT_TRUE(SameMatrix(a, expected));
            ASSERT_EQ(log.Events(),
                      with_callback ? expected.events : MessagesOnly(expected.events));
            zero_pivots += static_cast<int>(MessagesOnly(expected.events).size());
        }
        // The random systems must reach the zero-pivot path, or this test proves little.
        EXPECT_GT(zero_pivots, 20);
    }
}

} // namespace
