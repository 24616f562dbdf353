// Helpers of the bracketed interpolation solver: the midpoint, and the halvings of a width.
#include "equation/EnclosingSteps.h"

namespace quenmar::equation {

double Midpoint(double a, double b) {
    return a * 0.5 + b * 0.5;
}

int HalvingsDone(double from, double to) {
    // The cap is beyond the halvings between the largest double and the smallest.
    constexpr int kMostHalvings = 2200;
    int halvings = 0;
    double width = from * 0.5;
    while (width >= to && width > 0.0 && halvings < kMostHalvings) {
        width *= 0.5;
        ++halvings;
    }
    return halvings;
}

} // namespace quenmar::equation
