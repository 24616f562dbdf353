// The block kernel's column form for eight rows with 512-bit vectors: the AVX2 column form
// (SparseColumnKernelAvx2.cpp) with the eight rows in the lanes of one vector instead of two, so
// that each pivot's products and differences on four columns take four instructions instead of
// eight. Each element receives the same products and differences in the same order. This unit
// alone is compiled for AVX-512 and entered only where the processor has it.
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
static_assert(kSparseBlockRows == kLanes && kSparseKernelPivots == 4, "a row to a lane");

// Four columns of the eight rows: col[c] holds column c, row r in lane r.
struct ColumnTile {
    __m512d col[4];
};

// Columns [from, from + width) of the task's rows into the tile: two 4 x 4 transposes, joined.
void LoadTile(ColumnTile& tile, const SparseBlockTask& task, std::size_t from, unsigned width) {
    const __m256i mask = TailMask(width);
    __m256d quad[2][4];
    for (unsigned h = 0; h < 2; ++h) {
        for (unsigned r = 0; r < 4; ++r) {
            const double* at = task.w[4 * h + r] + from;
            quad[h][r] = width == 4 ? _mm256_loadu_pd(at) : _mm256_maskload_pd(at, mask);
        }
        Transpose(quad[h][0], quad[h][1], quad[h][2], quad[h][3]);
    }
    for (unsigned c = 0; c < 4; ++c) {
        tile.col[c] = Join(quad[0][c], quad[1][c]);
    }
}

void StoreTile(const ColumnTile& tile, const SparseBlockTask& task, std::size_t from,
               unsigned width) {
    const __m256i mask = TailMask(width);
    __m256d quad[2][4];
    for (unsigned c = 0; c < 4; ++c) {
        Split(tile.col[c], quad[0][c], quad[1][c]);
    }
    for (unsigned h = 0; h < 2; ++h) {
        Transpose(quad[h][0], quad[h][1], quad[h][2], quad[h][3]);
        for (unsigned r = 0; r < 4; ++r) {
            double* at = task.w[4 * h + r] + from;
            if (width == 4) {
                _mm256_storeu_pd(at, quad[h][r]);
            } else {
                _mm256_maskstore_pd(at, mask, quad[h][r]);
            }
        }
    }
}

// Pivot q's step on the tile's first `width` columns: x - p[k] * f, with f the rows' factors.
void TileStep(ColumnTile& tile, const double* p, const double* f, unsigned width) {
    const __m512d factor = _mm512_load_pd(f);
    for (unsigned c = 0; c < width; ++c) {
        tile.col[c] = _mm512_sub_pd(tile.col[c], _mm512_mul_pd(_mm512_set1_pd(p[c]), factor));
    }
}

// Pivots first..last - 1 on all four columns, the sums in registers.
void WholeSteps(ColumnTile& tile, const double* const* p, const double (*f)[kLanes],
                std::size_t from, std::size_t first, std::size_t last) {
    __m512d a0 = tile.col[0], a1 = tile.col[1], a2 = tile.col[2], a3 = tile.col[3];
    for (std::size_t q = first; q < last; ++q) {
        const double* row = p[q] + from;
        const __m512d x = _mm512_load_pd(f[q]);
        a0 = _mm512_sub_pd(a0, _mm512_mul_pd(_mm512_set1_pd(row[0]), x));
        a1 = _mm512_sub_pd(a1, _mm512_mul_pd(_mm512_set1_pd(row[1]), x));
        a2 = _mm512_sub_pd(a2, _mm512_mul_pd(_mm512_set1_pd(row[2]), x));
        a3 = _mm512_sub_pd(a3, _mm512_mul_pd(_mm512_set1_pd(row[3]), x));
    }
    tile.col[0] = a0, tile.col[1] = a1, tile.col[2] = a2, tile.col[3] = a3;
}

