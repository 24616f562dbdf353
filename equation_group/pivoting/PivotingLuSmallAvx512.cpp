// The small path of the pivoting factorisation with 512-bit vectors: a row of up to eight
// columns is one vector. This unit alone is compiled for AVX-512; it is entered only after the
// processor has been found to support it.
#include "equation_group/pivoting/PivotingLuSmall.h"

#if defined(__AVX512F__)

#include "equation_group/pivoting/PivotingLuSmallKernel.h"

#include <immintrin.h>

namespace quenmar::equation_group {

namespace {

// Multiply and subtract stay two instructions, each rounded: the unit is built without
// floating-point contraction.
struct SmallAvx512Ops {
    using Vec = __m512d;
    static constexpr std::size_t kLanes = 8;

    static Vec Load(const double* p) { return _mm512_loadu_pd(p); }
    static void Store(double* p, Vec v) { _mm512_storeu_pd(p, v); }
    static Vec Broadcast(const double* p) { return _mm512_set1_pd(*p); }
    static Vec Mul(Vec a, Vec b) { return _mm512_mul_pd(a, b); }
    static Vec Sub(Vec a, Vec b) { return _mm512_sub_pd(a, b); }
    static Vec Div(Vec a, Vec b) { return _mm512_div_pd(a, b); }
    static Vec Select(Vec mask, Vec yes, Vec no) {
        const __mmask8 take = _mm512_cmp_pd_mask(mask, _mm512_setzero_pd(), _CMP_NEQ_OQ);
        return _mm512_mask_blend_pd(take, no, yes);
    }
};

// Up to eight unknowns the whole matrix is eight vectors, column j in vector j, row i in lane i,
// and stays in registers from the first step to the last: every pass of the path above waits
// for the stores of the pass before, which at this size is most of its time. The same
// operations: the search takes the first largest magnitude below the diagonal that is no NaN
// (the diagonal itself where it is NaN), the exchange moves lanes k and p of every column, each
// factor is one true division, each update a product and then a difference.
class EightUnknowns {
public:
    static std::size_t Run(const PivotingLuMatrix& m, DenseProgress progress) {
        const std::size_t n = m.n;
        const __mmask8 columns = static_cast<__mmask8>((1u << n) - 1u);
        __m512d c[8];
        for (std::size_t i = 0; i < 8; ++i) {
            c[i] = i < n ? _mm512_maskz_loadu_pd(columns, m.a + i * m.stride) : _mm512_setzero_pd();
        }
        Transpose(c);
        const std::size_t end = Step<0>(c, n, m.pivots);
        Transpose(c);
        for (std::size_t i = 0; i < n; ++i) {
            _mm512_mask_storeu_pd(m.a + i * m.stride, columns, c[i]);
        }
        for (std::size_t s = 0; s < end; ++s) {
            progress.Report(s + 1, n);
        }
        return end;
    }

private:
    // The masked forms with every lane set: GCC 12's plain forms take an undefined source, which
    // its -Wuninitialized reports.
    static constexpr __mmask8 kAll = 0xFF;

    static __m512d Lane(__m512d x, int lane) {
        return _mm512_mask_permutexvar_pd(x, kAll, _mm512_set1_epi64(lane), x);
    }

    static __m512d Max(__m512d a, __m512d b) { return _mm512_mask_max_pd(a, kAll, a, b); }

    template <int Pattern> static __m512d Quarters(__m512d a, __m512d b) {
        return _mm512_mask_shuffle_f64x2(a, kAll, a, b, Pattern);
    }

    // Rows into columns, or columns into rows: pairs, then quarters, then halves.
    static void Transpose(__m512d (&x)[8]) {
        __m512d t[8];
        for (int r = 0; r < 8; r += 2) {
            t[r] = _mm512_mask_unpacklo_pd(x[r], kAll, x[r], x[r + 1]);
            t[r + 1] = _mm512_mask_unpackhi_pd(x[r], kAll, x[r], x[r + 1]);
        }
        __m512d u[8];
        for (int h = 0; h < 8; h += 4) {
            u[h] = Quarters<0x88>(t[h], t[h + 2]);
            u[h + 1] = Quarters<0x88>(t[h + 1], t[h + 3]);
            u[h + 2] = Quarters<0xDD>(t[h], t[h + 2]);
            u[h + 3] = Quarters<0xDD>(t[h + 1], t[h + 3]);
        }
        for (int j = 0; j < 4; ++j) {
            x[j] = Quarters<0x88>(u[j], u[j + 4]);
            x[j + 4] = Quarters<0xDD>(u[j], u[j + 4]);
        }
    }

