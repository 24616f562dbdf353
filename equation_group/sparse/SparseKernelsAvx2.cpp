// The sparse kernels with 256-bit AVX2 vectors. This unit alone is compiled for AVX2; it is entered
// only after the processor has been found to support it. Products and differences stay separate
// instructions (no fused multiply-add), so every element is rounded as in the portable kernel.
#include "equation_group/sparse/SparseKernels.h"
#include "support/KeepInRegister.h"

#if defined(__AVX2__)

#include "support/Avx2Vectors.h"

#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace quenmar::equation_group {

namespace {

using platform::TailMask;
using platform::Transpose;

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
    if (k < length) {
        const __m256i mask = TailMask(length - k);
        __m256d a = _mm256_maskload_pd(w + k, mask);
        ((a = _mm256_sub_pd(a, _mm256_mul_pd(_mm256_maskload_pd(row[Q] + k, mask), factor[Q]))),
         ...);
        _mm256_maskstore_pd(w + k, mask, a);
    }
}

// Two rows, eight columns, four pivots: each pivot row's vector is loaded once for both rows. Row
// s holds room_s >= length columns.
void SubtractScaledPair(double* w0, double* w1, const double* const* p, const double* f0,
                        const double* f1, std::size_t length, std::size_t room0,
                        std::size_t room1) {
    const __m256d a0 = _mm256_set1_pd(f0[0]), a1 = _mm256_set1_pd(f0[1]);
    const __m256d a2 = _mm256_set1_pd(f0[2]), a3 = _mm256_set1_pd(f0[3]);
    const __m256d b0 = _mm256_set1_pd(f1[0]), b1 = _mm256_set1_pd(f1[1]);
    const __m256d b2 = _mm256_set1_pd(f1[2]), b3 = _mm256_set1_pd(f1[3]);
    const double* p0 = p[0];
    const double* p1 = p[1];
    const double* p2 = p[2];
    const double* p3 = p[3];
    std::size_t k = 0;
    // Each pivot vector serves both rows; loaded once, it leaves the loop bound by its multiplies.
    for (; k + 8 <= length; k += 8) {
        __m256d x0 = _mm256_loadu_pd(w0 + k);
        __m256d x1 = _mm256_loadu_pd(w0 + k + 4);
        __m256d y0 = _mm256_loadu_pd(w1 + k);
        __m256d y1 = _mm256_loadu_pd(w1 + k + 4);
        __m256d u = _mm256_loadu_pd(p0 + k);
        __m256d v = _mm256_loadu_pd(p0 + k + 4);
        QUENMAR_KEEP_IN_REGISTER(u);
        QUENMAR_KEEP_IN_REGISTER(v);
        x0 = _mm256_sub_pd(x0, _mm256_mul_pd(u, a0));
        x1 = _mm256_sub_pd(x1, _mm256_mul_pd(v, a0));
        y0 = _mm256_sub_pd(y0, _mm256_mul_pd(u, b0));
        y1 = _mm256_sub_pd(y1, _mm256_mul_pd(v, b0));
        u = _mm256_loadu_pd(p1 + k);
        v = _mm256_loadu_pd(p1 + k + 4);
        QUENMAR_KEEP_IN_REGISTER(u);
        QUENMAR_KEEP_IN_REGISTER(v);
        x0 = _mm256_sub_pd(x0, _mm256_mul_pd(u, a1));
        x1 = _mm256_sub_pd(x1, _mm256_mul_pd(v, a1));
        y0 = _mm256_sub_pd(y0, _mm256_mul_pd(u, b1));
        y1 = _mm256_sub_pd(y1, _mm256_mul_pd(v, b1));
        u = _mm256_loadu_pd(p2 + k);
        v = _mm256_loadu_pd(p2 + k + 4);
        QUENMAR_KEEP_IN_REGISTER(u);
        QUENMAR_KEEP_IN_REGISTER(v);
        x0 = _mm256_sub_pd(x0, _mm256_mul_pd(u, a2));
        x1 = _mm256_sub_pd(x1, _mm256_mul_pd(v, a2));
        y0 = _mm256_sub_pd(y0, _mm256_mul_pd(u, b2));
        y1 = _mm256_sub_pd(y1, _mm256_mul_pd(v, b2));
        u = _mm256_loadu_pd(p3 + k);
        v = _mm256_loadu_pd(p3 + k + 4);
        QUENMAR_KEEP_IN_REGISTER(u);
        QUENMAR_KEEP_IN_REGISTER(v);
        x0 = _mm256_sub_pd(x0, _mm256_mul_pd(u, a3));
        x1 = _mm256_sub_pd(x1, _mm256_mul_pd(v, a3));
        y0 = _mm256_sub_pd(y0, _mm256_mul_pd(u, b3));
        y1 = _mm256_sub_pd(y1, _mm256_mul_pd(v, b3));
        _mm256_storeu_pd(w0 + k, x0);
        _mm256_storeu_pd(w0 + k + 4, x1);
        _mm256_storeu_pd(w1 + k, y0);
        _mm256_storeu_pd(w1 + k + 4, y1);
    }
    for (; k < length; k += 4) {
        const __m256i mask = TailMask(std::min<std::size_t>(4, length - k));
        const bool whole0 = k + 4 <= room0;
        const bool whole1 = k + 4 <= room1;
        const __m256d old0 = whole0 ? _mm256_loadu_pd(w0 + k) : _mm256_maskload_pd(w0 + k, mask);
        const __m256d old1 = whole1 ? _mm256_loadu_pd(w1 + k) : _mm256_maskload_pd(w1 + k, mask);
        __m256d u = _mm256_maskload_pd(p0 + k, mask);
        __m256d x = _mm256_sub_pd(old0, _mm256_mul_pd(u, a0));
        __m256d y = _mm256_sub_pd(old1, _mm256_mul_pd(u, b0));
        u = _mm256_maskload_pd(p1 + k, mask);
        x = _mm256_sub_pd(x, _mm256_mul_pd(u, a1));
        y = _mm256_sub_pd(y, _mm256_mul_pd(u, b1));
        u = _mm256_maskload_pd(p2 + k, mask);
        x = _mm256_sub_pd(x, _mm256_mul_pd(u, a2));
        y = _mm256_sub_pd(y, _mm256_mul_pd(u, b2));
        u = _mm256_maskload_pd(p3 + k, mask);
        x = _mm256_sub_pd(x, _mm256_mul_pd(u, a3));
        y = _mm256_sub_pd(y, _mm256_mul_pd(u, b3));
        // Whole stores where the rows hold the vector, the other lanes written back as they were:
        // masked stores are slow on some processors.
        if (whole0) {
            _mm256_storeu_pd(w0 + k, _mm256_blendv_pd(old0, x, _mm256_castsi256_pd(mask)));
        } else {
            _mm256_maskstore_pd(w0 + k, mask, x);
        }
        if (whole1) {
            _mm256_storeu_pd(w1 + k, _mm256_blendv_pd(old1, y, _mm256_castsi256_pd(mask)));
        } else {
            _mm256_maskstore_pd(w1 + k, mask, y);
        }
    }
}

