// Library-internal: the small path of the pivoting factorisation, written once over a unit's
// vector operations. Include it only from a unit that instantiates it with operations of its own
// declared in an unnamed namespace (as PivotingLuKernel.h), so that code built for AVX2 or
// AVX-512 is never chosen by the linker for a processor without it.
//
// Step k gathers column k from row k down, searching it as it passes, exchanges rows k and the
// pivot row whole (a row is a few vectors), divides the gathered column by the pivot a vector at
// a time (each factor a true division, as a scalar one), then updates every row below over whole
// vectors from the one that holds column k: the lanes left of column k + 1 are computed and
// thrown away, lane k receives the factor, so that no row needs a scalar tail. Every element
// thus receives the steps in increasing k, each as a rounded product and then a rounded
// difference.
#pragma once

#include "equation_group/pivoting/PivotingLuSmall.h"

#include <cstddef>

namespace quenmar::equation_group {

/// `Ops` supplies Vec, kLanes (a divisor of kPivotingLuSmallStrideMultiple), Load, Store,
/// Broadcast, Mul, Sub, Div and Select(mask, yes, no), whose mask lanes are -1.0 (yes) or 0.0.
template <class Ops> class PivotingLuSmallKernel {
public:
    static std::size_t Run(const PivotingLuMatrix& m, DenseProgress progress) {
        const std::size_t n = m.n;
        const std::size_t stride = m.stride;
        // Column k from row k down, then the factors of the rows below; the lanes past the end
        // are divided too, and never read.
        double column[kPivotingLuSmallMost + kLanes];
        for (double& x : column) {
            x = 0.0;
        }
        std::size_t k = 0;
        for (; k < n; ++k) {
            double* const pivot_row = m.a + k * stride;
            std::size_t p = k;
            column[0] = pivot_row[k];
            double largest = Magnitude(column[0]);
            for (std::size_t i = k + 1; i < n; ++i) {
                const double x = m.a[i * stride + k];
                column[i - k] = x;
                const double magnitude = Magnitude(x);
                if (magnitude > largest) {
                    p = i;
                    largest = magnitude;
                }
            }
            m.pivots[k] = p;
            if (p != k) {
                Exchange(pivot_row, m.a + p * stride, stride);
                const double swapped = column[0];
                column[0] = column[p - k];
                column[p - k] = swapped;
            }
            if (column[0] == 0.0) {
                break;
            }
            const Vec divisor = Ops::Broadcast(column);
            for (std::size_t t = 1; t < n - k; t += kLanes) {
                Ops::Store(column + t, Ops::Div(Ops::Load(column + t), divisor));
            }
            // The vector that holds column k: its lanes left of k kept, lane k the factor,
            // the lanes right of it updated.
            const std::size_t first = k / kLanes * kLanes;
            const std::size_t lane = k - first;
            const Vec fresh = Ops::Load(kFreshLanes + 7 - lane);
            const Vec at_k = Ops::Load(kOneLane + 7 - lane);
            for (std::size_t i = k + 1; i < n; ++i) {
                double* const row = m.a + i * stride;
                const Vec factor = Ops::Broadcast(column + (i - k));
                const Vec x = Ops::Load(row + first);
                const Vec y = Ops::Sub(x, Ops::Mul(factor, Ops::Load(pivot_row + first)));
                Ops::Store(row + first, Ops::Select(at_k, factor, Ops::Select(fresh, y, x)));
                for (std::size_t c = first + kLanes; c < stride; c += kLanes) {
                    Ops::Store(row + c, Ops::Sub(Ops::Load(row + c),
                                                 Ops::Mul(factor, Ops::Load(pivot_row + c))));
                }
            }
        }
        for (std::size_t s = 0; s < k; ++s) {
            progress.Report(s + 1, n);
        }
        return k;
    }

private:
    using Vec = typename Ops::Vec;
    static constexpr std::size_t kLanes = Ops::kLanes;
    static_assert(kPivotingLuSmallStrideMultiple % kLanes == 0 && kLanes <= 8,
                  "rows of whole vectors");

    // Masks of a vector's lanes, -1.0 where taken: from kFreshLanes + 7 - j the lanes right of
    // lane j, from kOneLane + 7 - j lane j alone.
    static constexpr double kFreshLanes[16] = {0.0,  0.0,  0.0,  0.0,  0.0,  0.0,  0.0,  0.0,
                                               -1.0, -1.0, -1.0, -1.0, -1.0, -1.0, -1.0, -1.0};
    static constexpr double kOneLane[16] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, -1.0,
                                            0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};

    // NaN stays NaN, and compares greater than nothing.
    static double Magnitude(double x) { return x < 0.0 ? -x : x; }

    static void Exchange(double* x, double* y, std::size_t count) {
        for (std::size_t c = 0; c < count; c += kLanes) {
            const Vec u = Ops::Load(x + c);
            const Vec v = Ops::Load(y + c);
            Ops::Store(x + c, v);
            Ops::Store(y + c, u);
        }
    }
};

} // namespace quenmar::equation_group
