// Trial points of the bracketed interpolation solver: chord, Newton-quadratic, inverse cubic.
#include "equation/EnclosingSteps.h"

#include <limits>

namespace quenmar::equation {

double Midpoint(double a, double b) {
    return a * 0.5 + b * 0.5;
}

double Slope(const Point& a, const Point& b) {
    return (b.f - a.f) / (b.x - a.x);
}

double SecantPoint(const Point& a, const Point& b) {
    return a.x - a.f / Slope(a, b);
}

// The quadratic P(x) = f(a) + f[a, b] (x - a) + f[a, b, d] (x - a)(x - b). Newton's method started
// at the end where f[a, b, d] f has the sign of the curvature moves toward the zero inside [a, b]
// without overshooting it, so two or three steps suffice.
double NewtonQuadraticPoint(const Point& a, const Point& b, const Point& d, int steps) {
    const double ab = Slope(a, b);
    const double bd = Slope(b, d);
    const double curvature = (bd - ab) / (d.x - a.x);
    if (curvature == 0.0 || !(curvature - curvature == 0.0)) {
        return SecantPoint(a, b);
    }
    double r = curvature * a.f > 0.0 ? a.x : b.x;
    for (int i = 0; i < steps; ++i) {
        const double p = a.f + (ab + curvature * (r - b.x)) * (r - a.x);
        const double slope = ab + curvature * ((r - a.x) + (r - b.x));
        if (slope == 0.0) {
            return SecantPoint(a, b);
        }
        r = r - p / slope;
    }
    return r;
}

double InverseCubicPoint(const Point& a, const Point& b, const Point& d, const Point& e) {
    const double y0 = a.f;
    const double y1 = b.f;
    const double y2 = d.f;
    const double y3 = e.f;
    if (y0 == y1 || y0 == y2 || y0 == y3 || y1 == y2 || y1 == y3 || y2 == y3) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    // Distances from a keep the digits the four points share out of the arithmetic.
    const double q1 = b.x - a.x;
    const double q2 = d.x - a.x;
    const double q3 = e.x - a.x;
    const double q01 = (y0 * q1) / (y0 - y1);
    const double q12 = (y1 * q2 - y2 * q1) / (y1 - y2);
    const double q23 = (y2 * q3 - y3 * q2) / (y2 - y3);
    const double q012 = (y0 * q12 - y2 * q01) / (y0 - y2);
    const double q123 = (y1 * q23 - y3 * q12) / (y1 - y3);
    const double q0123 = (y0 * q123 - y3 * q012) / (y0 - y3);
    return a.x + q0123;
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
