// Library-internal: the portable four-lane operations the blocked kernels run on, in standard C++
// for processors without a unit of their own. Include it only from a unit that instantiates a
// kernel with them: they are declared in an unnamed namespace, as every set's operations are.
#pragma once

#include "equation_group/dense/DenseKernelConfig.h"
#include "equation_group/dense/DenseMicroKernels.h"
#include "equation_group/dense/DenseThresholds.h"

#include <cstddef>

namespace quenmar::equation_group {

namespace {

// Four doubles side by side; a mask lane is 1.0 where set and 0.0 where not.
struct PortableOps {
    struct Vec {
        double lane[4];
    };
    static constexpr const DenseKernelConfig& kConfig = kDensePortableConfig;

    static Vec Load(const double* p) { return {{p[0], p[1], p[2], p[3]}}; }
    static void Store(double* p, const Vec& v) {
        for (int l = 0; l < 4; ++l) {
            p[l] = v.lane[l];
        }
    }
    static Vec Broadcast(const double* p) { return {{*p, *p, *p, *p}}; }
    static Vec Mul(const Vec& a, const Vec& b) {
        Vec result;
        for (int l = 0; l < 4; ++l) {
            result.lane[l] = a.lane[l] * b.lane[l];
        }
        return result;
    }
    static Vec Sub(const Vec& a, const Vec& b) {
        Vec result;
        for (int l = 0; l < 4; ++l) {
            result.lane[l] = a.lane[l] - b.lane[l];
        }
        return result;
    }
    static Vec Div(const Vec& a, const Vec& b) {
        Vec result;
        for (int l = 0; l < 4; ++l) {
            result.lane[l] = a.lane[l] / b.lane[l];
        }
        return result;
    }
    static Vec NotZero(const Vec& x) {
        Vec result;
        for (int l = 0; l < 4; ++l) {
            result.lane[l] = IsZero(x.lane[l]) ? 0.0 : 1.0;
        }
        return result;
    }
    static Vec Select(const Vec& mask, const Vec& yes, const Vec& no) {
        Vec result;
        for (int l = 0; l < 4; ++l) {
            result.lane[l] = mask.lane[l] != 0.0 ? yes.lane[l] : no.lane[l];
        }
        return result;
    }
    static int Bits(const Vec& mask) {
        int bits = 0;
        for (int l = 0; l < 4; ++l) {
            bits |= mask.lane[l] != 0.0 ? 1 << l : 0;
        }
        return bits;
    }
    static void Transpose(Vec& a, Vec& b, Vec& c, Vec& d) {
        Vec* const rows[4] = {&a, &b, &c, &d};
        for (int i = 0; i < 4; ++i) {
            for (int j = i + 1; j < 4; ++j) {
                const double lower = rows[j]->lane[i];
                rows[j]->lane[i] = rows[i]->lane[j];
                rows[i]->lane[j] = lower;
            }
        }
    }
    // Standard C++ has no way to ask for memory ahead of use.
    static void Prefetch(const double*) {}

    // The micro-kernels, written over the operations above.
    template <int R>
    static void FullTile(double* const* destination, std::size_t cs, const double* packed,
                         const double* low, const double* high, std::size_t nb) {
        DenseFourLaneMicroKernels<PortableOps>::FullTile<R>(destination, cs, packed, low, high, nb);
    }
    static std::size_t FullSteps(Vec* x0, Vec* x1, const DenseStepRun& run, std::size_t t,
                                 std::size_t end) {
        return DenseFourLaneMicroKernels<PortableOps>::FullSteps(x0, x1, run, t, end);
    }
};

} // namespace

} // namespace quenmar::equation_group
