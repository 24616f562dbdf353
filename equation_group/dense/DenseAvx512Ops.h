// Library-internal: the AVX-512 operations of the blocked kernels, the AVX2 ones with their
// register tiles in 512-bit vectors. Include it only from a unit built for AVX-512: they are
// declared in an unnamed namespace, so that each unit keeps its own instantiations.
#pragma once

#include "equation_group/dense/DenseAvx2Ops.h"
#include "support/Avx512Vectors.h"

#include <cstddef>
#include <immintrin.h>

namespace quenmar::equation_group {

namespace {

// Four rows x 24 columns of a register tile, each row's three vectors named, so that the compiler
// keeps all of them in registers (it leaves arrays of vectors in memory).
struct FourWideRows {
    __m512d a0, a1, a2, b0, b1, b2, c0, c1, c2, d0, d1, d2;

    static __m512d Step(__m512d x, __m512d g, __m512d p) {
        return _mm512_sub_pd(x, _mm512_mul_pd(g, p));
    }

    void Load(double* const* row) {
        a0 = _mm512_loadu_pd(row[0]), a1 = _mm512_loadu_pd(row[0] + 8);
        a2 = _mm512_loadu_pd(row[0] + 16);
        b0 = _mm512_loadu_pd(row[1]), b1 = _mm512_loadu_pd(row[1] + 8);
        b2 = _mm512_loadu_pd(row[1] + 16);
        c0 = _mm512_loadu_pd(row[2]), c1 = _mm512_loadu_pd(row[2] + 8);
        c2 = _mm512_loadu_pd(row[2] + 16);
        d0 = _mm512_loadu_pd(row[3]), d1 = _mm512_loadu_pd(row[3] + 8);
        d2 = _mm512_loadu_pd(row[3] + 16);
    }

    // One step: row q's factor at factor[q].
    void Update(const double* factor, __m512d p0, __m512d p1, __m512d p2) {
        __m512d g = _mm512_set1_pd(factor[0]);
        a0 = Step(a0, g, p0), a1 = Step(a1, g, p1), a2 = Step(a2, g, p2);
        g = _mm512_set1_pd(factor[1]);
        b0 = Step(b0, g, p0), b1 = Step(b1, g, p1), b2 = Step(b2, g, p2);
        g = _mm512_set1_pd(factor[2]);
        c0 = Step(c0, g, p0), c1 = Step(c1, g, p1), c2 = Step(c2, g, p2);
        g = _mm512_set1_pd(factor[3]);
        d0 = Step(d0, g, p0), d1 = Step(d1, g, p1), d2 = Step(d2, g, p2);
    }

    // One step on the rows whose take[q] is set, the others left as they are: lane by lane the
    // difference or the old value, so that a skipped row keeps its bits (-0, NaN and all).
    void Update(const double* factor, const unsigned char* take, __m512d p0, __m512d p1,
                __m512d p2) {
        __mmask8 k = take[0];
        __m512d g = _mm512_set1_pd(factor[0]);
        a0 = Step(a0, k, g, p0), a1 = Step(a1, k, g, p1), a2 = Step(a2, k, g, p2);
        k = take[1];
        g = _mm512_set1_pd(factor[1]);
        b0 = Step(b0, k, g, p0), b1 = Step(b1, k, g, p1), b2 = Step(b2, k, g, p2);
        k = take[2];
        g = _mm512_set1_pd(factor[2]);
        c0 = Step(c0, k, g, p0), c1 = Step(c1, k, g, p1), c2 = Step(c2, k, g, p2);
        k = take[3];
        g = _mm512_set1_pd(factor[3]);
        d0 = Step(d0, k, g, p0), d1 = Step(d1, k, g, p1), d2 = Step(d2, k, g, p2);
    }

    static __m512d Step(__m512d x, __mmask8 k, __m512d g, __m512d p) {
        return _mm512_mask_sub_pd(x, k, x, _mm512_mul_pd(g, p));
    }

    void Store(double* const* row) const {
        _mm512_storeu_pd(row[0], a0), _mm512_storeu_pd(row[0] + 8, a1);
        _mm512_storeu_pd(row[0] + 16, a2);
        _mm512_storeu_pd(row[1], b0), _mm512_storeu_pd(row[1] + 8, b1);
        _mm512_storeu_pd(row[1] + 16, b2);
        _mm512_storeu_pd(row[2], c0), _mm512_storeu_pd(row[2] + 8, c1);
        _mm512_storeu_pd(row[2] + 16, c2);
        _mm512_storeu_pd(row[3], d0), _mm512_storeu_pd(row[3] + 8, d1);
        _mm512_storeu_pd(row[3] + 16, d2);
    }
};

// The AVX2 operations, with the register tiles of the trailing columns in 512-bit vectors: they
// take almost all of the work, and where the processor has two 512-bit pipes they run twice as
// many updates a cycle. The serial passes over four rows at a time gain nothing from them. Built
// without contraction, as the AVX2 unit.
struct Avx512Ops : Avx2Ops {
    static constexpr const DenseKernelConfig& kConfig = kDenseAvx512Config;

