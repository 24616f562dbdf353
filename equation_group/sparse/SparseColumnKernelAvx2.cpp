// The block kernel's column form with 256-bit AVX2 vectors, for rows that share their runs (the
// rows above a band's pivots, which take most of a band's work). Four columns of all the rows are
// loaded once, a row to a lane, take every pivot that reaches them, one after the other, then their
// own group's chain of divisions, and are stored once: the rows' elements stay in registers across
// a group's pivots and all the groups before, where the row form loads and stores them once a
// group. Each element receives the same products and differences in the same order as in the row
// form. This unit alone is compiled for AVX2 and entered only where the processor has it.
#include "equation_group/sparse/SparseKernels.h"

#if defined(__AVX2__)

#include "support/Avx2Vectors.h"

#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace quenmar::equation_group {

namespace {

using platform::TailMask;
using platform::Transpose;

// Four columns of Quads * 4 rows, a row to a lane: col[h][c] holds column c of rows 4h..4h+3.
template <unsigned Quads> struct ColumnTile { __m256d col[Quads][4]; };

// Pivot q's step on the tile's first `width` columns: x - p[k] * f, with f the rows' factors.
template <unsigned Quads>
void TileStep(ColumnTile<Quads>& tile, const double* p, const double (*f)[4], unsigned width) {
    for (unsigned c = 0; c < width; ++c) {
        const __m256d pivot = _mm256_set1_pd(p[c]);
        for (unsigned h = 0; h < Quads; ++h) {
            tile.col[h][c] =
                _mm256_sub_pd(tile.col[h][c], _mm256_mul_pd(pivot, _mm256_load_pd(f[h])));
        }
    }
}

// Pivots first..last - 1 on all four columns, written out so that the sums stay in registers.
template <unsigned Quads> struct WholeSteps;

template <> struct WholeSteps<1> {
    static void Run(ColumnTile<1>& tile, const double* const* p, const double (*f)[1][4],
                    std::size_t from, std::size_t first, std::size_t last) {
        __m256d a0 = tile.col[0][0], a1 = tile.col[0][1], a2 = tile.col[0][2], a3 = tile.col[0][3];
        for (std::size_t q = first; q < last; ++q) {
            const double* row = p[q] + from;
            const __m256d x = _mm256_load_pd(f[q][0]);
            a0 = _mm256_sub_pd(a0, _mm256_mul_pd(_mm256_set1_pd(row[0]), x));
            a1 = _mm256_sub_pd(a1, _mm256_mul_pd(_mm256_set1_pd(row[1]), x));
            a2 = _mm256_sub_pd(a2, _mm256_mul_pd(_mm256_set1_pd(row[2]), x));
            a3 = _mm256_sub_pd(a3, _mm256_mul_pd(_mm256_set1_pd(row[3]), x));
        }
        tile.col[0][0] = a0, tile.col[0][1] = a1, tile.col[0][2] = a2, tile.col[0][3] = a3;
    }
};

// Two sets of four rows: col[0] and col[1], their factors for pivot q at f + q * stride and four
// doubles further on.
inline void TwoQuadSteps(__m256d (*col)[4], const double* const* p, const double* f,
                         std::size_t stride, std::size_t from, std::size_t first,
                         std::size_t last) {
    __m256d a0 = col[0][0], a1 = col[0][1], a2 = col[0][2], a3 = col[0][3];
    __m256d b0 = col[1][0], b1 = col[1][1], b2 = col[1][2], b3 = col[1][3];
    for (std::size_t q = first; q < last; ++q) {
        const double* row = p[q] + from;
        const __m256d x = _mm256_load_pd(f + q * stride);
        const __m256d y = _mm256_load_pd(f + q * stride + 4);
        __m256d v = _mm256_set1_pd(row[0]);
        a0 = _mm256_sub_pd(a0, _mm256_mul_pd(v, x));
        b0 = _mm256_sub_pd(b0, _mm256_mul_pd(v, y));
        v = _mm256_set1_pd(row[1]);
        a1 = _mm256_sub_pd(a1, _mm256_mul_pd(v, x));
        b1 = _mm256_sub_pd(b1, _mm256_mul_pd(v, y));
        v = _mm256_set1_pd(row[2]);
        a2 = _mm256_sub_pd(a2, _mm256_mul_pd(v, x));
        b2 = _mm256_sub_pd(b2, _mm256_mul_pd(v, y));
        v = _mm256_set1_pd(row[3]);
        a3 = _mm256_sub_pd(a3, _mm256_mul_pd(v, x));
        b3 = _mm256_sub_pd(b3, _mm256_mul_pd(v, y));
    }
    col[0][0] = a0, col[0][1] = a1, col[0][2] = a2, col[0][3] = a3;
    col[1][0] = b0, col[1][1] = b1, col[1][2] = b2, col[1][3] = b3;
}

template <> struct WholeSteps<2> {
    static void Run(ColumnTile<2>& tile, const double* const* p, const double (*f)[2][4],
                    std::size_t from, std::size_t first, std::size_t last) {
        TwoQuadSteps(tile.col, p, f[0][0], 8, from, first, last);
    }
};

// Sixteen or 32 rows as sets of eight, one after the other: the sums of eight rows fill the
// registers already.
template <unsigned Quads> struct WholeSteps {
    static_assert(Quads % 2 == 0, "sets of eight rows");
    static void Run(ColumnTile<Quads>& tile, const double* const* p, const double (*f)[Quads][4],
                    std::size_t from, std::size_t first, std::size_t last) {
        for (unsigned h = 0; h < Quads; h += 2) {
            TwoQuadSteps(tile.col + h, p, f[0][h], 4 * Quads, from, first, last);
        }
    }
};

// Pivot q's head step on one set of four rows, in place; good keeps the lanes whose entry was
// live and factor finite.
template <unsigned Q>
inline void HeadStepInPlace(__m256d& c0, __m256d& c1, __m256d& c2, __m256d& c3, __m256d& constant,
                            __m256d& good, const double* pivot, __m256d d, __m256d pc,
                            double* factor) {
    const __m256d zero = _mm256_setzero_pd();
    const __m256d magnitude = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7fffffffffffffffLL));
    const __m256d infinity = _mm256_set1_pd(HUGE_VAL);
    const __m256d entry = Q == 0 ? c0 : Q == 1 ? c1 : Q == 2 ? c2 : c3;
    const __m256d live = _mm256_cmp_pd(entry, zero, _CMP_NEQ_UQ);
    const __m256d fq = _mm256_div_pd(entry, d);
    const __m256d finite = _mm256_cmp_pd(_mm256_and_pd(fq, magnitude), infinity, _CMP_LT_OQ);
    good = _mm256_and_pd(good, _mm256_and_pd(live, finite));
    _mm256_store_pd(factor, fq);
    if (Q <= 0) {
        c0 = _mm256_sub_pd(c0, _mm256_mul_pd(_mm256_set1_pd(pivot[0]), fq));
    }
    if (Q <= 1) {
        c1 = _mm256_sub_pd(c1, _mm256_mul_pd(_mm256_set1_pd(pivot[1]), fq));
    }
    if (Q <= 2) {
        c2 = _mm256_sub_pd(c2, _mm256_mul_pd(_mm256_set1_pd(pivot[2]), fq));
    }
    c3 = _mm256_sub_pd(c3, _mm256_mul_pd(_mm256_set1_pd(pivot[3]), fq));
    constant = _mm256_sub_pd(constant, _mm256_mul_pd(pc, fq));
}

