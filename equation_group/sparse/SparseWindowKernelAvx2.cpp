// The window kernel with 256-bit AVX2 vectors. This unit alone is compiled for AVX2; it is entered
// only after the processor has been found to support it. Products and differences stay separate
// instructions (no fused multiply-add), so every element is rounded as in the portable kernel.
#include "equation_group/sparse/SparseWindowKernel.h"
#include "support/KeepInRegister.h"

#if defined(__AVX2__)

#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace quenmar::equation_group {

namespace {

// The first `count` lanes (1..4) of a vector: the columns left at a run's end, so that they are
// computed like the others and nothing beyond the run is read or written.
__m256i TailMask(std::size_t count) {
    return _mm256_cmpgt_epi64(_mm256_set1_epi64x(static_cast<long long>(count)),
                              _mm256_set_epi64x(3, 2, 1, 0));
}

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

// Four rows of four columns to four columns of four rows, and back.
void Transpose(__m256d& a, __m256d& b, __m256d& c, __m256d& d) {
    const __m256d ab_even = _mm256_unpacklo_pd(a, b);
    const __m256d ab_odd = _mm256_unpackhi_pd(a, b);
    const __m256d cd_even = _mm256_unpacklo_pd(c, d);
    const __m256d cd_odd = _mm256_unpackhi_pd(c, d);
    a = _mm256_permute2f128_pd(ab_even, cd_even, 0x20);
    b = _mm256_permute2f128_pd(ab_odd, cd_odd, 0x20);
    c = _mm256_permute2f128_pd(ab_even, cd_even, 0x31);
    d = _mm256_permute2f128_pd(ab_odd, cd_odd, 0x31);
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

// Group g's head for four rows from their columns 4g..4g + 3 (col, a row to a lane): false where
// an entry is 0.0 or a factor not finite.
bool ComputeBlockHead(const SparseBlockTask& task, std::size_t g, const __m256d* from,
                      const __m256d& constant, BlockHeadResult& out) {
    const std::size_t head = 4 * g;
    __m256d* col = out.col;
    for (unsigned k = 0; k < 4; ++k) {
        col[k] = from[k];
    }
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

// Groups whose heads go one after the other before the rest of their runs is taken in one pass:
// each element then goes through this many groups' pivots while it is held in a register.
constexpr std::size_t kPassGroups = 4;
// The first pass of a call takes fewer groups: until it starts, nothing overlaps the heads' chains
// of divisions.
constexpr std::size_t kFirstPassGroups = 4;

// The factors of a pass's groups, each in a whole vector: the pass multiplies by them straight
// from memory. [group of the pass][row][pivot of the group].
struct PassFactors {
    __m256d vector[kPassGroups][kSparseBlockRows][4];
};

// Lane r of v in every lane.
template <int kLane> __m256d LaneEverywhere(__m256d v) {
    return _mm256_permute4x64_pd(v, kLane * 0x55);
}

// Lanes below `count` (0..8, more counts as 8) of two vectors: 8 - count elements in, and 4 more
// for the second.
alignas(32) constexpr long long kLanesBelow[16] = {-1, -1, -1, -1, -1, -1, -1, -1,
                                                   0,  0,  0,  0,  0,  0,  0,  0};

struct LanePair {
    __m256d low;
    __m256d high;
};

LanePair LanesBelow(std::size_t count) {
    const long long* at = kLanesBelow + 8 - std::min<std::size_t>(count, 8);
    return {_mm256_castsi256_pd(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at))),
            _mm256_castsi256_pd(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 4)))};
}

