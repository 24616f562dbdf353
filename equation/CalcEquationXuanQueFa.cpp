// Secant method from two start points, converging on the change of x.
#include "equation/CalcEquationXuanQueFa.h"
#include "support/DebugChannel.h"

#include <cmath>

using quenmar::platform::WriteMessage;

namespace {

// Below this the chord is too flat to intersect the axis.
constexpr double kDivisorGuard = 1e-13;

} // namespace

CalcEquationXuanQueFa::CalcEquationXuanQueFa(double x0, double x1, int max_iter, double x_eps)
    : m_dX0(x0), m_dX1(x1), m_dXEps(x_eps), m_nMaxIter(max_iter) {}

CalcEquationXuanQueFa::CalcEquationXuanQueFa(const CalcEquationXuanQueFa& other) = default;

CalcEquationXuanQueFa&
CalcEquationXuanQueFa::operator=(const CalcEquationXuanQueFa& other) = default;

CalcEquationXuanQueFa::~CalcEquationXuanQueFa() = default;

void CalcEquationXuanQueFa::InitData(double x0, double x1, int max_iter, double x_eps) {
    m_dX0 = x0;
    m_dX1 = x1;
    m_nMaxIter = max_iter;
    m_dXEps = x_eps;
}

int CalcEquationXuanQueFa::ClacValue(double& x) {
    double previous = m_dX0;
    double current = m_dX1;
    // 64-bit, so that a limit of INT_MAX cannot overflow the count of failed steps.
    long long counter = 0;
    int result = 0;
    for (;;) {
        // Callers may count evaluations: f is evaluated afresh at both points in every step,
        // and once more at the current point for the numerator.
        const double f_current = CalcFunValue(current);
        const double f_previous = CalcFunValue(previous);
        const double d = f_current - f_previous;
        if (std::fabs(d) <= kDivisorGuard) {
            WriteMessage(QE_MESSAGE_SECANT_ZERO_DIVISOR);
            break;
        }
        const double g = CalcFunValue(current);
        const double next = current - (g * (current - previous)) / d;
        if (std::fabs(next - current) <= m_dXEps) {
            x = next;
            result = 1;
            break;
        }
        ++counter;
        previous = current;
        current = next;
        if (counter > m_nMaxIter) {
            break;
        }
        if (!NoError()) {
            break;
        }
    }
    if (NoError()) {
        return result;
    }
    WriteMessage(QE_MESSAGE_SECANT_FUNCTION_FAILED);
    return 0;
}
