// The arithmetic limit the dense kernel is measured against.
#pragma once

#include <cstddef>

/// Factors the functions read, a power of two; they should alternate in sign, so that the values
/// stay near 1.
constexpr std::size_t kFactorCount = 1024;

/// \brief Runs `rounds` (a multiple of kFactorCount) rounds of 16 element updates x = x - f * p
///        (four 4-lane chains, multiply and subtract rounded separately, f loaded anew each round)
///        and returns a checksum.
double MultiplySubtractRounds(const double* factors, std::size_t rounds);

/// Element updates per round of MultiplySubtractRounds().
constexpr double kMultiplySubtractUpdatesPerRound = 16.0;

/// The same with one fused multiply-subtract per update, as LAPACK's kernels run, 12 updates a
/// round.
double FusedMultiplySubtractRounds(const double* factors, std::size_t rounds);

/// Element updates per round of FusedMultiplySubtractRounds().
constexpr double kFusedUpdatesPerRound = 12.0;

/// The same two with 512-bit vectors, 24 element updates a round, in eight chains of three
/// vectors as in the library's widest register tile.
/// \warning Only where the processor runs AVX-512.
double MultiplySubtractRounds512(const double* factors, std::size_t rounds);
double FusedMultiplySubtractRounds512(const double* factors, std::size_t rounds);

/// Element updates per round of the 512-bit peaks.
constexpr double kWideUpdatesPerRound = 24.0;