// The rest of the runs of four rows (base..base + 3) under groups [first, last), whose heads have
// all passed, from column `from` on: eight columns of the four rows at a time stay in registers
// while every pivot of the groups goes by in order, so each element receives its products and
// differences in the order of the pivot-by-pivot loop; each pivot vector loaded serves the four
// rows and each factor loaded two vectors. A group reaches a column of a row only below the
// row's end during that group; the ends grow from group to group, so for each tile the groups
// that reach none of it come first, then those that reach part of it (masked lanes), then those
// that reach all of it, which run without masks.
class BlockPass {
public:
    BlockPass() = default;
    BlockPass(const SparseBlockTask& task, unsigned base, std::size_t first, std::size_t last,
              std::size_t from, const PassFactors& factors, const std::size_t* room,
              std::size_t width)
        : p_(task.p + 4 * first), f_(&factors.vector[0][base][0]), count_(last - first),
          next_(from), width_(width) {
        for (unsigned r = 0; r < 4; ++r) {
            w_[r] = task.w[base + r];
            room_[r] = room[base + r];
        }
        for (std::size_t g = 0; g < count_; ++g) {
            const unsigned* end = task.end + (first + g) * task.rows + base;
            any_end_[g] = *std::max_element(end, end + 4);
            all_end_[g] = *std::min_element(end, end + 4);
            std::copy(end, end + 4, ends_[g]);
        }
        if (count_ > 0) {
            to_ = any_end_[count_ - 1];
        }
    }

    /// Runs tiles until the columns below `column` are done.
    void RunTo(std::size_t column) {
        while (next_ < to_ && next_ < column) {
            Tile();
        }
    }

    void RunTiles(std::size_t count) {
        for (std::size_t t = 0; t < count && next_ < to_; ++t) {
            Tile();
        }
    }

    std::size_t TilesLeft() const { return next_ < to_ ? (to_ - next_ + 7) / 8 : 0; }

    void Finish() { RunTo(to_); }

private:
    void Tile();
    void WholeTile(std::size_t k);

    const double* const* p_ = nullptr; // the first group's pivot rows
    const __m256d* f_ = nullptr;       // the first group's factors, f_[32 * g + 4 * r + q]
    std::size_t count_ = 0;            // groups
    std::size_t next_ = 0;             // the next tile's first column
    std::size_t to_ = 0;
    std::size_t width_ = 0; // the columns the pivot rows hold
    double* w_[4] = {};
    std::size_t room_[4] = {};
    // Per group: the farthest and the nearest end of the rows, and each row's.
    std::size_t any_end_[kPassGroups] = {};
    std::size_t all_end_[kPassGroups] = {};
    unsigned ends_[kPassGroups][4] = {};
    // The first group whose runs pass the tile's first column, and the first whose runs cover
    // the whole tile; both only grow as the tiles go on.
    std::size_t reached_ = 0;
    std::size_t whole_ = 0;
};

// A tile: row r's first four columns in x_r, the next four in y_r, named so that they stay in
// registers. Done() ends one pivot's products before the next pivot's loads: GCC would otherwise
// load several pivots' vectors and factors first and, short of registers, spill the tile.
struct TileRows {
    __m256d x0, y0, x1, y1, x2, y2, x3, y3;
    template <typename F> void ForEach(F&& f) {
        f(x0, y0, 0u);
        f(x1, y1, 1u);
        f(x2, y2, 2u);
        f(x3, y3, 3u);
    }
    void Done() {
#if defined(__GNUC__) || defined(__clang__)
        __asm__ volatile(""
                         : "+x"(x0), "+x"(y0), "+x"(x1), "+x"(y1), "+x"(x2), "+x"(y2), "+x"(x3),
                           "+x"(y3)::"memory");
#endif
    }
};

void BlockPass::WholeTile(std::size_t k) {
    const double* const* p = p_;
    const __m256d* f = f_;
    TileRows tile;
    tile.ForEach([&](__m256d& x, __m256d& y, unsigned r) {
        x = _mm256_loadu_pd(w_[r] + k);
        y = _mm256_loadu_pd(w_[r] + k + 4);
    });
    const std::size_t pivots = 4 * count_;
    for (std::size_t q = 0; q < pivots; ++q) {
        const __m256d u = _mm256_loadu_pd(p[q] + k);
        const __m256d v = _mm256_loadu_pd(p[q] + k + 4);
        const __m256d* fq = f + 32 * (q / 4) + q % 4;
        tile.ForEach([&](__m256d& x, __m256d& y, unsigned r) {
            const __m256d factor = fq[4 * r];
            x = _mm256_sub_pd(x, _mm256_mul_pd(u, factor));
            y = _mm256_sub_pd(y, _mm256_mul_pd(v, factor));
        });
        tile.Done();
    }
    tile.ForEach([&](__m256d& x, __m256d& y, unsigned r) {
        _mm256_storeu_pd(w_[r] + k, x);
        _mm256_storeu_pd(w_[r] + k + 4, y);
    });
}