    // The largest of all lanes, in every lane (no lane NaN).
    static __m512d Largest(__m512d x) {
        x = Max(x, _mm512_mask_shuffle_f64x2(x, kAll, x, x, 0x4E));
        x = Max(x, _mm512_mask_shuffle_f64x2(x, kAll, x, x, 0xB1));
        return Max(x, _mm512_mask_permute_pd(x, kAll, x, 0x55));
    }

    template <int K> static std::size_t Step(__m512d (&c)[8], std::size_t n, std::size_t* pivots) {
        if constexpr (K == 8) {
            return 8;
        } else {
            if (static_cast<std::size_t>(K) == n) {
                return n;
            }
            if (static_cast<std::size_t>(K) + 1 == n) {
                // The last row alone: its own pivot, nothing below it.
                pivots[K] = K;
                const __m512d pivot = Lane(c[K], K);
                return (_mm512_cmp_pd_mask(pivot, _mm512_setzero_pd(), _CMP_EQ_OQ) & 1u) != 0 ? K
                                                                                              : n;
            }
            const __mmask8 from_k = static_cast<__mmask8>(((1u << n) - 1u) & ~((1u << K) - 1u));
            const __m512d magnitude = _mm512_mask_abs_pd(c[K], kAll, c[K]);
            const __mmask8 candidates =
                _mm512_mask_cmp_pd_mask(from_k, magnitude, magnitude, _CMP_ORD_Q);
            std::size_t p = K;
            // A NaN on the diagonal stays the pivot: nothing compares greater than it.
            if ((candidates >> K) & 1u) {
                const __m512d considered =
                    _mm512_mask_blend_pd(candidates, _mm512_set1_pd(-1.0), magnitude);
                const __mmask8 largest = _mm512_mask_cmp_pd_mask(candidates, considered,
                                                                 Largest(considered), _CMP_EQ_OQ);
                p = static_cast<std::size_t>(LowestBit(largest));
            }
            pivots[K] = p;
            if (p != static_cast<std::size_t>(K)) {
                __m512i order = _mm512_set_epi64(7, 6, 5, 4, 3, 2, 1, 0);
                order = _mm512_mask_mov_epi64(order, static_cast<__mmask8>(1u << K),
                                              _mm512_set1_epi64(static_cast<long long>(p)));
                order = _mm512_mask_mov_epi64(order, static_cast<__mmask8>(1u << p),
                                              _mm512_set1_epi64(K));
                for (int j = 0; j < 8; ++j) {
                    c[j] = _mm512_mask_permutexvar_pd(c[j], kAll, order, c[j]);
                }
            }
            const __m512d pivot = Lane(c[K], K);
            if ((_mm512_cmp_pd_mask(pivot, _mm512_setzero_pd(), _CMP_EQ_OQ) & 1u) != 0) {
                return K;
            }
            const __mmask8 below = static_cast<__mmask8>(0xFFu << (K + 1));
            c[K] = _mm512_mask_div_pd(c[K], below, c[K], pivot);
            for (int j = K + 1; j < 8; ++j) {
                const __m512d product = _mm512_mul_pd(c[K], Lane(c[j], K));
                c[j] = _mm512_mask_sub_pd(c[j], below, c[j], product);
            }
            return Step<K + 1>(c, n, pivots);
        }
    }

    // The lowest bit set of a mask that has one (8 for none).
    static int LowestBit(unsigned bits) {
        int bit = 0;
        while (bit < 8 && ((bits >> bit) & 1u) == 0) {
            ++bit;
        }
        return bit;
    }
};

} // namespace

std::size_t FactorPivotingLuSmallAvx512(const PivotingLuMatrix& m, DenseProgress progress) {
    if (m.n <= 8) {
        return EightUnknowns::Run(m, progress);
    }
    return PivotingLuSmallKernel<SmallAvx512Ops>::Run(m, progress);
}

} // namespace quenmar::equation_group

#else

namespace quenmar::equation_group {

// Built without AVX-512: DenseAvx512Available() is then false and nothing here runs.
std::size_t FactorPivotingLuSmallAvx512(const PivotingLuMatrix& m, DenseProgress progress) {
    return FactorPivotingLuSmallAvx2(m, progress);
}

} // namespace quenmar::equation_group

#endif