// One group's head for four rows of a block task, a row to a lane.
struct BlockHeadResult {
    __m256d col[4];
    __m256d factor[4];
    __m256d constant;
};

// Group g's head for rows base..base + 3: false where an entry is 0.0 or a factor not finite.
bool ComputeBlockHead(const SparseBlockTask& task, unsigned base, std::size_t g,
                      const __m256d& constant, BlockHeadResult& out) {
    const std::size_t head = 4 * g;
    __m256d* col = out.col;
    for (unsigned r = 0; r < 4; ++r) {
        col[r] = _mm256_loadu_pd(task.w[base + r] + head);
    }
    Transpose(col[0], col[1], col[2], col[3]);
    const __m256d zero = _mm256_setzero_pd();
    const __m256d magnitude = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7fffffffffffffffLL));
    const __m256d infinity = _mm256_set1_pd(HUGE_VAL);
    out.constant = constant;
    // All or nothing, so one test at the end: the lanes stay set while every entry is live and
    // every factor finite.
    __m256d good = _mm256_castsi256_pd(_mm256_set1_epi64x(-1));
    for (unsigned q = 0; q < 4; ++q) {
        const __m256d live = _mm256_cmp_pd(col[q], zero, _CMP_NEQ_UQ);
        const __m256d fq = _mm256_div_pd(col[q], _mm256_set1_pd(task.d[head + q]));
        const __m256d finite = _mm256_cmp_pd(_mm256_and_pd(fq, magnitude), infinity, _CMP_LT_OQ);
        good = _mm256_and_pd(good, _mm256_and_pd(live, finite));
        out.factor[q] = fq;
        const double* pivot = task.p[head + q] + head;
        for (unsigned k = q; k < 4; ++k) {
            col[k] = _mm256_sub_pd(col[k], _mm256_mul_pd(_mm256_set1_pd(pivot[k]), fq));
        }
        out.constant =
            _mm256_sub_pd(out.constant, _mm256_mul_pd(_mm256_set1_pd(task.pc[head + q]), fq));
    }
    return _mm256_movemask_pd(good) == 0xF;
}