void BlockPass::Tile() {
    const std::size_t k = next_;
    next_ += 8;
    if (k + 8 <= all_end_[0]) {
        // Every group reaches the whole tile: the common case, without masks or bounds.
        WholeTile(k);
        return;
    }
    const std::size_t count = count_;
    while (reached_ < count && any_end_[reached_] <= k) {
        ++reached_;
    }
    while (whole_ < count && all_end_[whole_] < k + 8) {
        ++whole_;
    }
    const double* const* p = p_;
    const __m256d* factors = f_;
    // Whole vectors where the row holds them, masked ones at its very end.
    TileRows tile;
    tile.ForEach([&](__m256d& x, __m256d& y, unsigned r) {
        const std::size_t room = room_[r];
        if (k + 8 <= room) {
            x = _mm256_loadu_pd(w_[r] + k);
            y = _mm256_loadu_pd(w_[r] + k + 4);
        } else {
            const LanePair held = LanesBelow(room > k ? room - k : 0);
            x = _mm256_maskload_pd(w_[r] + k, _mm256_castpd_si256(held.low));
            y = _mm256_maskload_pd(w_[r] + k + 4, _mm256_castpd_si256(held.high));
        }
    });
    // Groups that reach part of the tile: each product and difference where the row's run
    // reaches, the other lanes kept. The pivots are read only as far as they are held.
    const LanePair readable = LanesBelow(width_ > k ? width_ - k : 0);
    for (std::size_t g = reached_; g < whole_; ++g) {
        const __m256d* f = factors + 32 * g;
        const unsigned* ends = ends_[g];
        for (unsigned q = 0; q < 4; ++q) {
            const double* pivot = p[4 * g + q] + k;
            __m256d u, v;
            if (k + 8 <= width_) {
                u = _mm256_loadu_pd(pivot);
                v = _mm256_loadu_pd(pivot + 4);
            } else {
                u = _mm256_maskload_pd(pivot, _mm256_castpd_si256(readable.low));
                v = _mm256_maskload_pd(pivot + 4, _mm256_castpd_si256(readable.high));
            }
            tile.ForEach([&](__m256d& x, __m256d& y, unsigned r) {
                const std::size_t end = ends[r];
                const LanePair lanes = LanesBelow(end > k ? end - k : 0);
                const __m256d factor = f[4 * r + q];
                x = _mm256_blendv_pd(x, _mm256_sub_pd(x, _mm256_mul_pd(u, factor)), lanes.low);
                y = _mm256_blendv_pd(y, _mm256_sub_pd(y, _mm256_mul_pd(v, factor)), lanes.high);
            });
        }
    }
    // Groups that reach all of it: the runs hold the tile, and so do the pivots.
    for (std::size_t g = whole_; g < count; ++g) {
        const __m256d* f = factors + 32 * g;
        const double* const* pivots = p + 4 * g;
        for (unsigned q = 0; q < 4; ++q) {
            const __m256d u = _mm256_loadu_pd(pivots[q] + k);
            const __m256d v = _mm256_loadu_pd(pivots[q] + k + 4);
            tile.ForEach([&](__m256d& x, __m256d& y, unsigned r) {
                const __m256d factor = f[4 * r + q];
                x = _mm256_sub_pd(x, _mm256_mul_pd(u, factor));
                y = _mm256_sub_pd(y, _mm256_mul_pd(v, factor));
            });
            tile.Done();
        }
    }
    tile.ForEach([&](__m256d& x, __m256d& y, unsigned r) {
        const std::size_t room = room_[r];
        if (k + 8 <= room) {
            _mm256_storeu_pd(w_[r] + k, x);
            _mm256_storeu_pd(w_[r] + k + 4, y);
        } else if (k < room) {
            const LanePair held = LanesBelow(room - k);
            _mm256_maskstore_pd(w_[r] + k, _mm256_castpd_si256(held.low), x);
            _mm256_maskstore_pd(w_[r] + k + 4, _mm256_castpd_si256(held.high), y);
        }
    });
}

