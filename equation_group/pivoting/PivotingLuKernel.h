// Library-internal: the pivoting factorisation, written once over the dense kernels' four-lane
// operations and their register tiles, for the portable, the AVX2 and the AVX-512 units.
//
// Include it only from a unit that instantiates it with operations of its own declared in an
// unnamed namespace (as DenseBlockedKernel.h): the instantiations then stay in that unit, so
// that code built for AVX2 can never be chosen by the linker for a processor without it. For
// the same reason it uses nothing from the standard library.
//
// A block of steps k0..k1-1 is factorised right-looking, each element receiving the steps in
// increasing k, as in the plain form (PivotingLu.h):
// 1. The panel, columns k0..k1-1 of rows k0..n-1, recursively: its left half, then the left
//    half's steps on the right half's columns as in 2 and 3, then its right half; panels of 8
//    columns or fewer by the plain form, rows exchanged whole, the pivot search of each next
//    column made while its elements receive their last update.
// 2. The block's rows right of the block: row k0 + r receives steps k0..k0+r-1, a running chain
//    per element, chunk by chunk of columns; each row is packed, as it then stands, for 3.
// 3. The rows below the block, right of it: the block's steps, one after another, multiply then
//    subtract, in the register tiles of the operations' configuration (4 rows x 12 columns, or
//    8 x 24). The storage has room for tiles that run past the last row and column.
// Phase 2 of a chunk touches that chunk alone, phase 3 of a row that row alone, so each runs in
// ranges that the threads take in any order; the plain form on the narrowest panels and the
// reports run on the calling thread.
//
// With lookahead (threads and a second set of working storage), a block's phase 2 on the next
// block's columns runs on the calling thread; then the threads run phase 3 there beside phase 2
// on the columns right of them; then one thread factorises the next panel (1, on its own
// storage, without threads) while the others run phase 3 on the columns right of it and move
// the block's exchanges into the columns left of it. Work that runs side by side shares no
// element, and each element still receives its steps in increasing k: only the time of the
// work changes, never its order per element.
#pragma once

#include "equation_group/dense/DenseRanges.h"
#include "equation_group/pivoting/PivotingLuUnits.h"
#include "support/NoInline.h"
#include "support/WorkerPool.h"

#include <cstddef>