// Stores a computed head; f[r * 4 + q] receives the factors.
void CommitBlockHead(const SparseBlockTask& task, unsigned base, std::size_t g,
                     BlockHeadResult& head, __m256d& constant, double* f) {
    constant = head.constant;
    Transpose(head.col[0], head.col[1], head.col[2], head.col[3]);
    Transpose(head.factor[0], head.factor[1], head.factor[2], head.factor[3]);
    for (unsigned r = 0; r < 4; ++r) {
        _mm256_storeu_pd(task.w[base + r] + 4 * g, head.col[r]);
        _mm256_storeu_pd(f + 4 * r, head.factor[r]);
    }
}

// Group g's four columns after its own: the next group's head, needed first.
void BlockTileFirst(const SparseBlockTask& task, unsigned base, std::size_t g, const double* f) {
    const std::size_t from = 4 * g + 4;
    const double* p0 = task.p[4 * g];
    const double* p1 = task.p[4 * g + 1];
    const double* p2 = task.p[4 * g + 2];
    const double* p3 = task.p[4 * g + 3];
    for (unsigned r = 0; r < 4; ++r) {
        const std::size_t end = task.end[g * task.rows + base + r];
        const std::size_t count = end > from ? std::min<std::size_t>(4, end - from) : 0;
        double* w = task.w[base + r] + from;
        const double* fr = f + 4 * r;
        // Whole vectors where they fit: masked moves are slow on some processors.
        const bool whole = count == 4;
        const __m256i mask = TailMask(count);
        const auto load = [&](const double* at) {
            return whole ? _mm256_loadu_pd(at) : _mm256_maskload_pd(at, mask);
        };
        __m256d x = load(w);
        x = _mm256_sub_pd(x, _mm256_mul_pd(load(p0 + from), _mm256_set1_pd(fr[0])));
        x = _mm256_sub_pd(x, _mm256_mul_pd(load(p1 + from), _mm256_set1_pd(fr[1])));
        x = _mm256_sub_pd(x, _mm256_mul_pd(load(p2 + from), _mm256_set1_pd(fr[2])));
        x = _mm256_sub_pd(x, _mm256_mul_pd(load(p3 + from), _mm256_set1_pd(fr[3])));
        if (whole) {
            _mm256_storeu_pd(w, x);
        } else {
            _mm256_maskstore_pd(w, mask, x);
        }
    }
}

// One row's columns [0, length) under four pivots; the row holds `room` columns. The last, partial
// vector is loaded whole where the row holds it and its other lanes are written back unchanged:
// masked stores are slow on some processors.
void BlockRowRest(double* w, const double* const* p, const double* f, std::size_t length,
                  std::size_t room) {
    const __m256d f0 = _mm256_set1_pd(f[0]), f1 = _mm256_set1_pd(f[1]);
    const __m256d f2 = _mm256_set1_pd(f[2]), f3 = _mm256_set1_pd(f[3]);
    std::size_t k = 0;
    for (; k + 4 <= length; k += 4) {
        __m256d x = _mm256_loadu_pd(w + k);
        x = _mm256_sub_pd(x, _mm256_mul_pd(_mm256_loadu_pd(p[0] + k), f0));
        x = _mm256_sub_pd(x, _mm256_mul_pd(_mm256_loadu_pd(p[1] + k), f1));
        x = _mm256_sub_pd(x, _mm256_mul_pd(_mm256_loadu_pd(p[2] + k), f2));
        x = _mm256_sub_pd(x, _mm256_mul_pd(_mm256_loadu_pd(p[3] + k), f3));
        _mm256_storeu_pd(w + k, x);
    }
    if (k == length) {
        return;
    }
    const __m256i mask = TailMask(length - k);
    const bool whole = k + 4 <= room;
    const __m256d old = whole ? _mm256_loadu_pd(w + k) : _mm256_maskload_pd(w + k, mask);
    __m256d x = old;
    x = _mm256_sub_pd(x, _mm256_mul_pd(_mm256_maskload_pd(p[0] + k, mask), f0));
    x = _mm256_sub_pd(x, _mm256_mul_pd(_mm256_maskload_pd(p[1] + k, mask), f1));
    x = _mm256_sub_pd(x, _mm256_mul_pd(_mm256_maskload_pd(p[2] + k, mask), f2));
    x = _mm256_sub_pd(x, _mm256_mul_pd(_mm256_maskload_pd(p[3] + k, mask), f3));
    if (whole) {
        _mm256_storeu_pd(w + k, _mm256_blendv_pd(old, x, _mm256_castsi256_pd(mask)));
    } else {
        _mm256_maskstore_pd(w + k, mask, x);
    }
}

