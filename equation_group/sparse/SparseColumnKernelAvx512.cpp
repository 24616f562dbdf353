// The block kernel's column form with 512-bit vectors: the AVX2 column form
// (SparseColumnKernelAvx2.cpp) with each eight rows in the lanes of one vector instead of two, so
// that each pivot's products and differences on four columns take four instructions instead of
// eight; with sixteen or 32 rows, two or four such vectors share each broadcast of a pivot's
// value, and their chains of divisions overlap. Each element receives the same products and
// differences in the same order. This unit alone is compiled for AVX-512 and entered only where the
// processor has it.
#include "equation_group/sparse/SparseKernels.h"

#if defined(__AVX512F__)

#include "support/Avx2Vectors.h"
#include "support/Avx512Vectors.h"

#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace quenmar::equation_group {

namespace {

using platform::Join;
using platform::Split;
using platform::TailMask;
using platform::Transpose;

constexpr unsigned kLanes = 8;
static_assert(kSparseBlockRows == kLanes && kSparseWideRows == 4 * kLanes &&
                  kSparseKernelPivots == 4,
              "a row to a lane, one, two or four vectors of rows");

// Four columns of Sets * 8 rows: col[s][c] holds column c, row 8s + r in lane r.
template <unsigned Sets> struct ColumnTile { __m512d col[Sets][4]; };

// Each pivot's factors: f[q][s] holds rows 8s..8s + 7.
template <unsigned Sets> using Factors = double (*)[Sets][kLanes];

// Columns [from, from + width) of the task's rows into the tile: two 4 x 4 transposes a set,
// joined.
template <unsigned Sets>
void LoadTile(ColumnTile<Sets>& tile, const SparseBlockTask& task, std::size_t from,
              unsigned width) {
    const __m256i mask = TailMask(width);
    for (unsigned s = 0; s < Sets; ++s) {
        __m256d quad[2][4];
        for (unsigned h = 0; h < 2; ++h) {
            for (unsigned r = 0; r < 4; ++r) {
                const double* at = task.w[8 * s + 4 * h + r] + from;
                quad[h][r] = width == 4 ? _mm256_loadu_pd(at) : _mm256_maskload_pd(at, mask);
            }
            Transpose(quad[h][0], quad[h][1], quad[h][2], quad[h][3]);
        }
        for (unsigned c = 0; c < 4; ++c) {
            tile.col[s][c] = Join(quad[0][c], quad[1][c]);
        }
    }
}

template <unsigned Sets>
void StoreTile(const ColumnTile<Sets>& tile, const SparseBlockTask& task, std::size_t from,
               unsigned width) {
    const __m256i mask = TailMask(width);
    for (unsigned s = 0; s < Sets; ++s) {
        __m256d quad[2][4];
        for (unsigned c = 0; c < 4; ++c) {
            Split(tile.col[s][c], quad[0][c], quad[1][c]);
        }
        for (unsigned h = 0; h < 2; ++h) {
            Transpose(quad[h][0], quad[h][1], quad[h][2], quad[h][3]);
            for (unsigned r = 0; r < 4; ++r) {
                double* at = task.w[8 * s + 4 * h + r] + from;
                if (width == 4) {
                    _mm256_storeu_pd(at, quad[h][r]);
                } else {
                    _mm256_maskstore_pd(at, mask, quad[h][r]);
                }
            }
        }
    }
}

// Pivot q's step on the tile's first `width` columns: x - p[k] * f, with f the rows' factors.
template <unsigned Sets>
void TileStep(ColumnTile<Sets>& tile, const double* p, const double (*f)[kLanes], unsigned width) {
    for (unsigned c = 0; c < width; ++c) {
        const __m512d pivot = _mm512_set1_pd(p[c]);
        for (unsigned s = 0; s < Sets; ++s) {
            tile.col[s][c] =
                _mm512_sub_pd(tile.col[s][c], _mm512_mul_pd(pivot, _mm512_load_pd(f[s])));
        }
    }
}

// Pivots first..last - 1 on all four columns, written out so that the sums stay in registers.
void WholeSteps(ColumnTile<1>& tile, const double* const* p, Factors<1> f, std::size_t from,
                std::size_t first, std::size_t last) {
    __m512d a0 = tile.col[0][0], a1 = tile.col[0][1], a2 = tile.col[0][2], a3 = tile.col[0][3];
    for (std::size_t q = first; q < last; ++q) {
        const double* row = p[q] + from;
        const __m512d x = _mm512_load_pd(f[q][0]);
        a0 = _mm512_sub_pd(a0, _mm512_mul_pd(_mm512_set1_pd(row[0]), x));
        a1 = _mm512_sub_pd(a1, _mm512_mul_pd(_mm512_set1_pd(row[1]), x));
        a2 = _mm512_sub_pd(a2, _mm512_mul_pd(_mm512_set1_pd(row[2]), x));
        a3 = _mm512_sub_pd(a3, _mm512_mul_pd(_mm512_set1_pd(row[3]), x));
    }
    tile.col[0][0] = a0, tile.col[0][1] = a1, tile.col[0][2] = a2, tile.col[0][3] = a3;
}

// The same for sixteen rows: each broadcast of a pivot value serves both vectors of rows.
void WholeSteps(ColumnTile<2>& tile, const double* const* p, Factors<2> f, std::size_t from,
                std::size_t first, std::size_t last) {
    __m512d a0 = tile.col[0][0], a1 = tile.col[0][1], a2 = tile.col[0][2], a3 = tile.col[0][3];
    __m512d b0 = tile.col[1][0], b1 = tile.col[1][1], b2 = tile.col[1][2], b3 = tile.col[1][3];
    for (std::size_t q = first; q < last; ++q) {
        const double* row = p[q] + from;
        const __m512d x = _mm512_load_pd(f[q][0]);
        const __m512d y = _mm512_load_pd(f[q][1]);
        __m512d v = _mm512_set1_pd(row[0]);
        a0 = _mm512_sub_pd(a0, _mm512_mul_pd(v, x));
        b0 = _mm512_sub_pd(b0, _mm512_mul_pd(v, y));
        v = _mm512_set1_pd(row[1]);
        a1 = _mm512_sub_pd(a1, _mm512_mul_pd(v, x));
        b1 = _mm512_sub_pd(b1, _mm512_mul_pd(v, y));
        v = _mm512_set1_pd(row[2]);
        a2 = _mm512_sub_pd(a2, _mm512_mul_pd(v, x));
        b2 = _mm512_sub_pd(b2, _mm512_mul_pd(v, y));
        v = _mm512_set1_pd(row[3]);
        a3 = _mm512_sub_pd(a3, _mm512_mul_pd(v, x));
        b3 = _mm512_sub_pd(b3, _mm512_mul_pd(v, y));
    }
    tile.col[0][0] = a0, tile.col[0][1] = a1, tile.col[0][2] = a2, tile.col[0][3] = a3;
    tile.col[1][0] = b0, tile.col[1][1] = b1, tile.col[1][2] = b2, tile.col[1][3] = b3;
}

// The same for 32 rows: four vectors of rows share each broadcast.
void WholeSteps(ColumnTile<4>& tile, const double* const* p, Factors<4> f, std::size_t from,
                std::size_t first, std::size_t last) {
    __m512d a00 = tile.col[0][0], a01 = tile.col[0][1], a02 = tile.col[0][2], a03 = tile.col[0][3];
    __m512d a10 = tile.col[1][0], a11 = tile.col[1][1], a12 = tile.col[1][2], a13 = tile.col[1][3];
    __m512d a20 = tile.col[2][0], a21 = tile.col[2][1], a22 = tile.col[2][2], a23 = tile.col[2][3];
    __m512d a30 = tile.col[3][0], a31 = tile.col[3][1], a32 = tile.col[3][2], a33 = tile.col[3][3];
    for (std::size_t q = first; q < last; ++q) {
        const double* row = p[q] + from;
        const __m512d x0 = _mm512_load_pd(f[q][0]);
        const __m512d x1 = _mm512_load_pd(f[q][1]);
        const __m512d x2 = _mm512_load_pd(f[q][2]);
        const __m512d x3 = _mm512_load_pd(f[q][3]);
        __m512d v;
        v = _mm512_set1_pd(row[0]);
        a00 = _mm512_sub_pd(a00, _mm512_mul_pd(v, x0));
        a10 = _mm512_sub_pd(a10, _mm512_mul_pd(v, x1));
        a20 = _mm512_sub_pd(a20, _mm512_mul_pd(v, x2));
        a30 = _mm512_sub_pd(a30, _mm512_mul_pd(v, x3));
        v = _mm512_set1_pd(row[1]);
        a01 = _mm512_sub_pd(a01, _mm512_mul_pd(v, x0));
        a11 = _mm512_sub_pd(a11, _mm512_mul_pd(v, x1));
        a21 = _mm512_sub_pd(a21, _mm512_mul_pd(v, x2));
        a31 = _mm512_sub_pd(a31, _mm512_mul_pd(v, x3));
        v = _mm512_set1_pd(row[2]);
        a02 = _mm512_sub_pd(a02, _mm512_mul_pd(v, x0));
        a12 = _mm512_sub_pd(a12, _mm512_mul_pd(v, x1));
        a22 = _mm512_sub_pd(a22, _mm512_mul_pd(v, x2));
        a32 = _mm512_sub_pd(a32, _mm512_mul_pd(v, x3));
        v = _mm512_set1_pd(row[3]);
        a03 = _mm512_sub_pd(a03, _mm512_mul_pd(v, x0));
        a13 = _mm512_sub_pd(a13, _mm512_mul_pd(v, x1));
        a23 = _mm512_sub_pd(a23, _mm512_mul_pd(v, x2));
        a33 = _mm512_sub_pd(a33, _mm512_mul_pd(v, x3));
    }
    tile.col[0][0] = a00, tile.col[0][1] = a01, tile.col[0][2] = a02, tile.col[0][3] = a03;
    tile.col[1][0] = a10, tile.col[1][1] = a11, tile.col[1][2] = a12, tile.col[1][3] = a13;
    tile.col[2][0] = a20, tile.col[2][1] = a21, tile.col[2][2] = a22, tile.col[2][3] = a23;
    tile.col[3][0] = a30, tile.col[3][1] = a31, tile.col[3][2] = a32, tile.col[3][3] = a33;
}

// Tiles side by side past the heads, where every factor is known: sixteen independent sums keep
// both multipliers and both adders busy (sixteen columns of eight rows, eight of sixteen, or four
// of 32).
template <unsigned Sets> constexpr std::size_t kWideTiles = Sets == 1 ? 4 : Sets == 2 ? 2 : 1;

// Pivots first..last - 1 on the sixteen columns of four tiles of eight rows side by side.
void WideSteps(ColumnTile<1>* tiles, const double* const* p, Factors<1> f, std::size_t from,
               std::size_t first, std::size_t last) {
    __m512d a0 = tiles[0].col[0][0], a1 = tiles[0].col[0][1], a2 = tiles[0].col[0][2];
    __m512d a3 = tiles[0].col[0][3], b0 = tiles[1].col[0][0], b1 = tiles[1].col[0][1];
    __m512d b2 = tiles[1].col[0][2], b3 = tiles[1].col[0][3], c0 = tiles[2].col[0][0];
    __m512d c1 = tiles[2].col[0][1], c2 = tiles[2].col[0][2], c3 = tiles[2].col[0][3];
    __m512d d0 = tiles[3].col[0][0], d1 = tiles[3].col[0][1], d2 = tiles[3].col[0][2];
    __m512d d3 = tiles[3].col[0][3];
    for (std::size_t q = first; q < last; ++q) {
        const double* row = p[q] + from;
        const __m512d x = _mm512_load_pd(f[q][0]);
        a0 = _mm512_sub_pd(a0, _mm512_mul_pd(_mm512_set1_pd(row[0]), x));
        a1 = _mm512_sub_pd(a1, _mm512_mul_pd(_mm512_set1_pd(row[1]), x));
        a2 = _mm512_sub_pd(a2, _mm512_mul_pd(_mm512_set1_pd(row[2]), x));
        a3 = _mm512_sub_pd(a3, _mm512_mul_pd(_mm512_set1_pd(row[3]), x));
        b0 = _mm512_sub_pd(b0, _mm512_mul_pd(_mm512_set1_pd(row[4]), x));
        b1 = _mm512_sub_pd(b1, _mm512_mul_pd(_mm512_set1_pd(row[5]), x));
        b2 = _mm512_sub_pd(b2, _mm512_mul_pd(_mm512_set1_pd(row[6]), x));
        b3 = _mm512_sub_pd(b3, _mm512_mul_pd(_mm512_set1_pd(row[7]), x));
        c0 = _mm512_sub_pd(c0, _mm512_mul_pd(_mm512_set1_pd(row[8]), x));
        c1 = _mm512_sub_pd(c1, _mm512_mul_pd(_mm512_set1_pd(row[9]), x));
        c2 = _mm512_sub_pd(c2, _mm512_mul_pd(_mm512_set1_pd(row[10]), x));
        c3 = _mm512_sub_pd(c3, _mm512_mul_pd(_mm512_set1_pd(row[11]), x));
        d0 = _mm512_sub_pd(d0, _mm512_mul_pd(_mm512_set1_pd(row[12]), x));
        d1 = _mm512_sub_pd(d1, _mm512_mul_pd(_mm512_set1_pd(row[13]), x));
        d2 = _mm512_sub_pd(d2, _mm512_mul_pd(_mm512_set1_pd(row[14]), x));
        d3 = _mm512_sub_pd(d3, _mm512_mul_pd(_mm512_set1_pd(row[15]), x));
    }
    tiles[0].col[0][0] = a0, tiles[0].col[0][1] = a1, tiles[0].col[0][2] = a2;
    tiles[0].col[0][3] = a3, tiles[1].col[0][0] = b0, tiles[1].col[0][1] = b1;
    tiles[1].col[0][2] = b2, tiles[1].col[0][3] = b3, tiles[2].col[0][0] = c0;
    tiles[2].col[0][1] = c1, tiles[2].col[0][2] = c2, tiles[2].col[0][3] = c3;
    tiles[3].col[0][0] = d0, tiles[3].col[0][1] = d1, tiles[3].col[0][2] = d2;
    tiles[3].col[0][3] = d3;
}

// Pivots first..last - 1 on the eight columns of two tiles of sixteen rows side by side: per
// pivot two loads of factors and eight broadcasts against sixteen products and sixteen
// differences.
void WideSteps(ColumnTile<2>* tiles, const double* const* p, Factors<2> f, std::size_t from,
               std::size_t first, std::size_t last) {
    __m512d a0 = tiles[0].col[0][0], a1 = tiles[0].col[0][1], a2 = tiles[0].col[0][2];
    __m512d a3 = tiles[0].col[0][3], a4 = tiles[1].col[0][0], a5 = tiles[1].col[0][1];
    __m512d a6 = tiles[1].col[0][2], a7 = tiles[1].col[0][3];
    __m512d b0 = tiles[0].col[1][0], b1 = tiles[0].col[1][1], b2 = tiles[0].col[1][2];
    __m512d b3 = tiles[0].col[1][3], b4 = tiles[1].col[1][0], b5 = tiles[1].col[1][1];
    __m512d b6 = tiles[1].col[1][2], b7 = tiles[1].col[1][3];
    for (std::size_t q = first; q < last; ++q) {
        const double* row = p[q] + from;
        const __m512d x = _mm512_load_pd(f[q][0]);
        const __m512d y = _mm512_load_pd(f[q][1]);
        __m512d v = _mm512_set1_pd(row[0]);
        a0 = _mm512_sub_pd(a0, _mm512_mul_pd(v, x));
        b0 = _mm512_sub_pd(b0, _mm512_mul_pd(v, y));
        v = _mm512_set1_pd(row[1]);
        a1 = _mm512_sub_pd(a1, _mm512_mul_pd(v, x));
        b1 = _mm512_sub_pd(b1, _mm512_mul_pd(v, y));
        v = _mm512_set1_pd(row[2]);
        a2 = _mm512_sub_pd(a2, _mm512_mul_pd(v, x));
        b2 = _mm512_sub_pd(b2, _mm512_mul_pd(v, y));
        v = _mm512_set1_pd(row[3]);
        a3 = _mm512_sub_pd(a3, _mm512_mul_pd(v, x));
        b3 = _mm512_sub_pd(b3, _mm512_mul_pd(v, y));
        v = _mm512_set1_pd(row[4]);
        a4 = _mm512_sub_pd(a4, _mm512_mul_pd(v, x));
        b4 = _mm512_sub_pd(b4, _mm512_mul_pd(v, y));
        v = _mm512_set1_pd(row[5]);
        a5 = _mm512_sub_pd(a5, _mm512_mul_pd(v, x));
        b5 = _mm512_sub_pd(b5, _mm512_mul_pd(v, y));
        v = _mm512_set1_pd(row[6]);
        a6 = _mm512_sub_pd(a6, _mm512_mul_pd(v, x));
        b6 = _mm512_sub_pd(b6, _mm512_mul_pd(v, y));
        v = _mm512_set1_pd(row[7]);
        a7 = _mm512_sub_pd(a7, _mm512_mul_pd(v, x));
        b7 = _mm512_sub_pd(b7, _mm512_mul_pd(v, y));
    }
    tiles[0].col[0][0] = a0, tiles[0].col[0][1] = a1, tiles[0].col[0][2] = a2;
    tiles[0].col[0][3] = a3, tiles[1].col[0][0] = a4, tiles[1].col[0][1] = a5;
    tiles[1].col[0][2] = a6, tiles[1].col[0][3] = a7;
    tiles[0].col[1][0] = b0, tiles[0].col[1][1] = b1, tiles[0].col[1][2] = b2;
    tiles[0].col[1][3] = b3, tiles[1].col[1][0] = b4, tiles[1].col[1][1] = b5;
    tiles[1].col[1][2] = b6, tiles[1].col[1][3] = b7;
}

// With 32 rows one tile holds sixteen sums already.
void WideSteps(ColumnTile<4>* tiles, const double* const* p, Factors<4> f, std::size_t from,
               std::size_t first, std::size_t last) {
    WholeSteps(tiles[0], p, f, from, first, last);
}

// Columns [from, room) past every head, under groups [first_group, done), whose factors are all
// known: several tiles at a time, the groups whose runs end within them first, tile by tile.
template <unsigned Sets>
void RestOfRuns(const SparseBlockTask& task, Factors<Sets> factors, std::size_t from,
                std::size_t room, std::size_t first_group, std::size_t done) {
    const std::size_t rows = task.rows;
    constexpr std::size_t kTiles = kWideTiles<Sets>;
    constexpr std::size_t kWide = 4 * kTiles;
    for (; from < room; from += kWide) {
        while (first_group < done && task.end[first_group * rows] <= from) {
            ++first_group;
        }
        if (first_group >= done) {
            return;
        }
        const std::size_t width = std::min(kWide, room - from);
        const std::size_t tiles = (width + 3) / 4;
        ColumnTile<Sets> tile[kTiles];
        for (std::size_t u = 0; u < tiles; ++u) {
            LoadTile(tile[u], task, from + 4 * u,
                     static_cast<unsigned>(std::min<std::size_t>(4, width - 4 * u)));
        }
        std::size_t g = first_group;
        for (; g < done && (task.end[g * rows] < from + kWide || tiles < kTiles); ++g) {
            const std::size_t reach = task.end[g * rows] - from;
            for (std::size_t u = 0; u < tiles && 4 * u < reach; ++u) {
                const unsigned part =
                    static_cast<unsigned>(std::min<std::size_t>(4, reach - 4 * u));
                for (std::size_t q = 4 * g; q < 4 * g + 4; ++q) {
                    TileStep(tile[u], task.p[q] + from + 4 * u, factors[q], part);
                }
            }
        }
        if (g < done) {
            WideSteps(tile, task.p, factors, from, 4 * g, 4 * done);
        }
        for (std::size_t u = 0; u < tiles; ++u) {
            StoreTile(tile[u], task, from + 4 * u,
                      static_cast<unsigned>(std::min<std::size_t>(4, width - 4 * u)));
        }
    }
}

// The tile's own group: the chains of divisions, a row to a lane, in place (with two sets of rows
// the two chains overlap). Where an entry is 0.0 or a factor not finite, the constants are put
// back and the tile is left changed, to be dropped: the rest of the runs then start at its
// columns, which the rows still hold as they were, rather than keep a copy of every tile.
template <unsigned Sets>
bool TileHead(ColumnTile<Sets>& tile, const SparseBlockTask& task, std::size_t g, __m512d* constant,
              Factors<Sets> factors) {
    const std::size_t head = 4 * g;
    __m512d kept_constant[Sets];
    for (unsigned s = 0; s < Sets; ++s) {
        kept_constant[s] = constant[s];
    }
    const __m512d zero = _mm512_setzero_pd();
    const __m512d infinity = _mm512_set1_pd(HUGE_VAL);
    __mmask8 good = 0xFF;
    for (unsigned q = 0; q < 4; ++q) {
        const __m512d d = _mm512_set1_pd(task.d[head + q]);
        const __m512d pc = _mm512_set1_pd(task.pc[head + q]);
        const double* pivot = task.p[head + q] + head;
        for (unsigned s = 0; s < Sets; ++s) {
            const __m512d entry = tile.col[s][q];
            const __m512d fq = _mm512_div_pd(entry, d);
            good &= _mm512_cmp_pd_mask(entry, zero, _CMP_NEQ_UQ);
            good &= _mm512_cmp_pd_mask(_mm512_abs_pd(fq), infinity, _CMP_LT_OQ);
            _mm512_store_pd(factors[head + q][s], fq);
            for (unsigned k = q; k < 4; ++k) {
                tile.col[s][k] =
                    _mm512_sub_pd(tile.col[s][k], _mm512_mul_pd(_mm512_set1_pd(pivot[k]), fq));
            }
            constant[s] = _mm512_sub_pd(constant[s], _mm512_mul_pd(pc, fq));
        }
    }
    if (good == 0xFF) {
        return true;
    }
    for (unsigned s = 0; s < Sets; ++s) {
        constant[s] = kept_constant[s];
    }
    return false;
}

template <unsigned Sets> std::size_t BlockColumnsAvx512(const SparseBlockTask& task) {
    const std::size_t rows = task.rows;
    const auto end_of = [&](std::size_t g) { return task.end[g * rows]; };
    std::size_t room = 0;
    for (std::size_t g = 0; g < task.groups; ++g) {
        room = std::max<std::size_t>(room, end_of(g));
    }
    alignas(64) double factors[4 * kSparseColumnGroups][Sets][kLanes];
    __m512d constant[Sets];
    for (unsigned s = 0; s < Sets; ++s) {
        constant[s] = _mm512_loadu_pd(task.c + kLanes * s);
    }
    std::size_t done = task.groups;
    std::size_t first_group = 0;
    // The tiles that hold a group's own columns one at a time, each after the factors of the
    // groups before it are known: their chains of divisions set the pace.
    std::size_t t = 0;
    for (; t < done && 4 * t < room; ++t) {
        const std::size_t from = 4 * t;
        while (first_group < done && end_of(first_group) <= from) {
            ++first_group;
        }
        const std::size_t last_group = std::min(t, done);
        const unsigned width = static_cast<unsigned>(std::min<std::size_t>(4, room - from));
        ColumnTile<Sets> tile;
        LoadTile(tile, task, from, width);
        // Groups whose runs end within these columns come first, as the runs only grow.
        std::size_t g = first_group;
        for (; g < last_group && end_of(g) < from + 4; ++g) {
            const unsigned reach = static_cast<unsigned>(end_of(g) - from);
            for (std::size_t q = 4 * g; q < 4 * g + 4; ++q) {
                TileStep(tile, task.p[q] + from, factors[q], reach);
            }
        }
        if (g < last_group) {
            WholeSteps(tile, task.p, factors, from, 4 * g, 4 * last_group);
        }
        if (!TileHead(tile, task, t, constant, factors)) {
            done = t;
            if (t == 0) {
                return 0;
            }
            break;
        }
        StoreTile(tile, task, from, width);
    }
    // Past the last head every factor is known: the rest of the runs, many columns at a time.
    while (first_group < done && end_of(first_group) <= 4 * t) {
        ++first_group;
    }
    RestOfRuns(task, factors, 4 * t, room, first_group, done);
    for (unsigned s = 0; s < Sets; ++s) {
        _mm512_storeu_pd(task.c + kLanes * s, constant[s]);
    }
    return done;
}

} // namespace

std::size_t SubtractScaledColumnsAvx512(const SparseBlockTask& task) {
    switch (task.rows / kLanes) {
    case 4:
        return BlockColumnsAvx512<4>(task);
    case 2:
        return BlockColumnsAvx512<2>(task);
    default:
        return BlockColumnsAvx512<1>(task);
    }
}

} // namespace quenmar::equation_group

#else

namespace quenmar::equation_group {

std::size_t SubtractScaledColumnsAvx512(const SparseBlockTask& task) {
    return SparsePortableKernels().block(task);
}

} // namespace quenmar::equation_group

#endif
