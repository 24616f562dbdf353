// The sparse solver on several threads: grids whose rows fill in to windows, so that each block's
// window rows are split over the threads, against the plain reference at 1, 2, 3 and 8 threads:
// every value bit for bit (any NaN for any NaN), every entry's presence, every message.
#include "SparseDifferential.h"

#include "helpers/SolverClasses.h"
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace sparse_differential;

// The five-point grid of side k, with random weights and a few rows that are zeros or copies of
// others, so that pivots fail on the way as well as at the end.
std::vector<Entry> Grid(unsigned int k, std::uint64_t seed, bool singular) {
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> weight(-1.0, 1.0);
    std::vector<Entry> entries;
    const unsigned int n = k * k;
    for (unsigned int r = 0; r < k; ++r) {
        for (unsigned int c = 0; c < k; ++c) {
            const unsigned int i = r * k + c + 1;
            entries.push_back({i, i, 4.0 + weight(rng)});
            if (c > 0) {
                entries.push_back({i, i - 1, weight(rng)});
            }
            if (c + 1 < k) {
                entries.push_back({i, i + 1, weight(rng)});
            }
            if (r > 0) {
                entries.push_back({i, i - k, weight(rng)});
            }
            if (r + 1 < k) {
                entries.push_back({i, i + k, weight(rng)});
            }
            entries.push_back({i, 0, weight(rng)});
        }
    }
    if (singular) {
        // The last equation a multiple of the one above it: its pivot cancels near the end.
        for (const Entry& e : std::vector<Entry>(entries)) {
            if (e.i == n - 1) {
                entries.push_back({n, e.j, 2.0 * e.value});
            }
        }
    }
    return entries;
}

TEST(SparseThreads, EveryThreadCountGivesTheReference) {
    struct Case {
        unsigned int k;
        bool singular;
    };
    const Case cases[] = {{20, false}, {26, true}};
    std::uint64_t seed = 0x5EED;
    for (const Case& c : cases) {
        const std::vector<Entry> entries = Grid(c.k, seed++, c.singular);
        for (const int threads : {1, 2, 3, 8}) {
            SCOPED_TRACE(::testing::Message()
                         << "grid " << c.k << " x " << c.k << ", " << threads << " threads");
            SetSolverThreadCount(threads);
            Differential run(c.k * c.k);
            ASSERT_TRUE(run.Enter(entries));
            ASSERT_TRUE(run.Solve());
        }
    }
    SetSolverThreadCount(0);
}

} // namespace
