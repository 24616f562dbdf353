// Library-internal: the two numbers every dense kernel, plain or fast, shares with the solver's
// zero test, and that test itself. Kept here alone, so that no kernel writes them as literals or
// the test as code of its own.
#pragma once

namespace quenmar::equation_group {

/// A value is zero when its magnitude lies below this bound: CalcEquation::DoubleIsZero()'s test,
/// which the kernels compute inline (and NaN, whose comparisons fail, is never zero).
inline constexpr double kDenseZeroBound = 1e-16;

/// What a pivot that has become zero is replaced by, positive whatever its sign, so that the
/// solve goes on.
inline constexpr double kDensePivotReplacement = 1e-13;

namespace {

/// The scalar zero test of every dense kernel, |x| < kDenseZeroBound (NaN is not zero); the vector
/// ones are each instruction set's NotZero. Local to each unit, as the kernels are.
inline bool IsZero(double x) {
    return x < kDenseZeroBound && x > -kDenseZeroBound;
}

} // namespace

} // namespace quenmar::equation_group
