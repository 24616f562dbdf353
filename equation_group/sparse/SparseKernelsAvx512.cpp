// The sparse kernels with 512-bit AVX-512 vectors where they pay: the window and tile kernels, the
// block kernel's column form for eight rows (SparseColumnKernelAvx512.cpp) and the rest of its row
// form's runs; the head kernel (four columns of four rows) and the row form's heads are the AVX2
// unit's. This unit alone is compiled for AVX-512 and entered only where the processor has it.
// Products and differences stay separate instructions (no fused multiply-add), each element
// receiving them in the portable kernels' order, so the bits are theirs.
#include "equation_group/sparse/SparseKernels.h"

#if defined(__AVX512F__)

#include "support/Avx512Vectors.h"

#include <immintrin.h>

#include <utility>

namespace quenmar::equation_group {

namespace {

using platform::TailMask8;

// The pivots' steps written out one after the other (a fold over the comma operator runs them in
// order), so that the factors stay in registers.
template <std::size_t... Q>
void SubtractScaledFixed(double* w, const double* const* p, const double* f, std::size_t length,
                         std::index_sequence<Q...>) {
    const __m512d factor[] = {_mm512_set1_pd(f[Q])...};
    const double* const row[] = {p[Q]...};
    std::size_t k = 0;
    // Four vectors at a time: each one's differences follow each other, so four chains keep the
    // adder busy.
    for (; k + 32 <= length; k += 32) {
        __m512d a = _mm512_loadu_pd(w + k);
        __m512d b = _mm512_loadu_pd(w + k + 8);
        __m512d c = _mm512_loadu_pd(w + k + 16);
        __m512d d = _mm512_loadu_pd(w + k + 24);
        ((a = _mm512_sub_pd(a, _mm512_mul_pd(_mm512_loadu_pd(row[Q] + k), factor[Q])),
          b = _mm512_sub_pd(b, _mm512_mul_pd(_mm512_loadu_pd(row[Q] + k + 8), factor[Q])),
          c = _mm512_sub_pd(c, _mm512_mul_pd(_mm512_loadu_pd(row[Q] + k + 16), factor[Q])),
          d = _mm512_sub_pd(d, _mm512_mul_pd(_mm512_loadu_pd(row[Q] + k + 24), factor[Q]))),
         ...);
        _mm512_storeu_pd(w + k, a);
        _mm512_storeu_pd(w + k + 8, b);
        _mm512_storeu_pd(w + k + 16, c);
        _mm512_storeu_pd(w + k + 24, d);
    }
    for (; k + 8 <= length; k += 8) {
        __m512d a = _mm512_loadu_pd(w + k);
        ((a = _mm512_sub_pd(a, _mm512_mul_pd(_mm512_loadu_pd(row[Q] + k), factor[Q]))), ...);
        _mm512_storeu_pd(w + k, a);
    }
    if (k < length) {
        // Mask registers: the lanes beyond the run are neither read nor written.
        const __mmask8 mask = TailMask8(length - k);
        __m512d a = _mm512_maskz_loadu_pd(mask, w + k);
        ((a = _mm512_sub_pd(a, _mm512_mul_pd(_mm512_maskz_loadu_pd(mask, row[Q] + k), factor[Q]))),
         ...);
        _mm512_mask_storeu_pd(w + k, mask, a);
    }
}

// One vector under every pivot in order, for the columns the wide stretches leave.
inline __m512d SubtractAllScaled(__m512d x, const double* const* p, const double* f, unsigned count,
                                 std::size_t k) {
    for (unsigned q = 0; q < count; ++q) {
        x = _mm512_sub_pd(x, _mm512_mul_pd(_mm512_loadu_pd(p[q] + k), _mm512_set1_pd(f[q])));
    }
    return x;
}

// More pivots than the written-out forms take: the run in stretches of 64 columns, held in eight
// registers while every pivot is applied in order, so that each column is loaded and stored once
// for all of them and eight chains of differences keep the adders busy.
void SubtractScaledWide(double* w, const double* const* p, const double* f, unsigned count,
                        std::size_t length) {
    std::size_t k = 0;
    for (; k + 64 <= length; k += 64) {
        __m512d x[8];
        for (unsigned v = 0; v < 8; ++v) {
            x[v] = _mm512_loadu_pd(w + k + 8 * v);
        }
        for (unsigned q = 0; q < count; ++q) {
            const __m512d factor = _mm512_set1_pd(f[q]);
            const double* row = p[q] + k;
            for (unsigned v = 0; v < 8; ++v) {
                x[v] = _mm512_sub_pd(x[v], _mm512_mul_pd(_mm512_loadu_pd(row + 8 * v), factor));
            }
        }
        for (unsigned v = 0; v < 8; ++v) {
            _mm512_storeu_pd(w + k + 8 * v, x[v]);
        }
    }
    if (k + 32 <= length) {
        __m512d x[4];
        for (unsigned v = 0; v < 4; ++v) {
            x[v] = _mm512_loadu_pd(w + k + 8 * v);
        }
        for (unsigned q = 0; q < count; ++q) {
            const __m512d factor = _mm512_set1_pd(f[q]);
            const double* row = p[q] + k;
            for (unsigned v = 0; v < 4; ++v) {
                x[v] = _mm512_sub_pd(x[v], _mm512_mul_pd(_mm512_loadu_pd(row + 8 * v), factor));
            }
        }
        for (unsigned v = 0; v < 4; ++v) {
            _mm512_storeu_pd(w + k + 8 * v, x[v]);
        }
        k += 32;
    }
    for (; k + 8 <= length; k += 8) {
        _mm512_storeu_pd(w + k, SubtractAllScaled(_mm512_loadu_pd(w + k), p, f, count, k));
    }
    if (k < length) {
        // Mask registers: the lanes beyond the run are neither read nor written.
        const __mmask8 mask = TailMask8(length - k);
        __m512d x = _mm512_maskz_loadu_pd(mask, w + k);
        for (unsigned q = 0; q < count; ++q) {
            x = _mm512_sub_pd(
                x, _mm512_mul_pd(_mm512_maskz_loadu_pd(mask, p[q] + k), _mm512_set1_pd(f[q])));
        }
        _mm512_mask_storeu_pd(w + k, mask, x);
    }
}

void SubtractScaledAvx512(double* w, const double* const* p, const double* f, unsigned count,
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
        SubtractScaledWide(w, p, f, count, length);
        break;
    }
}

// Two rows, eight columns a vector, four pivots: each pivot row's vector is loaded once for both
// rows.
void SubtractScaledPair(double* w0, double* w1, const double* const* p, const double* f0,
                        const double* f1, std::size_t length) {
    const __m512d a0 = _mm512_set1_pd(f0[0]), a1 = _mm512_set1_pd(f0[1]);
    const __m512d a2 = _mm512_set1_pd(f0[2]), a3 = _mm512_set1_pd(f0[3]);
    const __m512d b0 = _mm512_set1_pd(f1[0]), b1 = _mm512_set1_pd(f1[1]);
    const __m512d b2 = _mm512_set1_pd(f1[2]), b3 = _mm512_set1_pd(f1[3]);
    const double* p0 = p[0];
    const double* p1 = p[1];
    const double* p2 = p[2];
    const double* p3 = p[3];
    for (std::size_t k = 0; k < length; k += 8) {
        const __mmask8 mask = TailMask8(length - k < 8 ? length - k : 8);
        __m512d x = _mm512_maskz_loadu_pd(mask, w0 + k);
        __m512d y = _mm512_maskz_loadu_pd(mask, w1 + k);
        __m512d u = _mm512_maskz_loadu_pd(mask, p0 + k);
        x = _mm512_sub_pd(x, _mm512_mul_pd(u, a0));
        y = _mm512_sub_pd(y, _mm512_mul_pd(u, b0));
        u = _mm512_maskz_loadu_pd(mask, p1 + k);
        x = _mm512_sub_pd(x, _mm512_mul_pd(u, a1));
        y = _mm512_sub_pd(y, _mm512_mul_pd(u, b1));
        u = _mm512_maskz_loadu_pd(mask, p2 + k);
        x = _mm512_sub_pd(x, _mm512_mul_pd(u, a2));
        y = _mm512_sub_pd(y, _mm512_mul_pd(u, b2));
        u = _mm512_maskz_loadu_pd(mask, p3 + k);
        x = _mm512_sub_pd(x, _mm512_mul_pd(u, a3));
        y = _mm512_sub_pd(y, _mm512_mul_pd(u, b3));
        _mm512_mask_storeu_pd(w0 + k, mask, x);
        _mm512_mask_storeu_pd(w1 + k, mask, y);
    }
}

// One step of four pivots on one vector of each of two rows, the pivot vectors shared.
inline void PairStep(__m512d& x, __m512d& y, __m512d u0, __m512d u1, __m512d u2, __m512d u3,
                     const __m512d* a, const __m512d* b) {
    x = _mm512_sub_pd(x, _mm512_mul_pd(u0, a[0]));
    y = _mm512_sub_pd(y, _mm512_mul_pd(u0, b[0]));
    x = _mm512_sub_pd(x, _mm512_mul_pd(u1, a[1]));
    y = _mm512_sub_pd(y, _mm512_mul_pd(u1, b[1]));
    x = _mm512_sub_pd(x, _mm512_mul_pd(u2, a[2]));
    y = _mm512_sub_pd(y, _mm512_mul_pd(u2, b[2]));
    x = _mm512_sub_pd(x, _mm512_mul_pd(u3, a[3]));
    y = _mm512_sub_pd(y, _mm512_mul_pd(u3, b[3]));
}

// The block's row form past its heads, where runs reach far (rows that fill out): two rows,
// sixteen columns at a time, so that four sums are in flight; the pivot vectors are loaded once
// for both rows, and only the runs' last columns are masked.
void SubtractScaledPairRuns(double* w0, double* w1, const double* const* p, const double* f0,
                            const double* f1, std::size_t length, std::size_t /*room0*/,
                            std::size_t /*room1*/) {
    const __m512d a[4] = {_mm512_set1_pd(f0[0]), _mm512_set1_pd(f0[1]), _mm512_set1_pd(f0[2]),
                          _mm512_set1_pd(f0[3])};
    const __m512d b[4] = {_mm512_set1_pd(f1[0]), _mm512_set1_pd(f1[1]), _mm512_set1_pd(f1[2]),
                          _mm512_set1_pd(f1[3])};
    const double* p0 = p[0];
    const double* p1 = p[1];
    const double* p2 = p[2];
    const double* p3 = p[3];
    std::size_t k = 0;
    for (; k + 16 <= length; k += 16) {
        __m512d x0 = _mm512_loadu_pd(w0 + k);
        __m512d x1 = _mm512_loadu_pd(w0 + k + 8);
        __m512d y0 = _mm512_loadu_pd(w1 + k);
        __m512d y1 = _mm512_loadu_pd(w1 + k + 8);
        PairStep(x0, y0, _mm512_loadu_pd(p0 + k), _mm512_loadu_pd(p1 + k), _mm512_loadu_pd(p2 + k),
                 _mm512_loadu_pd(p3 + k), a, b);
        PairStep(x1, y1, _mm512_loadu_pd(p0 + k + 8), _mm512_loadu_pd(p1 + k + 8),
                 _mm512_loadu_pd(p2 + k + 8), _mm512_loadu_pd(p3 + k + 8), a, b);
        _mm512_storeu_pd(w0 + k, x0);
        _mm512_storeu_pd(w0 + k + 8, x1);
        _mm512_storeu_pd(w1 + k, y0);
        _mm512_storeu_pd(w1 + k + 8, y1);
    }
    for (; k < length; k += 8) {
        // Mask registers: the lanes beyond the run are neither read nor written.
        const __mmask8 mask = TailMask8(length - k < 8 ? length - k : 8);
        __m512d x = _mm512_maskz_loadu_pd(mask, w0 + k);
        __m512d y = _mm512_maskz_loadu_pd(mask, w1 + k);
        PairStep(x, y, _mm512_maskz_loadu_pd(mask, p0 + k), _mm512_maskz_loadu_pd(mask, p1 + k),
                 _mm512_maskz_loadu_pd(mask, p2 + k), _mm512_maskz_loadu_pd(mask, p3 + k), a, b);
        _mm512_mask_storeu_pd(w0 + k, mask, x);
        _mm512_mask_storeu_pd(w1 + k, mask, y);
    }
}

// Four rows under the same pivots, each with its own factors, columns [from, length): 32 columns of
// every row held in sixteen registers while every pivot is applied in order, each pivot's four
// vectors loaded once for the four rows.
void SubtractScaledWideTileFour(double* const* w, const double* const* p, const double* f,
                                unsigned count, std::size_t from, std::size_t length) {
    constexpr unsigned kRows = kSparseTileRows;
    constexpr unsigned kStride = kSparseWindowPivots;
    std::size_t k = from;
    for (; k + 32 <= length; k += 32) {
        __m512d x[kRows][4];
        for (unsigned r = 0; r < kRows; ++r) {
            for (unsigned v = 0; v < 4; ++v) {
                x[r][v] = _mm512_loadu_pd(w[r] + k + 8 * v);
            }
        }
        for (unsigned q = 0; q < count; ++q) {
            const double* row = p[q] + k;
            const __m512d u[4] = {_mm512_loadu_pd(row), _mm512_loadu_pd(row + 8),
                                  _mm512_loadu_pd(row + 16), _mm512_loadu_pd(row + 24)};
            for (unsigned r = 0; r < kRows; ++r) {
                const __m512d factor = _mm512_set1_pd(f[r * kStride + q]);
                for (unsigned v = 0; v < 4; ++v) {
                    x[r][v] = _mm512_sub_pd(x[r][v], _mm512_mul_pd(u[v], factor));
                }
            }
        }
        for (unsigned r = 0; r < kRows; ++r) {
            for (unsigned v = 0; v < 4; ++v) {
                _mm512_storeu_pd(w[r] + k + 8 * v, x[r][v]);
            }
        }
    }
    for (; k < length; k += 8) {
        // Mask registers at the runs' last columns: the lanes beyond them are neither read nor
        // written.
        const __mmask8 mask = TailMask8(length - k < 8 ? length - k : 8);
        __m512d x[kRows];
        for (unsigned r = 0; r < kRows; ++r) {
            x[r] = _mm512_maskz_loadu_pd(mask, w[r] + k);
        }
        for (unsigned q = 0; q < count; ++q) {
            const __m512d u = _mm512_maskz_loadu_pd(mask, p[q] + k);
            for (unsigned r = 0; r < kRows; ++r) {
                x[r] = _mm512_sub_pd(x[r], _mm512_mul_pd(u, _mm512_set1_pd(f[r * kStride + q])));
            }
        }
        for (unsigned r = 0; r < kRows; ++r) {
            _mm512_mask_storeu_pd(w[r] + k, mask, x[r]);
        }
    }
}

// Eight rows under the same pivots: 16 columns of every row in sixteen registers, each pivot's two
// vectors loaded once for the eight rows, so that the pivot rows are read half as often as by four.
void SubtractScaledWideTileEight(double* const* w, const double* const* p, const double* f,
                                 unsigned count, std::size_t length) {
    constexpr unsigned kRows = kSparseBlockRows;
    constexpr unsigned kStride = kSparseWindowPivots;
    std::size_t k = 0;
    for (; k + 16 <= length; k += 16) {
        __m512d x[kRows][2];
        for (unsigned r = 0; r < kRows; ++r) {
            x[r][0] = _mm512_loadu_pd(w[r] + k);
            x[r][1] = _mm512_loadu_pd(w[r] + k + 8);
        }
        for (unsigned q = 0; q < count; ++q) {
            const double* row = p[q] + k;
            const __m512d u0 = _mm512_loadu_pd(row);
            const __m512d u1 = _mm512_loadu_pd(row + 8);
            for (unsigned r = 0; r < kRows; ++r) {
                const __m512d factor = _mm512_set1_pd(f[r * kStride + q]);
                x[r][0] = _mm512_sub_pd(x[r][0], _mm512_mul_pd(u0, factor));
                x[r][1] = _mm512_sub_pd(x[r][1], _mm512_mul_pd(u1, factor));
            }
        }
        for (unsigned r = 0; r < kRows; ++r) {
            _mm512_storeu_pd(w[r] + k, x[r][0]);
            _mm512_storeu_pd(w[r] + k + 8, x[r][1]);
        }
    }
    if (k < length) {
        // The last columns four rows at a time, as SubtractScaledWideTileFour() takes them.
        SubtractScaledWideTileFour(w, p, f, count, k, length);
        SubtractScaledWideTileFour(w + kSparseTileRows, p, f + kSparseTileRows * kStride, count, k,
                                   length);
    }
}

void SubtractScaledWideTileAvx512(double* const* w, std::size_t rows, const double* const* p,
                                  const double* f, unsigned count, std::size_t length) {
    if (rows == kSparseBlockRows) {
        SubtractScaledWideTileEight(w, p, f, count, length);
        return;
    }
    SubtractScaledWideTileFour(w, p, f, count, 0, length);
}

// Eight rows or more that share their runs take the column form in 512-bit lanes, four the AVX2
// one; the
// row form is the AVX2 kernel's, its runs' rests two rows at a time in 512-bit vectors.
std::size_t SubtractScaledBlockAvx512(const SparseBlockTask& task) {
    if (task.groups > 0 && SparseRowsShareRuns(task)) {
        return task.rows >= kSparseBlockRows ? SubtractScaledColumnsAvx512(task)
                                             : SubtractScaledColumnsAvx2(task);
    }
    return SubtractScaledBlockRowsAvx2(task, &SubtractScaledPairRuns);
}

void SubtractScaledTileAvx512(double* const* w, const double* const* p, const double* f,
                              std::size_t length) {
    static_assert(kSparseKernelPivots == 4 && kSparseTileRows == 4, "two pairs of rows");
    SubtractScaledPair(w[0], w[1], p, f, f + 4, length);
    SubtractScaledPair(w[2], w[3], p, f + 8, f + 12, length);
}

} // namespace

const SparseKernels* SparseAvx512Kernels() {
    static constexpr SparseKernels kKernels = {
        &SubtractScaledAvx512, &HeadFactorsAvx2, &SubtractScaledTileAvx512,
        &SubtractScaledBlockAvx512, &SubtractScaledWideTileAvx512};
    return &kKernels;
}

} // namespace quenmar::equation_group

#else

namespace quenmar::equation_group {

const SparseKernels* SparseAvx512Kernels() {
    return nullptr;
}

} // namespace quenmar::equation_group

#endif