namespace quenmar::equation_group {

/// The plain form over the operations `Ops` on a panel of columns; the whole factorisation
/// where the panel is all of them.
template <class Ops> class PivotingLuPanel {
public:
    using Vec = typename Ops::Vec;
    static constexpr std::size_t kLanes = 4;

    /// \brief Steps k0..k1-1 on columns k0..k1-1 of rows k0..n-1, each exchange moving columns
    ///        c0..c1-1 of both rows (the caller exchanges the others).
    /// \returns k1, or the step whose pivot is zero (nothing done at it but its search).
    static std::size_t Run(const PivotingLuMatrix& m, std::size_t k0, std::size_t k1,
                           std::size_t c0, std::size_t c1) {
        std::size_t p = Search(m, k0);
        for (std::size_t k = k0; k < k1; ++k) {
            double* const pivot_row = m.a + k * m.stride;
            if (p != k) {
                Exchange(pivot_row + c0, m.a + p * m.stride + c0, c1 - c0);
            }
            m.pivots[k] = p;
            const double pivot = pivot_row[k];
            if (pivot == 0.0) {
                return k;
            }
            const std::size_t count = k1 - k - 1;
            std::size_t best = k + 1;
            double largest = 0.0;
            for (std::size_t i = k + 1; i < m.n; ++i) {
                double* const row = m.a + i * m.stride;
                const double factor = row[k] / pivot;
                row[k] = factor;
                Update(row + k + 1, pivot_row + k + 1, factor, count);
                // The next column's element is final now: search as it passes.
                if (count > 0) {
                    const double magnitude = Magnitude(row[k + 1]);
                    if (i == k + 1 || magnitude > largest) {
                        best = i;
                        largest = magnitude;
                    }
                }
            }
            p = best;
        }
        return k1;
    }

    /// Exchanges columns c0..c1-1 of rows k and pivots[k], for k = s0..s1-1 in turn.
    static void ExchangeColumns(const PivotingLuMatrix& m, std::size_t s0, std::size_t s1,
                                std::size_t c0, std::size_t c1) {
        for (std::size_t k = s0; k < s1; ++k) {
            // The rows of the next exchange lie anywhere below: asked for while this one runs.
            if (k + 1 < s1 && m.pivots[k + 1] != k + 1) {
                const double* const x = m.a + (k + 1) * m.stride;
                const double* const y = m.a + m.pivots[k + 1] * m.stride;
                for (std::size_t c = c0; c < c1; c += 8) {
                    Ops::Prefetch(x + c);
                    Ops::Prefetch(y + c);
                }
            }
            if (m.pivots[k] != k) {
                Exchange(m.a + k * m.stride + c0, m.a + m.pivots[k] * m.stride + c0, c1 - c0);
            }
        }
    }

private:
    // NaN stays NaN, and compares greater than nothing.
    static double Magnitude(double x) { return x < 0.0 ? -x : x; }

    static std::size_t Search(const PivotingLuMatrix& m, std::size_t k) {
        std::size_t best = k;
        double largest = Magnitude(m.a[k * m.stride + k]);
        for (std::size_t i = k + 1; i < m.n; ++i) {
            const double magnitude = Magnitude(m.a[i * m.stride + k]);
            if (magnitude > largest) {
                best = i;
                largest = magnitude;
            }
        }
        return best;
    }

    // Kept apart: inlined with a constant count, GCC 12 warns of an iteration that never runs.
    QUENMAR_NOINLINE static void Exchange(double* x, double* y, std::size_t count) {
        std::size_t c = 0;
        for (; c + kLanes <= count; c += kLanes) {
            const Vec u = Ops::Load(x + c);
            const Vec v = Ops::Load(y + c);
            Ops::Store(x + c, v);
            Ops::Store(y + c, u);
        }
        for (; c < count; ++c) {
            const double u = x[c];
            x[c] = y[c];
            y[c] = u;
        }
    }

    static void Update(double* row, const double* pivot, double factor, std::size_t count) {
        const Vec f = Ops::Broadcast(&factor);
        std::size_t c = 0;
        for (; c + kLanes <= count; c += kLanes) {
            Ops::Store(row + c, Ops::Sub(Ops::Load(row + c), Ops::Mul(f, Ops::Load(pivot + c))));
        }
        for (; c < count; ++c) {
            const double product = factor * pivot[c];
            row[c] = row[c] - product;
        }
    }
};

/// Reports (k + 1, n) for the steps k0..end-1.
inline void ReportPivotingLuSteps(DenseProgress progress, std::size_t k0, std::size_t end,
                                  std::size_t n) {
    for (std::size_t k = k0; k < end; ++k) {
        progress.Report(k + 1, n);
    }
}

/// The blocked factorisation over `Ops`, in blocks of Block steps.
template <class Ops, std::size_t Block> class PivotingLuBlocked {
public:
    PivotingLuBlocked(const PivotingLuMatrix& m, DenseProgress progress,
                      const PivotingLuScratch& scratch)
        : m_(m), progress_(progress),
          scratch_(scratch), main_{scratch.packed_rows, scratch.packed_factors, scratch.threads},
          panel_(main_) {}

    // The exchanges of a block move its own columns at once, those right of it with its
    // updates there, and those left of it, the blocks before, at the end.
    std::size_t Run() {
        if (scratch_.threads > 1 && scratch_.ahead_rows != nullptr) {
            return RunAhead();
        }
        const std::size_t n = m_.n;
        std::size_t end = n;
        for (std::size_t k0 = 0; k0 < n; k0 += Block) {
            const std::size_t k1 = n - k0 > Block ? k0 + Block : n;
            block0_ = k0;
            block1_ = k1;
            end = Factor(k0, k1);
            if (end < k1) {
                return Stop(k0, end);
            }
            if (k1 < n) {
                Update(k0, end, k1, n, main_);
            }
            ReportPivotingLuSteps(progress_, k0, end, n);
        }
        ExchangeLeft(n);
        return n;
    }

private:
    using Vec = typename Ops::Vec;
    static constexpr std::size_t kLanes = 4;
    static constexpr std::size_t kTile = Ops::kConfig.tile_columns;
    static constexpr std::size_t kTileRows = Ops::kConfig.tile_rows;
    static constexpr std::size_t kPanel = Ops::kConfig.panel;
    // Columns of the narrow chunks that finish a range of columns that must not be overrun.
    static constexpr std::size_t kNarrow = 8;
    // Rows below a block go in groups of this many, whatever the tile.
    static constexpr std::size_t kRowGroup = kPivotingLuPaddingRows;
    static constexpr std::size_t kRangeRows = 32;
    // Panels this narrow are factorised by the plain form.
    static constexpr std::size_t kLeaf = 8;
    static_assert(kTile % kLanes == 0 && kPanel % kTile == 0, "panels of whole tiles");
    static_assert(kRowGroup % kTileRows == 0, "groups of whole tiles");
    static_assert(Block % kNarrow == 0 && kLeaf % kNarrow == 0, "halves of whole chunks");

    static std::size_t RoundUp(std::size_t value, std::size_t multiple) {
        return (value + multiple - 1) / multiple * multiple;
    }

    double* Row(std::size_t i) const { return m_.a + i * m_.stride; }

    struct Job;

    // Where a run of updates packs its pivot rows and factors, and the threads it may use.
    struct Packing {
        double* rows;
        double* factors;
        unsigned threads;
    };

    // After a zero pivot at step `end` of the block from k0, the steps before it still reach the
    // columns right of the block: the matrix is then what the plain form leaves.
    std::size_t Stop(std::size_t k0, std::size_t end) {
        if (end > k0 && block1_ < m_.n) {
            Update(k0, end, block1_, m_.n, main_);
        }
        ExchangeLeft(end);
        ReportPivotingLuSteps(progress_, k0, end, m_.n);
        return end;
    }

    // Run() with each next panel factorised while the rest of the block's updates are made. The
    // columns left of each block receive its exchanges beside that work too.
    std::size_t RunAhead() {
        const std::size_t n = m_.n;
        std::size_t k1 = n > Block ? Block : n;
        block0_ = 0;
        block1_ = k1;
        std::size_t end = Factor(0, k1);
        // The later panels run beside other work, on one thread and storage of their own.
        panel_ = {scratch_.ahead_rows, scratch_.ahead_factors, 1u};
        for (std::size_t k0 = 0;;) {
            if (end < k1) {
                return StopAhead(k0, end);
            }
            if (k1 == n) {
                ExchangeLeftOf(k0, n);
                ReportPivotingLuSteps(progress_, k0, n, n);
                return n;
            }
            const std::size_t k2 = n - k1 > Block ? k1 + Block : n;
            end = UpdateAndFactorNext(k0, k1, k2);
            ReportPivotingLuSteps(progress_, k0, k1, n);
            k0 = k1;
            k1 = k2;
        }
    }

    // Stop() where the blocks before k0 already hold the exchanges of the steps before k0.
    std::size_t StopAhead(std::size_t k0, std::size_t end) {
        if (end > k0 && block1_ < m_.n) {
            Update(k0, end, block1_, m_.n, main_);
        }
        ExchangeLeftOf(k0, end);
        ReportPivotingLuSteps(progress_, k0, end, m_.n);
        return end;
    }

    // Columns of the exchanges left of a block that one piece takes.
    static constexpr std::size_t kLeftSpan = Block >= 256 ? Block : 256 / Block * Block;

    // Steps k0..k1-1 on the columns from k1, and the next panel, steps k1..k2-1 on columns
    // k1..k2-1: the pivot rows on the next block's columns (the calling thread: they are few);
    // then one round of the threads for the rows below them and the pivot rows on the columns
    // from k2; then one for the panel beside the rows below on the columns from k2 and the
    // exchanges of steps k0..k1-1 left of k0.
    // \returns what Factor(k1, k2) returns.
    std::size_t UpdateAndFactorNext(std::size_t k0, std::size_t k1, std::size_t k2) {
        const std::size_t n = m_.n;
        Job next;
        Prepare(next, k0, k1, k1, k2, true, main_);
        Job rest;
        const bool has_rest = k2 < n;
        if (has_rest) {
            // Packed after the next block's rows; its factors are the ones `next` packs.
            Prepare(rest, k0, k1, k2, n, true,
                    {main_.rows + next.width * next.steps, main_.factors, main_.threads});
            rest.pack_factors = false;
        }
        for (std::size_t piece = 0; piece < next.column_ranges; ++piece) {
            SolveColumns(&next, piece);
        }
        const unsigned threads = scratch_.threads;
        AheadJob ahead = {this, &next, has_rest ? &rest : nullptr, k0, k1, k2, k1, 0};
        platform::RunInParallel(next.row_ranges + (has_rest ? rest.column_ranges : 0), threads,
                                &NextRowsOrPivotRows, &ahead);
        block0_ = k1;
        block1_ = k2;
        const std::size_t left = (k0 + kLeftSpan - 1) / kLeftSpan;
        ahead.rows = has_rest ? rest.row_ranges : 0;
        platform::RunInParallel(1 + ahead.rows + left, threads, &PanelRowsOrLeft, &ahead);
        return ahead.end;
    }

    struct AheadJob {
        PivotingLuBlocked* kernel;
        Job* next;
        Job* rest;
        std::size_t k0, k1, k2;
        std::size_t end;  // the panel's
        std::size_t rows; // pieces of the rows of `rest` in the second round
    };

    static void NextRowsOrPivotRows(void* context, std::size_t piece) {
        const AheadJob& ahead = *static_cast<const AheadJob*>(context);
        if (piece < ahead.next->row_ranges) {
            UpdateRows(ahead.next, piece);
        } else {
            SolveColumns(ahead.rest, piece - ahead.next->row_ranges);
        }
    }

    // Piece 0 the panel, then the ranges of rows of `rest`, then the left exchanges.
    static void PanelRowsOrLeft(void* context, std::size_t piece) {
        AheadJob& ahead = *static_cast<AheadJob*>(context);
        if (piece == 0) {
            ahead.end = ahead.kernel->Factor(ahead.k1, ahead.k2);
        } else if (piece <= ahead.rows) {
            UpdateRows(ahead.rest, piece - 1);
        } else {
            const std::size_t c0 = (piece - 1 - ahead.rows) * kLeftSpan;
            const std::size_t c1 = ahead.k0 - c0 > kLeftSpan ? c0 + kLeftSpan : ahead.k0;
            PivotingLuPanel<Ops>::ExchangeColumns(ahead.kernel->m_, ahead.k0, ahead.k1, c0, c1);
        }
    }

    // The columns left of k0 receive the exchanges of steps k0..end-1.
    void ExchangeLeftOf(std::size_t k0, std::size_t end) {
        ExchangeJob job = {this, end, k0};
        const std::size_t pieces = (k0 + kLeftSpan - 1) / kLeftSpan;
        platform::RunInParallel(pieces, scratch_.threads, &ExchangeSpan, &job);
    }

    static void ExchangeSpan(void* context, std::size_t piece) {
        const ExchangeJob& job = *static_cast<const ExchangeJob*>(context);
        const std::size_t c0 = piece * kLeftSpan;
        const std::size_t c1 = job.from - c0 > kLeftSpan ? c0 + kLeftSpan : job.from;
        PivotingLuPanel<Ops>::ExchangeColumns(job.kernel->m_, job.from, job.end, c0, c1);
    }

    // Steps k0..k1-1 on columns k0..k1-1, recursively: the left half, its steps on the right
    // half's columns (as the block's on the columns right of the block), then the right half.
    // Every range of columns that ends before column n is a multiple of kNarrow wide.
    std::size_t Factor(std::size_t k0, std::size_t k1) {
        if (k1 - k0 <= kLeaf) {
            return PivotingLuPanel<Ops>::Run(m_, k0, k1, block0_, block1_);
        }
        const std::size_t mid = k0 + RoundUp((k1 - k0) / 2, kNarrow);
        const std::size_t end = Factor(k0, mid);
        if (end > k0) {
            Update(k0, end, mid, k1, panel_);
        }
        if (end < mid) {
            return end;
        }
        return Factor(mid, k1);
    }

    // Steps s0..s1-1 on columns c0..c1-1 of rows s0..n-1, cut into ranges for the threads: the
    // pivot rows s0..s1-1 in ranges of columns, the rows from s1 on in ranges of rows, range r
    // holding rows s1 + start[r] .. s1 + start[r + 1] - 1. The columns go in chunks of kTile,
    // past c1 where c1 is n (into the storage's room), else ending in chunks of kNarrow.
    struct Job {
        PivotingLuBlocked* kernel;
        std::size_t s0, steps, c0;
        bool exchange;       // the columns still need the exchanges of steps s0..s0+steps-1
        bool pack_factors;   // false where another job has packed the same rows' factors
        double* packed_rows; // each range of columns at packed_rows + start * steps
        double* packed_factors;
        unsigned threads;
        std::size_t full_end, width; // chunks of kTile before full_end, of kNarrow to width
        std::size_t column_span, column_ranges;
        std::size_t row_ranges;
        std::size_t start[kDenseMaxRowRanges + 1];
    };

    void Update(std::size_t s0, std::size_t s1, std::size_t c0, std::size_t c1,
                const Packing& packing) {
        Job job;
        Prepare(job, s0, s1, c0, c1, c0 >= block1_, packing);
        platform::RunInParallel(job.column_ranges, job.threads, &SolveColumns, &job);
        platform::RunInParallel(job.row_ranges, job.threads, &UpdateRows, &job);
    }

    void Prepare(Job& job, std::size_t s0, std::size_t s1, std::size_t c0, std::size_t c1,
                 bool exchange, const Packing& packing) {
        // Waking the threads costs about as much as this many updates.
        constexpr double kThreadedUpdates = 2e6;
        const double updates = double(m_.n - s0) * double(c1 - c0) * double(s1 - s0);
        const unsigned threads = updates >= kThreadedUpdates ? packing.threads : 1u;
        job.kernel = this;
        job.s0 = s0;
        job.steps = s1 - s0;
        job.c0 = c0;
        job.exchange = exchange;
        job.pack_factors = true;
        job.packed_rows = packing.rows;
        job.packed_factors = packing.factors;
        job.threads = threads;
        if (c1 == m_.n) {
            job.width = RoundUp(c1 - c0, kTile);
            job.full_end = job.width;
        } else {
            job.width = c1 - c0;
            job.full_end = job.width / kTile * kTile;
            while ((job.width - job.full_end) % kNarrow != 0) {
                job.full_end -= kTile;
            }
        }
        job.column_span = DenseColumnSpan(job.width, threads, kTile, 2);
        job.column_ranges = (job.width + job.column_span - 1) / job.column_span;
        job.row_ranges = CutDenseRowRanges(RoundUp(m_.n - s1, kRowGroup), threads, kRangeRows,
                                           kRowGroup, job.start);
    }

    static std::size_t ChunkWidth(const Job& job, std::size_t cs) {
        return cs < job.full_end ? kTile : kNarrow;
    }

    static void SolveColumns(void* context, std::size_t piece) {
        const Job& job = *static_cast<const Job*>(context);
        const std::size_t c0 = piece * job.column_span;
        const std::size_t c1 = c0 + job.column_span < job.width ? c0 + job.column_span : job.width;
        if (job.exchange) {
            PivotingLuPanel<Ops>::ExchangeColumns(job.kernel->m_, job.s0, job.s0 + job.steps,
                                                  job.c0 + c0, job.c0 + c1);
        }
        // Row after row across the range: each row's part is then read in one stream, where
        // chunk after chunk would wait for each row's first lines anew.
        for (std::size_t r = 0; r < job.steps; ++r) {
            for (std::size_t cs = c0; cs < c1;) {
                if (ChunkWidth(job, cs) == kTile) {
                    job.kernel->template SolveChunkRow<kTile / kLanes>(job, cs, r);
                    cs += kTile;
                } else {
                    job.kernel->template SolveChunkRow<kNarrow / kLanes>(job, cs, r);
                    cs += kNarrow;
                }
            }
        }
    }

    // Pivot row s0 + r on the 4 V columns from c0 + cs, rows s0..s0+r-1 there done: it receives
    // steps s0..s0+r-1, a running chain per element, and is packed at packed_rows + cs * steps,
    // 4 V values a step.
    template <std::size_t V>
    void SolveChunkRow(const Job& job, std::size_t cs, std::size_t r) const {
        constexpr std::size_t W = V * kLanes;
        double* const packed = job.packed_rows + cs * job.steps;
        double* const row = Row(job.s0 + r);
        double* const x = row + job.c0 + cs;
        Vec acc[V];
        for (std::size_t v = 0; v < V; ++v) {
            acc[v] = Ops::Load(x + v * kLanes);
        }
        for (std::size_t t = 0; t < r; ++t) {
            const Vec f = Ops::Broadcast(row + job.s0 + t);
            const double* const u = packed + t * W;
            for (std::size_t v = 0; v < V; ++v) {
                acc[v] = Ops::Sub(acc[v], Ops::Mul(f, Ops::Load(u + v * kLanes)));
            }
        }
        for (std::size_t v = 0; v < V; ++v) {
            Ops::Store(x + v * kLanes, acc[v]);
            Ops::Store(packed + r * W + v * kLanes, acc[v]);
        }
    }

    static void UpdateRows(void* context, std::size_t range) {
        const Job& job = *static_cast<const Job*>(context);
        job.kernel->UpdateRowRange(job, job.start[range], job.start[range + 1]);
    }

    // The rows s1 + r0 .. s1 + r1 - 1: their factors packed in groups of four rows, step after
    // step, then panel by panel of the packed pivot rows, group by group of kTileRows rows.
    void UpdateRowRange(const Job& job, std::size_t r0, std::size_t r1) const {
        const std::size_t steps = job.steps;
        const std::size_t first = job.s0 + steps;
        double* const factors = job.packed_factors;
        for (std::size_t r = r0; job.pack_factors && r < r1; ++r) {
            const double* const row = Row(first + r) + job.s0;
            double* const target = factors + r / kLanes * (kLanes * steps) + r % kLanes;
            for (std::size_t t = 0; t < steps; ++t) {
                target[t * kLanes] = row[t];
            }
        }
        constexpr int R = static_cast<int>(kTileRows);
        for (std::size_t p0 = 0; p0 < job.width; p0 += kPanel) {
            const std::size_t p1 = job.width - p0 > kPanel ? p0 + kPanel : job.width;
            for (std::size_t g = r0; g < r1; g += kTileRows) {
                double* destination[kTileRows];
                for (std::size_t r = 0; r < kTileRows; ++r) {
                    destination[r] = Row(first + g + r) + job.c0;
                }
                const double* const low = factors + g * steps;
                const double* const high = low + kLanes * steps;
                std::size_t cs = p0;
                for (; cs < p1 && cs < job.full_end; cs += kTile) {
                    Ops::template FullTile<R>(destination, cs, job.packed_rows + cs * steps, low,
                                              high, steps);
                }
                for (; cs < p1; cs += kNarrow) {
                    NarrowTile<R>(destination, cs, job.packed_rows + cs * steps, low, high, steps);
                }
            }
        }
    }

    // R rows x kNarrow columns, as FullTile does it: x - factor * pivot, step after step.
    template <int R>
    static void NarrowTile(double* const* destination, std::size_t cs, const double* packed,
                           const double* low, const double* high, std::size_t steps) {
        constexpr std::size_t V = kNarrow / kLanes;
        Vec acc[R][V];
        for (int r = 0; r < R; ++r) {
            for (std::size_t v = 0; v < V; ++v) {
                acc[r][v] = Ops::Load(destination[r] + cs + v * kLanes);
            }
        }
        for (std::size_t t = 0; t < steps; ++t) {
            Vec pivot[V];
            for (std::size_t v = 0; v < V; ++v) {
                pivot[v] = Ops::Load(packed + t * kNarrow + v * kLanes);
            }
            for (int r = 0; r < R; ++r) {
                const double* const f = r < 4 ? low + t * kLanes + r : high + t * kLanes + (r - 4);
                const Vec g = Ops::Broadcast(f);
                for (std::size_t v = 0; v < V; ++v) {
                    acc[r][v] = Ops::Sub(acc[r][v], Ops::Mul(g, pivot[v]));
                }
            }
        }
        for (int r = 0; r < R; ++r) {
            for (std::size_t v = 0; v < V; ++v) {
                Ops::Store(destination[r] + cs + v * kLanes, acc[r][v]);
            }
        }
    }

    // The columns of each block before the one that holds step `end`, or before n, receive the
    // exchanges of the steps after their block, up to `end`, block by block in parallel.
    void ExchangeLeft(std::size_t end) {
        const std::size_t blocks = end / Block;
        ExchangeJob job = {this, end, 0};
        platform::RunInParallel(blocks, end >= kThreadedExchanges ? scratch_.threads : 1u,
                                &ExchangeBlock, &job);
    }

    struct ExchangeJob {
        PivotingLuBlocked* kernel;
        std::size_t end;
        std::size_t from; // ExchangeLeftOf(): its k0
    };

    // Below this many steps the exchanges are too few to wake the threads for.
    static constexpr std::size_t kThreadedExchanges = 1024;

    static void ExchangeBlock(void* context, std::size_t block) {
        const ExchangeJob& job = *static_cast<const ExchangeJob*>(context);
        const std::size_t c0 = block * Block;
        PivotingLuPanel<Ops>::ExchangeColumns(job.kernel->m_, c0 + Block, job.end, c0, c0 + Block);
    }

    const PivotingLuMatrix m_;
    const DenseProgress progress_;
    const PivotingLuScratch& scratch_;
    const Packing main_;
    Packing panel_; // the panels' updates: main_, or the lookahead's storage and one thread
    std::size_t block0_ = 0;
    std::size_t block1_ = 0;
};

/// \brief The factorisation with the operations `Ops`: blocked in blocks of `block` steps
///        (a size the kernels are not built for runs as the largest), or without blocks where
///        `scratch` is null.
template <class Ops, std::size_t K = 0>
std::size_t RunPivotingLu(const PivotingLuMatrix& m, DenseProgress progress,
                          const PivotingLuScratch* scratch, std::size_t block) {
    if (m.n == 0) {
        return 0;
    }
    if (scratch == nullptr) {
        const std::size_t end = PivotingLuPanel<Ops>::Run(m, 0, m.n, 0, m.n);
        ReportPivotingLuSteps(progress, 0, end, m.n);
        return end;
    }
    constexpr std::size_t kCount = sizeof kPivotingLuBlockSizes / sizeof kPivotingLuBlockSizes[0];
    constexpr std::size_t kBlock = kPivotingLuBlockSizes[K];
    if constexpr (K + 1 < kCount) {
        if (block != kBlock) {
            return RunPivotingLu<Ops, K + 1>(m, progress, scratch, block);
        }
    }
    return PivotingLuBlocked<Ops, kBlock>(m, progress, *scratch).Run();
}

} // namespace quenmar::equation_group