    // R = 4 or 8 rows x 24 columns: each element of destination[r] + cs.. becomes, step t after
    // step t, x - factor * pivot, with the pivot values of step t at packed + 24 t and the factor
    // of row r at low[4 t + r] (rows 0 to 3) or high[4 t + r - 4] (rows 4 to 7).
    template <int R>
    static void FullTile(double* const* destination, std::size_t cs, const double* packed,
                         const double* low, const double* high, std::size_t nb) {
        static_assert(R == 4 || R == 8, "one or two groups of four rows");
        // The row pointers copied first: a store through one could otherwise change them.
        double* row[R];
        for (int r = 0; r < R; ++r) {
            row[r] = destination[r] + cs;
        }
        FourWideRows first;
        FourWideRows second;
        first.Load(row);
        if constexpr (R == 8) {
            second.Load(row + 4);
        }
        for (std::size_t t = 0; t < nb; ++t) {
            const double* const pivot = packed + t * 24;
            const __m512d p0 = _mm512_loadu_pd(pivot);
            const __m512d p1 = _mm512_loadu_pd(pivot + 8);
            const __m512d p2 = _mm512_loadu_pd(pivot + 16);
            first.Update(low + t * 4, p0, p1, p2);
            if constexpr (R == 8) {
                second.Update(high + t * 4, p0, p1, p2);
            }
        }
        first.Store(row);
        if constexpr (R == 8) {
            second.Store(row + 4);
        }
    }

    // FullTile<R> with the steps a row skips left out: row r takes step t where take[t * R + r]
    // has all bits set, and keeps its values where it has none.
    template <int R>
    static void MaskedTile(double* const* destination, std::size_t cs, const double* packed,
                           const double* low, const double* high, const unsigned char* take,
                           std::size_t nb) {
        static_assert(R == 8, "two groups of four rows");
        double* row[R];
        for (int r = 0; r < R; ++r) {
            row[r] = destination[r] + cs;
        }
        FourWideRows first;
        FourWideRows second;
        first.Load(row);
        second.Load(row + 4);
        for (std::size_t t = 0; t < nb; ++t) {
            const double* const pivot = packed + t * 24;
            const __m512d p0 = _mm512_loadu_pd(pivot);
            const __m512d p1 = _mm512_loadu_pd(pivot + 8);
            const __m512d p2 = _mm512_loadu_pd(pivot + 16);
            first.Update(low + t * 4, take + t * R, p0, p1, p2);
            second.Update(high + t * 4, take + t * R + 4, p0, p1, p2);
        }
        first.Store(row);
        second.Store(row + 4);
    }

    // FullSteps on eight rows x four columns, rows 0 to 3 in x0, 4 to 7 in x1, one vector per
    // column, both vectors' lanes q side by side in one 512-bit vector (see
    // DenseFourLaneMicroKernels::FullSteps for what it computes).
    static std::size_t FullSteps(Vec* x0, Vec* x1, const DenseStepRun& run, std::size_t t,
                                 std::size_t end) {
        const double* const f0 = run.factors[0];
        const double* const f1 = run.factors[1];
        const int* const bits0 = run.bits[0];
        const int* const bits1 = run.bits[1];
        using platform::Join;
        using platform::Split;
        __m512d a0 = Join(x0[0], x1[0]), a1 = Join(x0[1], x1[1]);
        __m512d a2 = Join(x0[2], x1[2]), a3 = Join(x0[3], x1[3]);
        for (; t < end && (bits0[t] & bits1[t]) == 15; ++t) {
            const double* const head = run.heads + t * run.stride;
            const __m512d f = Join(_mm256_loadu_pd(f0 + t * 4), _mm256_loadu_pd(f1 + t * 4));
            a0 = _mm512_sub_pd(a0, _mm512_mul_pd(f, _mm512_set1_pd(head[0])));
            a1 = _mm512_sub_pd(a1, _mm512_mul_pd(f, _mm512_set1_pd(head[1])));
            a2 = _mm512_sub_pd(a2, _mm512_mul_pd(f, _mm512_set1_pd(head[2])));
            a3 = _mm512_sub_pd(a3, _mm512_mul_pd(f, _mm512_set1_pd(head[3])));
        }
        Split(a0, x0[0], x1[0]), Split(a1, x0[1], x1[1]);
        Split(a2, x0[2], x1[2]), Split(a3, x0[3], x1[3]);
        return t;
    }
};

} // namespace

} // namespace quenmar::equation_group
