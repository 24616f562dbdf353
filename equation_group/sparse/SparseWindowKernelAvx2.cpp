// The window kernel with 256-bit AVX2 vectors. This unit alone is compiled for AVX2; it is entered
// only after the processor has been found to support it. Products and differences stay separate
// instructions (no fused multiply-add), so every element is rounded as in the portable kernel.
#include "equation_group/sparse/SparseWindowKernel.h"

#if defined(__AVX2__)

#include <immintrin.h>

#include <utility>

namespace quenmar::equation_group {

namespace {

// The pivots' steps written out one after the other (a fold over the comma operator runs them in
// order), so that the factors stay in registers.
template <std::size_t... Q>
void SubtractScaledFixed(double* w, const double* const* p, const double* f, std::size_t length,
                         std::index_sequence<Q...>) {
    const __m256d factor[] = {_mm256_set1_pd(f[Q])...};
    const double* const row[] = {p[Q]...};
    std::size_t k = 0;
    // Four vectors at a time: each one's differences follow each other, so four chains keep the
    // adder busy.
    for (; k + 16 <= length; k += 16) {
        __m256d a = _mm256_loadu_pd(w + k);
        __m256d b = _mm256_loadu_pd(w + k + 4);
        __m256d c = _mm256_loadu_pd(w + k + 8);
        __m256d d = _mm256_loadu_pd(w + k + 12);
        ((a = _mm256_sub_pd(a, _mm256_mul_pd(_mm256_loadu_pd(row[Q] + k), factor[Q])),
          b = _mm256_sub_pd(b, _mm256_mul_pd(_mm256_loadu_pd(row[Q] + k + 4), factor[Q])),
          c = _mm256_sub_pd(c, _mm256_mul_pd(_mm256_loadu_pd(row[Q] + k + 8), factor[Q])),
          d = _mm256_sub_pd(d, _mm256_mul_pd(_mm256_loadu_pd(row[Q] + k + 12), factor[Q]))),
         ...);
        _mm256_storeu_pd(w + k, a);
        _mm256_storeu_pd(w + k + 4, b);
        _mm256_storeu_pd(w + k + 8, c);
        _mm256_storeu_pd(w + k + 12, d);
    }
    for (; k + 4 <= length; k += 4) {
        __m256d a = _mm256_loadu_pd(w + k);
        ((a = _mm256_sub_pd(a, _mm256_mul_pd(_mm256_loadu_pd(row[Q] + k), factor[Q]))), ...);
        _mm256_storeu_pd(w + k, a);
    }
    for (; k < length; ++k) {
        __m128d a = _mm_load_sd(w + k);
        ((a = _mm_sub_sd(a,
                         _mm_mul_sd(_mm_load_sd(row[Q] + k), _mm256_castpd256_pd128(factor[Q])))),
         ...);
        _mm_store_sd(w + k, a);
    }
}

} // namespace

bool SparseAvx2KernelBuilt() {
    return true;
}

void SubtractScaledAvx2(double* w, const double* const* p, const double* f, unsigned count,
                        std::size_t length) {
    switch (count) {
    case 1:
        SubtractScaledFixed(w, p, f, length, std::make_index_sequence<1>());
        break;
    case 2:
        SubtractScaledFixed(w, p, f, length, std::make_index_sequence<2>());
        break;
    case 3:
        SubtractScaledFixed(w, p, f, length, std::make_index_sequence<3>());
        break;
    case 4:
        SubtractScaledFixed(w, p, f, length, std::make_index_sequence<4>());
        break;
    default:
        SubtractScaledPortable(w, p, f, count, length);
        break;
    }
}

} // namespace quenmar::equation_group

#else

namespace quenmar::equation_group {

bool SparseAvx2KernelBuilt() {
    return false;
}

void SubtractScaledAvx2(double* w, const double* const* p, const double* f, unsigned count,
                        std::size_t length) {
    SubtractScaledPortable(w, p, f, count, length);
}

} // namespace quenmar::equation_group

#endif
