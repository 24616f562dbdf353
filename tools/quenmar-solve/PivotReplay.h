// The pivots that the dense solver meets, replayed on the system as read.
#pragma once

#include "SystemCopy.h"

#include <cstdint>
#include <vector>

/// \brief The pivot that each of equations 1..\p last meets at its own step of the dense
/// solver's elimination, bit for bit, before a zero pivot is replaced.
///
/// Equation i's pivot depends on the leading i x i block alone: the elimination that reaches it
/// touches no other column, and the rows above i, which the Gauss-Jordan steps also clear, feed
/// no later pivot. So the leading \p last x \p last block is reduced here, rows below each pivot
/// only, with the solver's zero test and its replacement of a zero pivot by 1e-13; that costs
/// about last^3 / 3 multiply-subtracts and last^2 doubles.
/// \returns the pivots of equations 1..last at positions 0..last-1.
std::vector<double> ReplayDensePivots(const SystemCopy& system, std::uint32_t last);

/// The largest \p last that ReplayDensePivots() is asked for while a message is explained.
constexpr std::uint32_t kMaxReplayedPivot = 1500;
