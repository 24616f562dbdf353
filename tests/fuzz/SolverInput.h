// Decoding shared by the single-equation harnesses: bounded counts and limits, so that one input
// runs in milliseconds, and tolerances that include the degenerate ones.
#pragma once

#include "FuzzCheck.h"
#include "FuzzInput.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace solverinput {

/// A count or limit in [lo, hi], now and then INT_MIN.
inline int BoundedCount(FuzzInput& in, int lo, int hi) {
    return in.Byte() < 248 ? in.Int(lo, hi) : INT_MIN;
}

inline double Tolerance(FuzzInput& in) {
    static const double kTolerances[] = {1e-9,
                                         1e-12,
                                         0.0,
                                         -0.0,
                                         -1.0,
                                         1e-3,
                                         1.0,
                                         1e-300,
                                         std::numeric_limits<double>::infinity(),
                                         std::numeric_limits<double>::quiet_NaN()};
    const std::uint8_t selector = in.Byte();
    constexpr unsigned kCount = sizeof kTolerances / sizeof kTolerances[0];
    return selector < 200 ? kTolerances[selector % kCount] : in.Value();
}

/// The points of \p points in the order of their first evaluation (by bits; all NaNs are one).
inline std::vector<double> FirstVisits(const std::vector<double>& points) {
    std::vector<double> visits;
    for (double x : points) {
        bool seen = false;
        for (double v : visits) {
            seen = seen || fuzzcheck::SameValue(v, x);
        }
        if (!seen) {
            visits.push_back(x);
        }
    }
    return visits;
}

} // namespace solverinput
