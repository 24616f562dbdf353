// Random augmented matrices for differential tests: exact zeros and -0.0, values the zero test
// calls zero, NaN, infinities, wide exponents, and rows that depend on earlier rows so that
// pivots become zero part-way through the elimination.
#pragma once

#include "DenseReference.h"
#include "DependentRows.h"
#include "helpers/Bits.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <random>

class RandomDenseSystem {
public:
    /// \param fill_unused also fill row 0 and the solution column, which a solve must not read
    ///                    (row 0) or touch during elimination (column n + 1).
    static DenseReference Make(unsigned n, std::uint64_t seed, bool fill_unused) {
        RandomDenseSystem random(seed);
        return random.Build(n, fill_unused);
    }

private:
    enum Profile { kSmallIntegers, kWideRange, kSpecials, kDependent, kProfileCount };

    explicit RandomDenseSystem(std::uint64_t seed) : rng_(seed) {}

    // Draws are made from the raw engine output, whose sequence the standard fixes, so that a
    // seed reproduces the same system with every standard library.
    unsigned Below(unsigned bound) { return static_cast<unsigned>(rng_() % bound); }

    double SmallInteger() { return static_cast<double>(static_cast<int>(Below(11)) - 5); }

    double WideValue() {
        const double mantissa = 1.0 + static_cast<double>(rng_() >> 11) * 0x1p-53;
        const double value = std::ldexp(mantissa, static_cast<int>(Below(61)) - 30);
        return Below(2) == 0 ? value : -value;
    }

    double Tiny() {
        static const double kTiny[] = {5e-17,  -5e-17,   9.9e-17, -9.9e-17,  1e-16,
                                       -1e-16, 4.9e-324, 1e-300,  -2.2e-308, 0x1p-60};
        return kTiny[Below(sizeof kTiny / sizeof kTiny[0])];
    }

    double Element(Profile profile) {
        const unsigned r = Below(100);
        switch (profile) {
        case kSmallIntegers:
        case kDependent:
            return r < 35 ? 0.0 : r < 38 ? -0.0 : SmallInteger();
        case kWideRange:
            return r < 10 ? 0.0 : WideValue();
        case kSpecials:
        case kProfileCount:
            break;
        }
        if (r < 15) {
            return 0.0;
        }
        if (r < 20) {
            return -0.0;
        }
        if (r < 28) {
            return Tiny();
        }
        if (r < 30) {
            // NaNs of both signs: which one an operation passes on is open (helpers/NaNRule.h).
            return r == 28 ? GeneratedNaN() : -GeneratedNaN();
        }
        if (r < 32) {
            return std::numeric_limits<double>::infinity();
        }
        if (r < 34) {
            return -std::numeric_limits<double>::infinity();
        }
        return r < 65 ? SmallInteger() : WideValue();
    }

    DenseReference Build(unsigned n, bool fill_unused) {
        DenseReference system(n);
        const Profile profile = static_cast<Profile>(Below(kProfileCount));
        for (std::size_t i = 0; i <= n; ++i) {
            for (std::size_t k = 0; k <= std::size_t(n) + 1; ++k) {
                const bool used = i >= 1 && k <= n;
                if (used || fill_unused) {
                    system.A(i, k) = Element(used ? profile : kWideRange);
                }
            }
        }
        // Mostly a diagonal that passes the pre-check, sometimes one that does not.
        for (std::size_t i = 1; i <= n; ++i) {
            if (DenseReference::IsZero(system.A(i, i)) && Below(20) != 0) {
                system.A(i, i) = 1.0 + Below(4);
            }
        }
        if (profile == kDependent || (profile == kSpecials && Below(2) == 0)) {
            MakeDependentRows(system, rng_, 4, true);
        }
        return system;
    }

    std::mt19937_64 rng_;
};