// The tile's own group: the chain of divisions, a row to a lane, in place. Where an entry is 0.0
// or a factor not finite, the constants are put back and the tile is left changed, to be made
// again from the rows without its head, rather than keep a copy of every tile.
template <unsigned Quads>
bool TileHead(ColumnTile<Quads>& tile, const SparseBlockTask& task, std::size_t g,
              __m256d* constant, double (*factors)[Quads][4]) {
    const std::size_t head = 4 * g;
    __m256d kept_constant[Quads];
    for (unsigned h = 0; h < Quads; ++h) {
        kept_constant[h] = constant[h];
    }
    __m256d good = _mm256_castsi256_pd(_mm256_set1_epi64x(-1));
    const auto step = [&](auto q) {
        constexpr unsigned Q = decltype(q)::value;
        const __m256d d = _mm256_set1_pd(task.d[head + Q]);
        const __m256d pc = _mm256_set1_pd(task.pc[head + Q]);
        const double* pivot = task.p[head + Q] + head;
        for (unsigned h = 0; h < Quads; ++h) {
            HeadStepInPlace<Q>(tile.col[h][0], tile.col[h][1], tile.col[h][2], tile.col[h][3],
                               constant[h], good, pivot, d, pc, factors[head + Q][h]);
        }
    };
    step(std::integral_constant<unsigned, 0>());
    step(std::integral_constant<unsigned, 1>());
    step(std::integral_constant<unsigned, 2>());
    step(std::integral_constant<unsigned, 3>());
    if (_mm256_movemask_pd(good) == 0xF) {
        return true;
    }
    for (unsigned h = 0; h < Quads; ++h) {
        constant[h] = kept_constant[h];
    }
    return false;
}

