// Compensated row sums in long double; the norms in long double as well, so that no finite
// input overflows them on the platforms where long double is wider than double.
#include "Residual.h"

#include <cmath>

namespace {

// Neumaier's variant of Kahan's summation: the lost low part of each addition is kept apart.
struct CompensatedSum {
    long double sum = 0.0L;
    long double lost = 0.0L;

    void Add(long double term) {
        const long double total = sum + term;
        if (std::fabs(sum) >= std::fabs(term)) {
            lost += (sum - total) + term;
        } else {
            lost += (term - total) + sum;
        }
        sum = total;
    }
    long double Value() const { return sum + lost; }
};

} // namespace

Residual ComputeResidual(const SystemCopy& system, const std::vector<double>& x) {
    const std::uint32_t n = system.Unknowns();
    std::vector<CompensatedSum> rows(n);
    std::vector<long double> magnitudes(n, 0.0L);
    const std::vector<double>& b = system.Constants();
    for (std::uint32_t i = 0; i < n; ++i) {
        rows[i].Add(-static_cast<long double>(b[i]));
    }
    system.ForEachCoefficient([&](const SystemCopy::Coefficient& c) {
        rows[c.row - 1].Add(static_cast<long double>(c.value) * x[c.column - 1]);
        magnitudes[c.row - 1] += std::fabs(static_cast<long double>(c.value));
    });
    long double norm_r = 0.0L;
    long double norm_a = 0.0L;
    long double norm_x = 0.0L;
    long double norm_b = 0.0L;
    for (std::uint32_t i = 0; i < n; ++i) {
        norm_r = std::fmax(norm_r, std::fabs(rows[i].Value()));
        norm_a = std::fmax(norm_a, magnitudes[i]);
        norm_x = std::fmax(norm_x, std::fabs(static_cast<long double>(x[i])));
        norm_b = std::fmax(norm_b, std::fabs(static_cast<long double>(b[i])));
    }
    const long double scale = norm_a * norm_x + norm_b;
    // A zero scale means A x and b are both zero: the residual is zero as well.
    const long double relative = scale > 0.0L ? norm_r / scale : 0.0L;
    return Residual{static_cast<double>(norm_r), static_cast<double>(norm_a),
                    static_cast<double>(norm_x), static_cast<double>(norm_b),
                    static_cast<double>(relative)};
}