// Pivots first..last - 1 on the sixteen columns of four tiles side by side, where every factor is
// known: sixteen independent sums keep both multipliers and both adders busy.
void WholeStepsQuad(ColumnTile* tiles, const double* const* p, const double (*f)[kLanes],
                    std::size_t from, std::size_t first, std::size_t last) {
    __m512d a0 = tiles[0].col[0], a1 = tiles[0].col[1], a2 = tiles[0].col[2];
    __m512d a3 = tiles[0].col[3], b0 = tiles[1].col[0], b1 = tiles[1].col[1];
    __m512d b2 = tiles[1].col[2], b3 = tiles[1].col[3], c0 = tiles[2].col[0];
    __m512d c1 = tiles[2].col[1], c2 = tiles[2].col[2], c3 = tiles[2].col[3];
    __m512d d0 = tiles[3].col[0], d1 = tiles[3].col[1], d2 = tiles[3].col[2];
    __m512d d3 = tiles[3].col[3];
    for (std::size_t q = first; q < last; ++q) {
        const double* row = p[q] + from;
        const __m512d x = _mm512_load_pd(f[q]);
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
    tiles[0].col[0] = a0, tiles[0].col[1] = a1, tiles[0].col[2] = a2, tiles[0].col[3] = a3;
    tiles[1].col[0] = b0, tiles[1].col[1] = b1, tiles[1].col[2] = b2, tiles[1].col[3] = b3;
    tiles[2].col[0] = c0, tiles[2].col[1] = c1, tiles[2].col[2] = c2, tiles[2].col[3] = c3;
    tiles[3].col[0] = d0, tiles[3].col[1] = d1, tiles[3].col[2] = d2, tiles[3].col[3] = d3;
}

// Columns [from, room) past every head, under groups [first_group, done), whose factors are all
// known: four tiles at a time, the groups whose runs end within them first, tile by tile.
void RestOfRuns(const SparseBlockTask& task, const double (*factors)[kLanes], std::size_t from,
                std::size_t room, std::size_t first_group, std::size_t done) {
    const std::size_t rows = task.rows;
    constexpr std::size_t kWide = 16;
    for (; from < room; from += kWide) {
        while (first_group < done && task.end[first_group * rows] <= from) {
            ++first_group;
        }
        if (first_group >= done) {
            return;
        }
        const std::size_t width = std::min(kWide, room - from);
        const std::size_t tiles = (width + 3) / 4;
        ColumnTile tile[4];
        for (std::size_t u = 0; u < tiles; ++u) {
            LoadTile(tile[u], task, from + 4 * u,
                     static_cast<unsigned>(std::min<std::size_t>(4, width - 4 * u)));
        }
        std::size_t g = first_group;
        for (; g < done && (task.end[g * rows] < from + kWide || tiles < 4); ++g) {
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
            WholeStepsQuad(tile, task.p, factors, from, 4 * g, 4 * done);
        }
        for (std::size_t u = 0; u < tiles; ++u) {
            StoreTile(tile[u], task, from + 4 * u,
                      static_cast<unsigned>(std::min<std::size_t>(4, width - 4 * u)));
        }
    }
}

// The tile's own group: the chain of divisions, a row to a lane, in place, with the tile as it was
// kept aside; put back, with the constants, where an entry is 0.0 or a factor not finite.
bool TileHead(ColumnTile& tile, const SparseBlockTask& task, std::size_t g, __m512d& constant,
              double (*factors)[kLanes]) {
    const std::size_t head = 4 * g;
    const ColumnTile kept = tile;
    const __m512d kept_constant = constant;
    const __m512d zero = _mm512_setzero_pd();
    const __m512d infinity = _mm512_set1_pd(HUGE_VAL);
    __mmask8 good = 0xFF;
    for (unsigned q = 0; q < 4; ++q) {
        const __m512d entry = tile.col[q];
        const __m512d fq = _mm512_div_pd(entry, _mm512_set1_pd(task.d[head + q]));
        good &= _mm512_cmp_pd_mask(entry, zero, _CMP_NEQ_UQ);
        good &= _mm512_cmp_pd_mask(_mm512_abs_pd(fq), infinity, _CMP_LT_OQ);
        _mm512_store_pd(factors[head + q], fq);
        const double* pivot = task.p[head + q] + head;
        for (unsigned k = q; k < 4; ++k) {
            tile.col[k] = _mm512_sub_pd(tile.col[k], _mm512_mul_pd(_mm512_set1_pd(pivot[k]), fq));
        }
        constant = _mm512_sub_pd(constant, _mm512_mul_pd(_mm512_set1_pd(task.pc[head + q]), fq));
    }
    if (good == 0xFF) {
        return true;
    }
    tile = kept;
    constant = kept_constant;
    return false;
}

} // namespace

std::size_t SubtractScaledColumnsAvx512(const SparseBlockTask& task) {
    const std::size_t rows = task.rows;
    const auto end_of = [&](std::size_t g) { return task.end[g * rows]; };
    std::size_t room = 0;
    for (std::size_t g = 0; g < task.groups; ++g) {
        room = std::max<std::size_t>(room, end_of(g));
    }
    alignas(64) double factors[4 * kSparseColumnGroups][kLanes];
    __m512d constant = _mm512_loadu_pd(task.c);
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
        ColumnTile tile;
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
        }
        StoreTile(tile, task, from, width);
    }
    // Past the last head every factor is known: the rest of the runs, many columns at a time.
    while (first_group < done && end_of(first_group) <= 4 * t) {
        ++first_group;
    }
    RestOfRuns(task, factors, 4 * t, room, first_group, done);
    _mm512_storeu_pd(task.c, constant);
    return done;
}

} // namespace quenmar::equation_group

#else

namespace quenmar::equation_group {

std::size_t SubtractScaledColumnsAvx512(const SparseBlockTask& task) {
    return SparsePortableKernels().block(task);
}

} // namespace quenmar::equation_group

#endif
