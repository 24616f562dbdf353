// Library-internal: the two micro-kernels of the blocked elimination that take almost all of its
// time, written once over four-lane vector operations, for the instruction sets whose operations
// have no wider ones of their own. Each Ops type supplies FullTile and FullSteps (see
// DenseBlockedKernel.h); the portable and the AVX2 operations supply these.
//
// Include it only where DenseBlockedKernel.h may be included, for the same reason: it is
// instantiated with operations declared in an unnamed namespace, and uses nothing from the
// standard library.
#pragma once

#include <cstddef>

namespace quenmar::equation_group {

/// \brief A run of steps in phase 3 on eight rows (two vectors of four) and four columns.
struct DenseStepRun {
    const double* factors[2]; ///< vector g's factor of lane q at step t: factors[g][t * 4 + q]
    const int* bits[2];       ///< bit q of bits[g][t] set where lane q of vector g is updated
    const double* heads;      ///< the four columns' pivot values of step t: heads + t * stride
    std::size_t stride;
};

/// \brief FullTile and FullSteps over the four-lane operations `Ops`.
template <class Ops> struct DenseFourLaneMicroKernels {
    using Vec = typename Ops::Vec;
    static constexpr std::size_t kLanes = 4;
    static constexpr std::size_t kColumns = 3 * kLanes;

    /// 4 rows x 12 columns: each element of destination[r] + cs.. becomes, step t after step t,
    /// x - factor * pivot, with the pivot values of step t at packed + 12 t and the factor of row
    /// r at factors[4 t + r]. Written out, as the compiler spills the twelve sums of a loop over
    /// arrays.
    template <int R>
    static void FullTile(double* const* destination, std::size_t cs, const double* packed,
                         const double* factors, const double*, std::size_t nb) {
        static_assert(R == 4, "the tile is written for four rows");
        double* const d0 = destination[0] + cs;
        double* const d1 = destination[1] + cs;
        double* const d2 = destination[2] + cs;
        double* const d3 = destination[3] + cs;
        Vec a00 = Ops::Load(d0), a01 = Ops::Load(d0 + 4), a02 = Ops::Load(d0 + 8);
        Vec a10 = Ops::Load(d1), a11 = Ops::Load(d1 + 4), a12 = Ops::Load(d1 + 8);
        Vec a20 = Ops::Load(d2), a21 = Ops::Load(d2 + 4), a22 = Ops::Load(d2 + 8);
        Vec a30 = Ops::Load(d3), a31 = Ops::Load(d3 + 4), a32 = Ops::Load(d3 + 8);
        for (std::size_t t = 0; t < nb; ++t) {
            const double* const pivot = packed + t * kColumns;
            const Vec p0 = Ops::Load(pivot);
            const Vec p1 = Ops::Load(pivot + 4);
            const Vec p2 = Ops::Load(pivot + 8);
            const double* const f = factors + t * kLanes;
            Vec g = Ops::Broadcast(f);
            a00 = Ops::Sub(a00, Ops::Mul(g, p0));
            a01 = Ops::Sub(a01, Ops::Mul(g, p1));
            a02 = Ops::Sub(a02, Ops::Mul(g, p2));
            g = Ops::Broadcast(f + 1);
            a10 = Ops::Sub(a10, Ops::Mul(g, p0));
            a11 = Ops::Sub(a11, Ops::Mul(g, p1));
            a12 = Ops::Sub(a12, Ops::Mul(g, p2));
            g = Ops::Broadcast(f + 2);
            a20 = Ops::Sub(a20, Ops::Mul(g, p0));
            a21 = Ops::Sub(a21, Ops::Mul(g, p1));
            a22 = Ops::Sub(a22, Ops::Mul(g, p2));
            g = Ops::Broadcast(f + 3);
            a30 = Ops::Sub(a30, Ops::Mul(g, p0));
            a31 = Ops::Sub(a31, Ops::Mul(g, p1));
            a32 = Ops::Sub(a32, Ops::Mul(g, p2));
        }
        Ops::Store(d0, a00), Ops::Store(d0 + 4, a01), Ops::Store(d0 + 8, a02);
        Ops::Store(d1, a10), Ops::Store(d1 + 4, a11), Ops::Store(d1 + 8, a12);
        Ops::Store(d2, a20), Ops::Store(d2 + 4, a21), Ops::Store(d2 + 8, a22);
        Ops::Store(d3, a30), Ops::Store(d3 + 4, a31), Ops::Store(d3 + 8, a32);
    }

    /// Steps t.. before `end` on eight rows x four columns, rows 0 to 3 in x0, 4 to 7 in x1, one
    /// vector per column: lane q of x0[c] and x1[c] becomes x - f * h with f =
    /// run.factors[g][4 t + q] and h = run.heads[t * run.stride + c], while both vectors have all
    /// four bits set at step t; returns the first step that does not. Written out, so that the
    /// compiler keeps the eight vectors in registers.
    static std::size_t FullSteps(Vec* x0, Vec* x1, const DenseStepRun& run, std::size_t t,
                                 std::size_t end) {
        Vec a0 = x0[0], a1 = x0[1], a2 = x0[2], a3 = x0[3];
        Vec b0 = x1[0], b1 = x1[1], b2 = x1[2], b3 = x1[3];
        for (; t < end && (run.bits[0][t] & run.bits[1][t]) == (1 << kLanes) - 1; ++t) {
            const double* const head = run.heads + t * run.stride;
            const Vec f = Ops::Load(run.factors[0] + t * kLanes);
            const Vec g = Ops::Load(run.factors[1] + t * kLanes);
            Vec h = Ops::Broadcast(head);
            a0 = Ops::Sub(a0, Ops::Mul(f, h));
            b0 = Ops::Sub(b0, Ops::Mul(g, h));
            h = Ops::Broadcast(head + 1);
            a1 = Ops::Sub(a1, Ops::Mul(f, h));
            b1 = Ops::Sub(b1, Ops::Mul(g, h));
            h = Ops::Broadcast(head + 2);
            a2 = Ops::Sub(a2, Ops::Mul(f, h));
            b2 = Ops::Sub(b2, Ops::Mul(g, h));
            h = Ops::Broadcast(head + 3);
            a3 = Ops::Sub(a3, Ops::Mul(f, h));
            b3 = Ops::Sub(b3, Ops::Mul(g, h));
        }
        x0[0] = a0, x0[1] = a1, x0[2] = a2, x0[3] = a3;
        x1[0] = b0, x1[1] = b1, x1[2] = b2, x1[3] = b3;
        return t;
    }
};

} // namespace quenmar::equation_group
