// Random systems for the blocked elimination's differential tests, shaped to reach each of its
// paths: rows updated at every step of a block, at some steps only, or at none; pivots that cancel
// to zero inside a block and on its edges; signed zeros, NaN and infinities among them.
#pragma once

#include "DenseReference.h"
#include "DependentRows.h"
#include "helpers/Bits.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

class BlockedTestMatrix {
public:
    enum class Profile {
        kDense,     ///< every element nonzero, a dominant diagonal: every row updated at every step
        kSparse,    ///< diagonal blocks in a sea of signed zeros: skipped rows
        kDependent, ///< small integers, some rows multiples or sums of earlier ones: zero pivots
        kSpecials,  ///< sparse with dependent rows, NaN and infinities in the blocks
        kScattered, ///< a few entries a row at random columns among signed zeros, which fill
                    ///< as elimination goes: rows skipped at a whole block, at some of its
                    ///< steps, and rows that start being updated in the middle of one
        kScatteredSpecials, ///< scattered, and a few rows with NaN and infinities to the right
                            ///< of their diagonal, which the rows they skip must never see
    };

    /// Row 0 and the solution column are filled too: an elimination must leave them alone.
    static DenseReference Make(unsigned n, Profile profile, std::uint64_t seed) {
        BlockedTestMatrix random(seed);
        return random.Build(n, profile);
    }

private:
    explicit BlockedTestMatrix(std::uint64_t seed) : rng_(seed), nan_(GeneratedNaN()) {}

    // From the raw engine output, whose sequence the standard fixes.
    unsigned Below(unsigned bound) { return static_cast<unsigned>(rng_() % bound); }

    double Sign(double value) { return Below(2) == 0 ? value : -value; }

    double SmallInteger() { return static_cast<double>(static_cast<int>(Below(11)) - 5); }

    // Full 53-bit mantissas, so that products and differences round.
    double WideValue(int min_exponent, int max_exponent) {
        const double mantissa = 1.0 + static_cast<double>(rng_() >> 11) * 0x1p-53;
        const int exponent =
            min_exponent + static_cast<int>(Below(max_exponent - min_exponent + 1));
        return Sign(std::ldexp(mantissa, exponent));
    }

    double Tiny() {
        static const double kTiny[] = {5e-17, 9.9e-17, 1e-300, 4.9e-324};
        return Sign(kTiny[Below(4)]);
    }

    double Inside(Profile profile) {
        const unsigned r = Below(100);
        switch (profile) {
        case Profile::kDense:
            return WideValue(-4, 4);
        case Profile::kDependent:
            return r < 25 ? 0.0 : SmallInteger();
        case Profile::kSparse:
        case Profile::kScattered:
        case Profile::kScatteredSpecials:
            break;
        case Profile::kSpecials:
            if (r < 3) {
                return r == 2 ? -nan_ : nan_; // both signs: see helpers/NaNRule.h
            }
            if (r < 6) {
                return Sign(std::numeric_limits<double>::infinity());
            }
            break;
        }
        if (r < 20) {
            return Sign(0.0);
        }
        if (r < 25) {
            return Tiny();
        }
        return r < 60 ? SmallInteger() : WideValue(-8, 8);
    }

    // Between the diagonal blocks of the sparse profiles: signed zeros and values the zero test
    // calls zero, so that rows are skipped at the other blocks' steps, and a few couplings, so
    // that some rows are skipped at some steps of a block only.
    double Outside() {
        const unsigned r = Below(1000);
        if (r < 20) {
            return Tiny();
        }
        if (r < 30) {
            return WideValue(-4, 4);
        }
        return Sign(0.0);
    }

    // Each row: its diagonal, one to five entries at random columns, a value the zero test
    // calls zero now and then, signed zeros elsewhere, so that a skipped row holds -0 where a
    // product with a factor of 0 would turn it into +0. With specials, a few rows hold an
    // infinity or a NaN right of their diagonal: at their own step, 0 times it is NaN.
    DenseReference BuildScattered(unsigned n, bool specials) {
        DenseReference system(n);
        const std::size_t last = std::size_t(n) + 1;
        for (std::size_t i = 0; i <= n; ++i) {
            for (std::size_t k = 0; k <= last; ++k) {
                const bool used = i >= 1 && k <= n;
                system.A(i, k) = !used ? WideValue(-30, 30) : k == 0 ? WideValue(-4, 4) : Sign(0.0);
            }
        }
        for (std::size_t i = 1; i <= n; ++i) {
            for (unsigned entries = 1 + Below(5); entries > 0; --entries) {
                system.A(i, 1 + Below(n)) = Below(2) == 0 ? SmallInteger() : WideValue(-2, 2);
            }
            if (Below(4) == 0) {
                system.A(i, 1 + Below(n)) = Tiny();
            }
            system.A(i, i) = Below(16) == 0 ? Sign(0.0) : Sign(2.0 + WideValue(0, 1));
        }
        for (unsigned rows = specials ? 1 + Below(4) : 0; rows > 0; --rows) {
            const std::size_t i = 1 + Below(n);
            if (i < n) {
                const double infinity = std::numeric_limits<double>::infinity();
                const unsigned r = Below(3);
                system.A(i, i + 1 + Below(static_cast<unsigned>(n - i))) = r == 0   ? nan_
                                                                           : r == 1 ? infinity
                                                                                    : -infinity;
            }
        }
        return system;
    }

    DenseReference Build(unsigned n, Profile profile) {
        if (profile == Profile::kScattered || profile == Profile::kScatteredSpecials) {
            return BuildScattered(n, profile == Profile::kScatteredSpecials);
        }
        DenseReference system(n);
        const bool sparse = profile == Profile::kSparse || profile == Profile::kSpecials;
        // Diagonal blocks of 1 to 40 equations, cut independently of the kernel's blocks.
        std::vector<std::size_t> block_of(std::size_t(n) + 1, 0);
        for (std::size_t i = 1, block = 0; i <= n; ++block) {
            const std::size_t size = sparse ? 1 + Below(40) : n;
            for (std::size_t k = 0; k < size && i <= n; ++k) {
                block_of[i++] = block;
            }
        }
        const std::size_t last = std::size_t(n) + 1;
        for (std::size_t i = 0; i <= n; ++i) {
            for (std::size_t k = 0; k <= last; ++k) {
                const bool used = i >= 1 && k <= n;
                const bool inside = k == 0 || (used && block_of[i] == block_of[k]);
                system.A(i, k) = !used ? WideValue(-30, 30) : inside ? Inside(profile) : Outside();
            }
        }
        for (std::size_t i = 1; i <= n; ++i) {
            double& diagonal = system.A(i, i);
            if (profile == Profile::kDense) {
                diagonal = Sign(4.0 * n + WideValue(0, 2));
            } else if (DenseReference::IsZero(diagonal) && Below(8) != 0) {
                diagonal = 1.0 + Below(4);
            }
        }
        if (profile == Profile::kDependent || profile == Profile::kSpecials) {
            MakeDependentRows(system, rng_, 6, false);
        }
        return system;
    }

    std::mt19937_64 rng_;
    double nan_;
};