// The rest of group g's run for rows base..base + 3: two rows at a time over their common
// length, then each row's own. room[r]: the columns row r holds.
void BlockTileRest(const SparseBlockTask& task, unsigned base, std::size_t g, const double* f,
                   const std::size_t* room, SparsePairKernel pair) {
    const std::size_t from = 4 * g + 8;
    const double* p[4];
    for (unsigned q = 0; q < 4; ++q) {
        p[q] = task.p[4 * g + q] + from;
    }
    for (unsigned r = base; r < base + 4; r += 2) {
        const std::size_t end0 = task.end[g * task.rows + r];
        const std::size_t end1 = task.end[g * task.rows + r + 1];
        const std::size_t length[2] = {end0 > from ? end0 - from : 0,
                                       end1 > from ? end1 - from : 0};
        const std::size_t common = std::min(length[0], length[1]);
        if (common > 0) {
            pair(task.w[r] + from, task.w[r + 1] + from, p, f + 4 * (r - base),
                 f + 4 * (r - base) + 4, common, room[r] - from, room[r + 1] - from);
        }
        for (unsigned s = 0; s < 2; ++s) {
            if (length[s] > common) {
                const double* rest[4] = {p[0] + common, p[1] + common, p[2] + common,
                                         p[3] + common};
                BlockRowRest(task.w[r + s] + from + common, rest, f + 4 * (r - base + s),
                             length[s] - common, room[r + s] - from - common);
            }
        }
    }
}

} // namespace

bool HeadFactorsAvx2(double* const* h, const double* const* p, const double* d, double* constants,
                     const double* pc, double* f, unsigned* present) {
    static_assert(kSparseKernelPivots == 4 && kSparseTileRows == 4, "one row to a lane");
    // col[k]: column k of the four rows, one row to a lane.
    __m256d col[4] = {_mm256_loadu_pd(h[0]), _mm256_loadu_pd(h[1]), _mm256_loadu_pd(h[2]),
                      _mm256_loadu_pd(h[3])};
    Transpose(col[0], col[1], col[2], col[3]);
    const __m256d zero = _mm256_setzero_pd();
    const __m256d magnitude = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7fffffffffffffffLL));
    const __m256d infinity = _mm256_set1_pd(HUGE_VAL);
    __m256d constant = _mm256_loadu_pd(constants);
    __m256d factor[4];
    int live_bits[4];
    for (unsigned q = 0; q < 4; ++q) {
        // A row whose entry is 0.0 is passed by; NaN counts as an entry.
        const __m256d live = _mm256_cmp_pd(col[q], zero, _CMP_NEQ_UQ);
        const __m256d fq = _mm256_and_pd(_mm256_div_pd(col[q], _mm256_set1_pd(d[q])), live);
        const __m256d finite = _mm256_cmp_pd(_mm256_and_pd(fq, magnitude), infinity, _CMP_LT_OQ);
        if (_mm256_movemask_pd(_mm256_andnot_pd(finite, live)) != 0) {
            return false;
        }
        factor[q] = fq;
        live_bits[q] = _mm256_movemask_pd(live);
        for (unsigned k = q; k < 4; ++k) {
            const __m256d updated =
                _mm256_sub_pd(col[k], _mm256_mul_pd(_mm256_set1_pd(p[q][k]), fq));
            col[k] = _mm256_blendv_pd(col[k], updated, live);
        }
        const __m256d updated = _mm256_sub_pd(constant, _mm256_mul_pd(_mm256_set1_pd(pc[q]), fq));
        constant = _mm256_blendv_pd(constant, updated, live);
    }
    Transpose(col[0], col[1], col[2], col[3]);
    _mm256_storeu_pd(constants, constant);
    Transpose(factor[0], factor[1], factor[2], factor[3]);
    for (unsigned r = 0; r < 4; ++r) {
        _mm256_storeu_pd(h[r], col[r]);
        _mm256_storeu_pd(f + 4 * r, factor[r]);
        present[r] = 0;
        for (unsigned q = 0; q < 4; ++q) {
            present[r] |= static_cast<unsigned>((live_bits[q] >> r) & 1) << q;
        }
    }
    return true;
}

