// Systems for the threaded solver tests that pass the solver's diagonal pre-check and still
// replace pivots during the elimination, from the blocked kernel's test matrices.
#pragma once

#include "BlockedTestMatrix.h"
#include "DenseReference.h"

#include <cstdint>
#include <random>

/// \brief A system of BlockedTestMatrix's `profile` as a caller can enter it (row 0 and the
///        solution column 0.0), with no zero on the diagonal, and with a few rows that are
///        twice an earlier row: each of those pivots cancels to exactly 0.0 at the earlier row's
///        step, as both rows receive the same updates, one twice the other, without rounding.
inline DenseReference ThreadTestSystem(unsigned n, BlockedTestMatrix::Profile profile,
                                       std::uint64_t seed) {
    DenseReference generated = BlockedTestMatrix::Make(n, profile, seed);
    DenseReference system(n);
    for (unsigned i = 1; i <= n; ++i) {
        for (unsigned j = 0; j <= n; ++j) {
            system.A(i, j) = generated.A(i, j);
        }
        if (DenseReference::IsZero(system.A(i, i))) {
            system.A(i, i) = 1.0 + i % 3;
        }
    }
    std::mt19937_64 rng(seed);
    for (int doubled = 0, tries = 0; doubled < 6 && tries < 1000 && n >= 2; ++tries) {
        const unsigned j = 2 + static_cast<unsigned>(rng() % (n - 1));
        const unsigned i = 1 + static_cast<unsigned>(rng() % (j - 1));
        if (DenseReference::IsZero(system.A(i, j)) || !(system.A(i, j) == system.A(i, j))) {
            continue;
        }
        for (unsigned k = 0; k <= n; ++k) {
            system.A(j, k) = 2.0 * system.A(i, k);
        }
        ++doubled;
    }
    return system;
}
