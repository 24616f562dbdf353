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

} // namespace

std::size_t FactorPivotingLuSmallAvx512(const PivotingLuMatrix& m, DenseProgress progress) {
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