namespace {

void SubtractScaledTileAvx2(double* const* w, const double* const* p, const double* f,
                            std::size_t length) {
    static_assert(kSparseKernelPivots == 4 && kSparseTileRows == 4, "two pairs of rows");
    SubtractScaledPair(w[0], w[1], p, f, f + 4, length, length, length);
    SubtractScaledPair(w[2], w[3], p, f + 8, f + 12, length, length, length);
}

} // namespace

std::size_t SubtractScaledBlockAvx2(const SparseBlockTask& task) {
    if (task.groups > 0 && SparseRowsShareRuns(task)) {
        return SubtractScaledColumnsAvx2(task);
    }
    return SubtractScaledBlockRowsAvx2(task, &SubtractScaledPair);
}

std::size_t SubtractScaledBlockRowsAvx2(const SparseBlockTask& task, SparsePairKernel pair) {
    static_assert(kSparseKernelPivots == 4 && kSparseTileRows == 4, "one row to a lane");
    constexpr unsigned kQuads = kSparseWideRows / kSparseTileRows;
    const unsigned quads = static_cast<unsigned>(task.rows / kSparseTileRows);
    if (task.groups == 0) {
        return 0;
    }
    std::size_t room[kSparseWideRows] = {};
    for (std::size_t group = 0; group < task.groups; ++group) {
        for (std::size_t r = 0; r < task.rows; ++r) {
            room[r] = std::max<std::size_t>(room[r], task.end[group * task.rows + r]);
        }
    }
    __m256d constant[kQuads];
    BlockHeadResult head[kQuads];
    alignas(32) double factors[2][kQuads][16];
    bool next = true;
    for (unsigned h = 0; h < quads; ++h) {
        constant[h] = _mm256_loadu_pd(task.c + 4 * h);
        next = next && ComputeBlockHead(task, 4 * h, 0, constant[h], head[h]);
    }
    if (!next) {
        return 0;
    }
    for (unsigned h = 0; h < quads; ++h) {
        CommitBlockHead(task, 4 * h, 0, head[h], constant[h], factors[0][h]);
    }
    // The next group's chains of divisions start as soon as their columns are ready, so that they
    // run while the rest of this group's run is computed; with eight rows or more, two chains or
    // more at once.
    std::size_t g = 0;
    for (;;) {
        for (unsigned h = 0; h < quads; ++h) {
            BlockTileFirst(task, 4 * h, g, factors[g & 1][h]);
        }
        next = g + 1 < task.groups;
        for (unsigned h = 0; h < quads; ++h) {
            next = next && ComputeBlockHead(task, 4 * h, g + 1, constant[h], head[h]);
        }
        if (next) {
            for (unsigned h = 0; h < quads; ++h) {
                CommitBlockHead(task, 4 * h, g + 1, head[h], constant[h], factors[(g + 1) & 1][h]);
            }
        }
        for (unsigned h = 0; h < quads; ++h) {
            BlockTileRest(task, 4 * h, g, factors[g & 1][h], room, pair);
        }
        ++g;
        if (!next) {
            break;
        }
    }
    for (unsigned h = 0; h < quads; ++h) {
        _mm256_storeu_pd(task.c + 4 * h, constant[h]);
    }
    return g;
}