// Groups [first, last) of `sets` sets of four rows: each group's head, then its products on the
// later groups' columns, so that each group's head is ready when its turn comes. The groups'
// columns stay a row to a lane from the first head to the last, so that no factor goes through
// memory on its way to the next head. `between` runs after each group's divisions are under way:
// other rows' multiplies, to overlap with them.
// \returns the groups whose heads passed; a group that stops is left undone.
template <typename Between>
std::size_t BlockHeads(const SparseBlockTask& task, unsigned sets, std::size_t first,
                       std::size_t last, __m256d* constant, PassFactors& factors,
                       Between&& between) {
    // cols[h][b - first][k]: column 4b + k of set h's rows.
    __m256d cols[2][kPassGroups][4];
    for (unsigned h = 0; h < sets; ++h) {
        for (std::size_t b = first; b < last; ++b) {
            __m256d* col = cols[h][b - first];
            for (unsigned r = 0; r < 4; ++r) {
                col[r] = _mm256_loadu_pd(task.w[4 * h + r] + 4 * b);
            }
            Transpose(col[0], col[1], col[2], col[3]);
        }
    }
    std::size_t g = first;
    for (; g < last; ++g) {
        BlockHeadResult head[2];
        bool good = true;
        for (unsigned h = 0; h < sets; ++h) {
            good = ComputeBlockHead(task, g, cols[h][g - first], constant[h], head[h]) && good;
        }
        between();
        if (!good) {
            break;
        }
        for (unsigned h = 0; h < sets; ++h) {
            constant[h] = head[h].constant;
            const __m256d* f = head[h].factor;
            for (unsigned k = 0; k < 4; ++k) {
                cols[h][g - first][k] = head[h].col[k];
            }
            // The later groups' columns, in the lanes of the rows whose runs reach them.
            const unsigned* end = task.end + g * task.rows + 4 * h;
            const __m256i ends = _mm256_set_epi64x(end[3], end[2], end[1], end[0]);
            for (std::size_t b = g + 1; b < last; ++b) {
                for (unsigned k = 0; k < 4; ++k) {
                    const std::size_t column = 4 * b + k;
                    __m256d x = cols[h][b - first][k];
                    for (unsigned q = 0; q < 4; ++q) {
                        const __m256d pivot = _mm256_set1_pd(task.p[4 * g + q][column]);
                        x = _mm256_sub_pd(x, _mm256_mul_pd(pivot, f[q]));
                    }
                    const __m256d reach = _mm256_castsi256_pd(_mm256_cmpgt_epi64(
                        ends, _mm256_set1_epi64x(static_cast<long long>(column))));
                    cols[h][b - first][k] = _mm256_blendv_pd(cols[h][b - first][k], x, reach);
                }
            }
            __m256d(*to)[4] = factors.vector[g - first] + 4 * h;
            for (unsigned q = 0; q < 4; ++q) {
                to[0][q] = LaneEverywhere<0>(f[q]);
                to[1][q] = LaneEverywhere<1>(f[q]);
                to[2][q] = LaneEverywhere<2>(f[q]);
                to[3][q] = LaneEverywhere<3>(f[q]);
            }
        }
    }
    for (unsigned h = 0; h < sets; ++h) {
        for (std::size_t b = first; b < last; ++b) {
            __m256d* col = cols[h][b - first];
            Transpose(col[0], col[1], col[2], col[3]);
            for (unsigned r = 0; r < 4; ++r) {
                _mm256_storeu_pd(task.w[4 * h + r] + 4 * b, col[r]);
            }
        }
    }
    return g - first;
}

} // namespace

