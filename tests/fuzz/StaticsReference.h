// The tests on doubles of the equation base, each written as the plainest statement of its rule
// and independently of the library's code: comparisons instead of fabs, std::trunc instead of
// integer casts, a table instead of a loop for the powers of ten.
#pragma once

#include <cmath>

namespace StaticsReference {

inline int DoubleIsZero(double x) {
    return (x > -1e-16 && x < 1e-16) ? 1 : 0;
}

inline int DoubleIsEquality(double a, double b) {
    const double difference = a - b;
    return (difference > -1e-16 && difference < 1e-16) ? 1 : 0;
}

// Doubles whose truncation toward zero is a signed 32-bit integer.
inline bool TruncatesToInt32(double x) {
    return x > -2147483649.0 && x < 2147483648.0;
}

inline int DoubleIsInt(double x) {
    if (!TruncatesToInt32(x)) {
        return 0;
    }
    const double whole = std::trunc(x);
    return (x - whole > -1e-16 && x - whole < 1e-16) ? 1 : 0;
}

inline int PowIsSuc(double a, double b) {
    if (DoubleIsZero(a) == 1) {
        return b < 0 ? 0 : 1;
    }
    if (a < 0) {
        return DoubleIsInt(b);
    }
    return 1;
}

// Beyond 9 decimals, or when the product leaves the 32-bit range, the value cannot be cut and
// comes back unchanged (the library's documented choice where the rule leaves it open).
inline double DoubleFormat(double x, unsigned int decimals) {
    static const double kPowers[] = {1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    if (decimals == 0 || decimals > 9) {
        return x;
    }
    const double s = kPowers[decimals - 1];
    const double product = s * x;
    if (!TruncatesToInt32(product)) {
        return x;
    }
    double whole = std::trunc(product);
    if (whole == 0.0) {
        whole = 0.0; // an integer has no sign: a product that cuts to zero gives +0
    }
    return whole / s;
}

} // namespace StaticsReference