namespace {

// More pivots than the written-out forms take: the run in stretches of 32 columns, held in eight
// registers while every pivot is applied in order, so that each column is loaded and stored once
// for all of them.
void SubtractScaledWide(double* w, const double* const* p, const double* f, unsigned count,
                        std::size_t length) {
    std::size_t k = 0;
    for (; k + 32 <= length; k += 32) {
        __m256d x[8];
        for (unsigned v = 0; v < 8; ++v) {
            x[v] = _mm256_loadu_pd(w + k + 4 * v);
        }
        for (unsigned q = 0; q < count; ++q) {
            const __m256d factor = _mm256_set1_pd(f[q]);
            const double* row = p[q] + k;
            for (unsigned v = 0; v < 8; ++v) {
                x[v] = _mm256_sub_pd(x[v], _mm256_mul_pd(_mm256_loadu_pd(row + 4 * v), factor));
            }
        }
        for (unsigned v = 0; v < 8; ++v) {
            _mm256_storeu_pd(w + k + 4 * v, x[v]);
        }
    }
    for (; k + 4 <= length; k += 4) {
        __m256d x = _mm256_loadu_pd(w + k);
        for (unsigned q = 0; q < count; ++q) {
            x = _mm256_sub_pd(x, _mm256_mul_pd(_mm256_loadu_pd(p[q] + k), _mm256_set1_pd(f[q])));
        }
        _mm256_storeu_pd(w + k, x);
    }
    if (k < length) {
        const __m256i mask = TailMask(length - k);
        __m256d x = _mm256_maskload_pd(w + k, mask);
        for (unsigned q = 0; q < count; ++q) {
            x = _mm256_sub_pd(
                x, _mm256_mul_pd(_mm256_maskload_pd(p[q] + k, mask), _mm256_set1_pd(f[q])));
        }
        _mm256_maskstore_pd(w + k, mask, x);
    }
}

// Four rows under the same pivots, each with its own factors: eight columns of every row held in
// eight registers while every pivot is applied in order, each pivot's two vectors loaded once for
// the four rows.
void SubtractScaledWideTileRowsAvx2(double* const* w, const double* const* p, const double* f,
                                    unsigned count, std::size_t length) {
    constexpr unsigned kRows = kSparseTileRows;
    constexpr unsigned kStride = kSparseWindowPivots;
    std::size_t k = 0;
    for (; k + 8 <= length; k += 8) {
        __m256d x[kRows][2];
        for (unsigned r = 0; r < kRows; ++r) {
            x[r][0] = _mm256_loadu_pd(w[r] + k);
            x[r][1] = _mm256_loadu_pd(w[r] + k + 4);
        }
        for (unsigned q = 0; q < count; ++q) {
            const __m256d u0 = _mm256_loadu_pd(p[q] + k);
            const __m256d u1 = _mm256_loadu_pd(p[q] + k + 4);
            for (unsigned r = 0; r < kRows; ++r) {
                const __m256d factor = _mm256_set1_pd(f[r * kStride + q]);
                x[r][0] = _mm256_sub_pd(x[r][0], _mm256_mul_pd(u0, factor));
                x[r][1] = _mm256_sub_pd(x[r][1], _mm256_mul_pd(u1, factor));
            }
        }
        for (unsigned r = 0; r < kRows; ++r) {
            _mm256_storeu_pd(w[r] + k, x[r][0]);
            _mm256_storeu_pd(w[r] + k + 4, x[r][1]);
        }
    }
    for (; k < length; k += 4) {
        const __m256i mask = TailMask(length - k < 4 ? length - k : 4);
        __m256d x[kRows];
        for (unsigned r = 0; r < kRows; ++r) {
            x[r] = _mm256_maskload_pd(w[r] + k, mask);
        }
        for (unsigned q = 0; q < count; ++q) {
            const __m256d u = _mm256_maskload_pd(p[q] + k, mask);
            for (unsigned r = 0; r < kRows; ++r) {
                x[r] = _mm256_sub_pd(x[r], _mm256_mul_pd(u, _mm256_set1_pd(f[r * kStride + q])));
            }
        }
        for (unsigned r = 0; r < kRows; ++r) {
            _mm256_maskstore_pd(w[r] + k, mask, x[r]);
        }
    }
}

// Eight rows as two sets of four: sixteen 256-bit registers hold no more than four rows' sums.
void SubtractScaledWideTileAvx2(double* const* w, std::size_t rows, const double* const* p,
                                const double* f, unsigned count, std::size_t length) {
    for (std::size_t r = 0; r < rows; r += kSparseTileRows) {
        SubtractScaledWideTileRowsAvx2(w + r, p, f + r * kSparseWindowPivots, count, length);
    }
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
        SubtractScaledWide(w, p, f, count, length);
        break;
    }
}

} // namespace

const SparseKernels* SparseAvx2Kernels() {
    static constexpr SparseKernels kKernels = {&SubtractScaledAvx2, &HeadFactorsAvx2,
                                               &SubtractScaledTileAvx2, &SubtractScaledBlockAvx2,
                                               &SubtractScaledWideTileAvx2};
    return &kKernels;
}

} // namespace quenmar::equation_group

#else

namespace quenmar::equation_group {

const SparseKernels* SparseAvx2Kernels() {
    return nullptr;
}

} // namespace quenmar::equation_group

#endif
