// The statistic the dense benchmarks report times by: on a machine shared with other work,
// interference only ever adds time, so the fastest repetition is the truest.
#pragma once

#include <algorithm>
#include <vector>

inline double Fastest(const std::vector<double>& values) {
    return values.empty() ? 0.0 : *std::min_element(values.begin(), values.end());
}
