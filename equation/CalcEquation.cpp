// The equation base: error flag, tolerance, bracket search and the tests on doubles.
#include "equation/CalcEquation.h"
#include "equation/BracketSearch.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr double kZeroThreshold = 1e-16;
constexpr double kDefaultTolerance = 1e-9;

// The open range of doubles whose truncation toward zero fits a signed 32-bit integer.
bool TruncationFitsInt32(double x) {
    return x > -2147483649.0 && x < 2147483648.0;
}

} // namespace

CalcEquation::CalcEquation() : m_dEps(kDefaultTolerance), m_nError(0) {}

CalcEquation::CalcEquation(const CalcEquation& other) = default;

CalcEquation& CalcEquation::operator=(const CalcEquation& other) = default;

CalcEquation::~CalcEquation() = default;

void CalcEquation::SetError() {
    m_nError = 1;
}

void CalcEquation::ReSetError() {
    m_nError = 0;
}

int CalcEquation::NoError() const {
    return m_nError == 0 ? 1 : 0;
}

int CalcEquation::CalcYouGenQuJian(double start, double step, int count, double& first_end,
                                   double& second_end) {
    quenmar::equation::Bracket bracket;
    if (!quenmar::equation::FindBracket(*this, start, step, count, bracket)) {
        return 0;
    }
    first_end = bracket.first_end;
    second_end = bracket.second_end;
    return 1;
}

int CalcEquation::DoubleIsZero(double x) {
    return std::fabs(x) < kZeroThreshold ? 1 : 0;
}

int CalcEquation::DoubleIsEquality(double a, double b) {
    return std::fabs(a - b) < kZeroThreshold ? 1 : 0;
}

int CalcEquation::DoubleIsInt(double x) {
    if (!TruncationFitsInt32(x)) {
        return 0;
    }
    const auto n = static_cast<std::int32_t>(x);
    return std::fabs(x - static_cast<double>(n)) < kZeroThreshold ? 1 : 0;
}

int CalcEquation::PowIsSuc(double a, double b) {
    if (DoubleIsZero(a)) {
        return b < 0 ? 0 : 1;
    }
    if (a < 0) {
        return DoubleIsInt(b);
    }
    return 1;
}

double CalcEquation::DoubleFormat(double x, unsigned int decimals) {
    if (decimals == 0) {
        return x;
    }
    // The power of ten and the cut product are signed 32-bit quantities; outside that range the
    // value cannot be cut and is returned as it is.
    if (decimals > 9) {
        return x;
    }
    std::int32_t power = 1;
    for (unsigned int i = 0; i < decimals; ++i) {
        power *= 10;
    }
    const double s = static_cast<double>(power);
    const double product = s * x;
    if (!TruncationFitsInt32(product)) {
        return x;
    }
    const auto t = static_cast<std::int32_t>(product);
    return static_cast<double>(t) / s;
}