bool SparseAvx2KernelBuilt() {
    return true;
}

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

void SubtractScaledTileAvx2(double* const* w, const double* const* p, const double* f,
                            std::size_t length) {
    static_assert(kSparseKernelPivots == 4 && kSparseTileRows == 4, "two pairs of rows");
    SubtractScaledPair(w[0], w[1], p, f, f + 4, length, length, length);
    SubtractScaledPair(w[2], w[3], p, f + 8, f + 12, length, length, length);
}

std::size_t SubtractScaledBlockAvx2(const SparseBlockTask& task) {
    static_assert(kSparseKernelPivots == 4 && kSparseTileRows == 4, "one row to a lane");
    const unsigned sets = task.rows == kSparseBlockRows ? 2 : 1;
    if (task.groups == 0) {
        return 0;
    }
    std::size_t room[kSparseBlockRows] = {};
    std::size_t width = 0;
    for (std::size_t group = 0; group < task.groups; ++group) {
        for (std::size_t r = 0; r < task.rows; ++r) {
            room[r] = std::max<std::size_t>(room[r], task.end[group * task.rows + r]);
            width = std::max(width, room[r]);
        }
    }
    __m256d constant[2];
    for (unsigned h = 0; h < sets; ++h) {
        constant[h] = _mm256_loadu_pd(task.c + 4 * h);
    }
    // The groups go kPassGroups at a time: their heads, then the rest of their runs in one pass.
    // The next groups' heads wait only for the pass's first columns; their chains of divisions
    // then run while the pass computes the rest.
    alignas(32) PassFactors factors[2];
    BlockPass pass[2];
    std::size_t first = 0;
    std::size_t last = std::min(kFirstPassGroups, task.groups);
    std::size_t done = BlockHeads(task, sets, first, last, constant, factors[0], [] {});
    unsigned buffer = 0;
    for (;;) {
        const bool stopped = first + done < last;
        for (unsigned h = 0; h < sets; ++h) {
            pass[h] = done > 0 ? BlockPass(task, 4 * h, first, first + done, 4 * last,
                                           factors[buffer], room, width)
                               : BlockPass();
        }
        if (stopped || last == task.groups) {
            for (unsigned h = 0; h < sets; ++h) {
                pass[h].Finish();
            }
            done += first;
            break;
        }
        const std::size_t next_last = std::min(last + kPassGroups, task.groups);
        for (unsigned h = 0; h < sets; ++h) {
            pass[h].RunTo(4 * next_last);
        }
        const std::size_t next_done =
            BlockHeads(task, sets, last, next_last, constant, factors[buffer ^ 1],
                       [&, heads = next_last - last]() mutable {
                           // The pass's tiles spread over the heads.
                           for (unsigned h = 0; h < sets; ++h) {
                               pass[h].RunTiles((pass[h].TilesLeft() + heads - 1) / heads);
                           }
                           --heads;
                       });
        for (unsigned h = 0; h < sets; ++h) {
            pass[h].Finish();
        }
        first = last;
        last = next_last;
        done = next_done;
        buffer ^= 1;
    }
    for (unsigned h = 0; h < sets; ++h) {
        _mm256_storeu_pd(task.c + 4 * h, constant[h]);
    }
    return done;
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

bool HeadFactorsAvx2(double* const* h, const double* const* p, const double* d, double* c,
                     const double* pc, double* f, unsigned* present) {
    return HeadFactorsPortable(h, p, d, c, pc, f, present);
}

void SubtractScaledTileAvx2(double* const* w, const double* const* p, const double* f,
                            std::size_t length) {
    SubtractScaledTilePortable(w, p, f, length);
}

std::size_t SubtractScaledBlockAvx2(const SparseBlockTask& task) {
    return SubtractScaledBlockPortable(task);
}

} // namespace quenmar::equation_group

#endif