// The column form on Quads sets of four rows.
template <unsigned Quads> std::size_t BlockColumnsAvx2(const SparseBlockTask& task) {
    const std::size_t rows = task.rows;
    std::size_t room = 0;
    for (std::size_t g = 0; g < task.groups; ++g) {
        room = std::max<std::size_t>(room, task.end[g * rows]);
    }
    alignas(32) double factors[4 * kSparseColumnGroups][Quads][4];
    __m256d constant[Quads];
    for (unsigned h = 0; h < Quads; ++h) {
        constant[h] = _mm256_loadu_pd(task.c + 4 * h);
    }
    std::size_t done = task.groups;
    std::size_t first_group = 0;
    for (std::size_t t = 0; 4 * t < room; ++t) {
        const std::size_t from = 4 * t;
        while (first_group < done && task.end[first_group * rows] <= from) {
            ++first_group;
        }
        const std::size_t last_group = std::min(t, done);
        const bool head = t < done;
        if (first_group >= last_group && !head) {
            continue;
        }
        const unsigned width = static_cast<unsigned>(std::min<std::size_t>(4, room - from));
        const __m256i mask = TailMask(width);
        ColumnTile<Quads> tile;
        for (unsigned h = 0; h < Quads; ++h) {
            for (unsigned r = 0; r < 4; ++r) {
                const double* at = task.w[4 * h + r] + from;
                tile.col[h][r] = width == 4 ? _mm256_loadu_pd(at) : _mm256_maskload_pd(at, mask);
            }
            Transpose(tile.col[h][0], tile.col[h][1], tile.col[h][2], tile.col[h][3]);
        }
        // Groups whose runs end within these columns come first, as the runs only grow.
        std::size_t g = first_group;
        for (; g < last_group && task.end[g * rows] < from + 4; ++g) {
            const unsigned reach = static_cast<unsigned>(task.end[g * rows] - from);
            for (std::size_t q = 4 * g; q < 4 * g + 4; ++q) {
                TileStep<Quads>(tile, task.p[q] + from, factors[q], reach);
            }
        }
        if (g < last_group) {
            WholeSteps<Quads>::Run(tile, task.p, factors, from, 4 * g, 4 * last_group);
        }
        if (head && !TileHead<Quads>(tile, task, t, constant, factors)) {
            done = t;
            if (t == 0) {
                return 0;
            }
            --t; // the same columns again, under the groups before the stop only
            continue;
        }
        for (unsigned h = 0; h < Quads; ++h) {
            Transpose(tile.col[h][0], tile.col[h][1], tile.col[h][2], tile.col[h][3]);
            for (unsigned r = 0; r < 4; ++r) {
                double* at = task.w[4 * h + r] + from;
                if (width == 4) {
                    _mm256_storeu_pd(at, tile.col[h][r]);
                } else {
                    _mm256_maskstore_pd(at, mask, tile.col[h][r]);
                }
            }
        }
    }
    for (unsigned h = 0; h < Quads; ++h) {
        _mm256_storeu_pd(task.c + 4 * h, constant[h]);
    }
    return done;
}

} // namespace

std::size_t SubtractScaledColumnsAvx2(const SparseBlockTask& task) {
    switch (task.rows / kSparseTileRows) {
    case 8:
        return BlockColumnsAvx2<8>(task);
    case 4:
        return BlockColumnsAvx2<4>(task);
    case 2:
        return BlockColumnsAvx2<2>(task);
    default:
        return BlockColumnsAvx2<1>(task);
    }
}

} // namespace quenmar::equation_group

#else

namespace quenmar::equation_group {

std::size_t SubtractScaledColumnsAvx2(const SparseBlockTask& task) {
    return SparsePortableKernels().block(task);
}

} // namespace quenmar::equation_group

#endif
