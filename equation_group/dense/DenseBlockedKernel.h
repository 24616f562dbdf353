// Library-internal: the blocked elimination, written once over a small set of 4-lane vector
// operations and two micro-kernels, for the portable, the AVX2 and the AVX-512 translation units
// (the macro-kernel; see docs/dense-kernels.md).
//
// Include it only from a unit that instantiates it with operations of its own declared in an
// unnamed namespace: the instantiation then stays local to that unit, so that code compiled for
// AVX2 can never be chosen by the linker for a caller on a processor without it. For the same
// reason it uses nothing from the standard library.
//
// How a block of pivots i0..i1-1 is eliminated, in five phases, each element receiving exactly
// the operations of the plain form in the same order:
// 1. The plain algorithm runs on the block's own rows and columns (and column 0), fixing the
//    pivots, their replacements and which of these rows each step skips; each pivot row is saved
//    as it stood at its own step.
// 2. The same rows get their columns right of the block, in register tiles of 4 rows, and those
//    columns of each pivot row are saved, packed for the register tiles of phase 4, as they stood
//    at the row's own step.
// 3. Every other row, four at a time in the vector lanes, runs the block's steps on the block's
//    columns and column 0, which yields its factor (a true division) and whether it is skipped at
//    each step; the rows are then partitioned into those updated at every step and the others.
// 4. Those rows' columns right of the block receive the block's updates in the register tiles of
//    the operations' configuration (4 rows x 12 columns, or 8 rows x 24), one step after another,
//    multiply then subtract; a skipped step leaves the element untouched (not a product with a
//    factor of 0: -0 - 0 * x gives +0, 0 * inf NaN). Rows skipped at some steps go in groups
//    through the stretches of steps their rows take, leaving out the steps none of them takes,
//    unmasked where all take every step and masked where not, so that systems that start
//    sparse keep the tiles' pace.
// 5. The zero-pivot messages and progress calls of the block are made, in the plain order.
// Phases 3 and 4 of a row touch that row alone, and phase 2 of a chunk of columns that chunk
// alone, so with several threads the other rows, and the pivot rows' chunks, are cut into ranges
// that the threads take in any order (DenseRanges.h); each element still gets the same
// operations. Phases 2 and 3 need phase 1 alone and run in one job, phase 4 needs both and runs
// in a second; phases 1 and 5 run on the calling thread.
#pragma once

#include "equation_group/dense/DenseEliminationBlocked.h"
#include "equation_group/dense/DenseKernelConfig.h"
#include "equation_group/dense/DenseMicroKernels.h"
#include "equation_group/dense/DenseRanges.h"
#include "equation_group/dense/DenseThresholds.h"
#include "support/NoInline.h"
#include "support/WorkerPool.h"

#include <cstddef>

namespace quenmar::equation_group {

/// \brief The blocked elimination over the vector operations `Ops`.
///
/// Ops provides a 4-lane vector of doubles `Vec` and static Load, Store (unaligned), Broadcast
/// (from memory), Mul, Sub, Div, NotZero (the lanes where the zero test fails, as a mask that
/// Select and Bits take and that may be stored and broadcast like a double), Select(mask, yes,
/// no), Bits (bit q set where lane q of the mask is set), Transpose (of four vectors as the rows
/// of a 4 x 4 matrix) and Prefetch (a hint, with no effect on any value).
///
/// kConfig is the DenseKernelConfig of the instruction set: its tile shape and panel width. The
/// two micro-kernels that take almost all of the work come from Ops as well, so that the
/// macro-kernel below holds no choice of instruction set:
/// - FullTile<R>(destination, cs, packed, low, high, nb) for R = 4 and R = kConfig.tile_rows:
///   R rows x kConfig.tile_columns columns of the trailing update, every row updated at every
///   step (see DenseFourLaneMicroKernels::FullTile; rows 4 to 7 take their factors from high);
/// - FullSteps(x0, x1, run, t, end), phase 3's runs of steps that update all eight rows of a pass
///   (see DenseFourLaneMicroKernels::FullSteps);
/// - where kConfig.tile_rows is 8, MaskedTile<8>(destination, cs, packed, low, high, take, nb):
///   FullTile<8> in which row r takes step t only where take[8 t + r] has all bits set.
template <class Ops, std::size_t Block> class DenseBlockedKernel {
public:
    DenseBlockedKernel(double* a, unsigned n, DenseProgress progress,
                       const DenseBlockedScratch& scratch)
        : a_(a), n_(n), stride_(std::size_t(n) + 2), progress_(progress), scratch_(scratch) {}

    void Run() {
        for (std::size_t i0 = 1; i0 <= n_; i0 += kB) {
            const std::size_t i1 = n_ + 1 - i0 > kB ? i0 + kB : n_ + 1;
            EliminatePivotRows(i0, i1);
            BlockJob job;
            CutBlock(i0, i1, job);
            platform::RunInParallel(job.column_ranges + job.row_ranges, scratch_.threads,
                                    &PivotColumnsOrRowFactors, &job);
            platform::RunInParallel(job.row_ranges, scratch_.threads, &UpdateRowRange, &job);
            Report(i0, i1);
        }
    }

private:
    using Vec = typename Ops::Vec;
    static_assert(Block >= 1 && Block <= kDenseBlockSize, "the scratch holds blocks up to this");
    static constexpr std::size_t kB = Block;
    static constexpr std::size_t kLanes = 4;
    static constexpr std::size_t kT = kDenseTileRows;
    static constexpr const DenseKernelConfig& kConfig = Ops::kConfig;
    static constexpr std::size_t kTile = kConfig.tile_columns;  // columns of a full register tile
    static constexpr std::size_t kTileRows = kConfig.tile_rows; // rows of the widest full tile
    static constexpr std::size_t kPanel = kConfig.panel;
    static_assert(kConfig.tile_rows == kDenseTileRows || kConfig.tile_rows == 2 * kDenseTileRows,
                  "full tiles of one or two groups of rows");
    static_assert(kTile % (3 * kLanes) == 0, "full tiles of whole 12-column chunks");
    static_assert(kPanel % kTile == 0, "panels of whole tiles");

    // The rows of one range of the other rows, partitioned by phase 3 for phase 4, in the
    // scratch's places for the range's first row: ranges that start at a multiple of kT share no
    // place.
    struct RowLists {
        unsigned* full_rows;
        unsigned* mixed_rows;
        double* full_factors;
        double* mixed_factors;
        double* mixed_masks;
        unsigned char* mixed_take;
        unsigned char* mixed_plans;
        std::size_t full_count;
        std::size_t mixed_count;
    };

    // Bytes of a group's plan (see MixedGroup): its number of stretches, at most one for each
    // step, and three for each.
    static constexpr std::size_t kPlanBytes = kDenseMixedPlanBytes;
    static_assert(kPlanBytes >= 1 + 3 * kB && kB < 256, "a plan holds a stretch for each step");

    // Other rows a range holds at least: whole passes of phase 3, and enough of them that each
    // range reuses the packed pivot rows of a panel over many rows.
    static constexpr std::size_t kRangeRows = 32;
    // Full tiles of columns a range of phase 2 holds at least.
    static constexpr std::size_t kPivotRangeTiles = 2;

    // A block's work cut into ranges for the threads. Phases 2 and 3 depend on phase 1 alone,
    // so one job runs both: phase 2 in ranges of `column_span` trailing columns, then phase 3
    // in ranges of other rows, range r holding rows start[r]..start[r + 1] - 1; a second job
    // runs phase 4 on the same ranges of rows, with the lists phase 3 left.
    struct BlockJob {
        DenseBlockedKernel* kernel;
        std::size_t i0, i1;
        std::size_t column_span, column_ranges;
        std::size_t row_ranges;
        std::size_t start[kDenseMaxRowRanges + 1];
        std::size_t full_count[kDenseMaxRowRanges];
        std::size_t mixed_count[kDenseMaxRowRanges];
    };

    // Ranges of rows start at whole passes of phase 3, so that no two share a place in the
    // scratch. Each chunk of columns is independent of the others; ranges of whole chunks of
    // kTile columns, the last with the narrower ones, cut them as one range does.
    void CutBlock(std::size_t i0, std::size_t i1, BlockJob& job) {
        static_assert(kB % kT == 0, "a block is made of whole tiles");
        static_assert(kPassRows % kT == 0, "ranges start at whole tiles");
        const std::size_t width = n_ + 1 - i1;
        job.kernel = this;
        job.i0 = i0;
        job.i1 = i1;
        job.column_span = DenseColumnSpan(width, scratch_.threads, kTile, kPivotRangeTiles);
        job.column_ranges = (width + job.column_span - 1) / job.column_span;
        job.row_ranges =
            CutDenseRowRanges(n_ - (i1 - i0), scratch_.threads, kRangeRows, kPassRows, job.start);
    }

    // The lists of range `range` of rows, in its places of the scratch.
    RowLists ListsOf(const BlockJob& job, std::size_t range) const {
        const std::size_t k0 = job.start[range];
        const DenseBlockedScratch& s = scratch_;
        return {s.full_rows + k0,
                s.mixed_rows + k0,
                s.full_factors + k0 * kB,
                s.mixed_factors + k0 * kB,
                s.mixed_masks + k0 * kB,
                s.mixed_take + k0 * kB,
                s.mixed_plans + k0 / kT * kPlanBytes,
                0,
                0};
    }

    // Phase 2 on a range of columns, or phase 3 on a range of rows.
    static void PivotColumnsOrRowFactors(void* context, std::size_t piece) {
        BlockJob& job = *static_cast<BlockJob*>(context);
        DenseBlockedKernel& kernel = *job.kernel;
        if (piece < job.column_ranges) {
            const std::size_t c0 = piece * job.column_span;
            kernel.UpdatePivotChunks(job.i0, job.i1, c0, c0 + job.column_span);
            return;
        }
        const std::size_t range = piece - job.column_ranges;
        RowLists lists = kernel.ListsOf(job, range);
        kernel.ComputeRowFactors(job.i0, job.i1, job.start[range], job.start[range + 1], lists);
        job.full_count[range] = lists.full_count;
        job.mixed_count[range] = lists.mixed_count;
    }

    // Phase 4 on a range of rows.
    static void UpdateRowRange(void* context, std::size_t range) {
        const BlockJob& job = *static_cast<const BlockJob*>(context);
        DenseBlockedKernel& kernel = *job.kernel;
        RowLists lists = kernel.ListsOf(job, range);
        lists.full_count = job.full_count[range];
        lists.mixed_count = job.mixed_count[range];
        kernel.UpdateRowTails(job.i1, job.i1 - job.i0, lists);
    }

    double* Row(std::size_t r) const { return a_ + r * stride_; }

    // Phase 1: the plain algorithm on the block's rows, over column 0 and the block's columns.
    // Records each row's factors and skips in the order of phase 2's tiles.
    void EliminatePivotRows(std::size_t i0, std::size_t i1) {
        const std::size_t nb = i1 - i0;
        for (std::size_t t = 0; t < nb; ++t) {
            double* const pivot_row = Row(i0 + t);
            const std::size_t i = i0 + t;
            scratch_.replaced[t] = 0;
            if (IsZero(pivot_row[i])) {
                scratch_.replaced[t] = 1;
                scratch_.zero_pivots[t] = pivot_row[i];
                pivot_row[i] = kDensePivotReplacement;
            }
            scratch_.pivots[t] = pivot_row[i];
            double* const head = scratch_.pivot_heads + t * (kB + 1);
            head[0] = pivot_row[0];
            for (std::size_t c = t; c < nb; ++c) {
                head[1 + c] = pivot_row[i0 + c];
            }
            for (std::size_t r0 = 0; r0 < nb; r0 += kT) {
                scratch_.block_active[r0 / kT * kB + t] = 0;
            }
            for (std::size_t r = 0; r < nb; ++r) {
                double* const row = Row(i0 + r);
                if (r == t || IsZero(row[i])) {
                    continue;
                }
                const double factor = row[i] / scratch_.pivots[t];
                scratch_.block_active[r / kT * kB + t] |=
                    static_cast<unsigned char>(1u << (r % kT));
                scratch_.block_factors[r / kT * (kB * kT) + t * kT + r % kT] = factor;
                for (std::size_t c = t; c < nb; ++c) {
                    const double product = factor * head[1 + c];
                    row[i0 + c] = row[i0 + c] - product;
                }
                const double product = factor * head[0];
                row[0] = row[0] - product;
            }
        }
    }

    // The trailing columns i1..n are cut into chunks of kTile columns, then one of 8 and one of 4
    // as far as they fill, then single columns; the packed pivot rows of the chunk that starts at
    // offset `cs` lie at pivot_tails + cs * nb, step after step, w values each.
    static std::size_t ChunkWidth(std::size_t cs, std::size_t width) {
        const std::size_t left = width - cs;
        return left >= kTile ? kTile : left >= 8 ? 8 : left >= kLanes ? kLanes : 1;
    }

    // Phase 2: the block's rows right of the block, saving each pivot row at its own step, chunk
    // by chunk. In a first pass, each tile of four pivot rows takes the steps of the rows above
    // it, whose saved values are complete, then its own steps, saving each of its rows as its
    // step comes; in a second pass, the steps of the rows below it. Only the last block can be
    // shorter than kB, and it has no columns to its right: the tiles are always full.
    // The chunks that start at offsets c0..c1-1 of the trailing columns.
    void UpdatePivotChunks(std::size_t i0, std::size_t i1, std::size_t c0, std::size_t c1) const {
        const std::size_t nb = i1 - i0;
        const std::size_t width = n_ + 1 - i1;
        for (std::size_t cs = c0; cs < width && cs < c1;) {
            const std::size_t w = ChunkWidth(cs, width);
            double* const packed = scratch_.pivot_tails + cs * nb;
            if (w == 1) {
                PivotColumn(i0, i1 + cs, nb, packed);
            } else {
                for (int pass = 0; pass < 2; ++pass) {
                    for (std::size_t r0 = 0; r0 < nb; r0 += kT) {
                        const PivotSteps steps = {r0, pass == 0 ? 0 : r0 + kT,
                                                  pass == 0 ? r0 + kT : nb};
                        if (steps.t0 < steps.t1) {
                            PivotTileOf(w, i0 + r0, i1 + cs, packed, steps);
                        }
                    }
                }
            }
            cs += w;
        }
    }

    // Which steps a tile of four pivot rows takes in phase 2: the tile holds the block's rows
    // r0..r0+3, and takes the steps t0..t1-1.
    struct PivotSteps {
        std::size_t r0;
        std::size_t t0;
        std::size_t t1;
    };

    void PivotTileOf(std::size_t w, std::size_t first_row, std::size_t column, double* packed,
                     const PivotSteps& steps) const {
        const std::size_t r0 = steps.r0;
        constexpr int R = static_cast<int>(kT);
        double* destination[R];
        for (int r = 0; r < R; ++r) {
            destination[r] = Row(first_row + static_cast<std::size_t>(r)) + column;
        }
        const double* const factors = scratch_.block_factors + r0 / kT * (kB * kT);
        const unsigned char* const bits = scratch_.block_active + r0 / kT * kB;
        if (w == kTile) {
            PivotTile<R, kTile / kLanes>(destination, packed, factors, bits, steps);
        } else if (w == 8) {
            PivotTile<R, 2>(destination, packed, factors, bits, steps);
        } else {
            PivotTile<R, 1>(destination, packed, factors, bits, steps);
        }
    }

    // The steps on four pivot rows x V vectors. Runs of steps that update all four rows go to
    // the register tiles of phase 4; they save none of the rows, as no row is updated at its own
    // step.
    template <int R, int V>
    static void PivotTile(double* const* destination, double* packed, const double* factors,
                          const unsigned char* bits, const PivotSteps& steps) {
        const std::size_t t1 = steps.t1;
        static_assert(R == static_cast<int>(kT), "pivot rows come in whole tiles");
        constexpr std::size_t w = V * kLanes;
        constexpr unsigned every = (1u << kT) - 1;
        for (std::size_t t = steps.t0; t < t1;) {
            std::size_t end = t;
            while (end < t1 && bits[end] == every) {
                ++end;
            }
            if (end == t) {
                PivotStep<V>(destination, packed, factors, bits, steps.r0, t);
                ++t;
                continue;
            }
            if constexpr (w == kTile) {
                FullTiles<R>(destination, 0, kTile, packed + t * w, factors + t * kT, end - t,
                             nullptr, 0);
            } else {
                Tile<R, V, false>(destination, 0, packed + t * w, w, factors + t * kT, nullptr,
                                  end - t);
            }
            t = end;
        }
    }

    // Step t on four pivot rows x V vectors in memory; a row whose own step it is is saved first.
    template <int V>
    static void PivotStep(double* const* destination, double* packed, const double* factors,
                          const unsigned char* bits, std::size_t r0, std::size_t t) {
        double* const pivot_values = packed + t * (V * kLanes);
        if (t >= r0 && t < r0 + kT) {
            const double* const own = destination[t - r0];
            for (int v = 0; v < V; ++v) {
                Ops::Store(pivot_values + v * kLanes, Ops::Load(own + v * kLanes));
            }
        }
        const unsigned active = bits[t];
        if (active == 0) {
            return;
        }
        Vec pivot[V];
        for (int v = 0; v < V; ++v) {
            pivot[v] = Ops::Load(pivot_values + v * kLanes);
        }
        for (std::size_t r = 0; r < kT; ++r) {
            if (((active >> r) & 1u) == 0) {
                continue;
            }
            const Vec g = Ops::Broadcast(factors + t * kT + r);
            double* const row = destination[r];
            for (int v = 0; v < V; ++v) {
                Ops::Store(row + v * kLanes,
                           Ops::Sub(Ops::Load(row + v * kLanes), Ops::Mul(g, pivot[v])));
            }
        }
    }

    // A single column, step after step.
    void PivotColumn(std::size_t i0, std::size_t column, std::size_t nb, double* packed) const {
        for (std::size_t t = 0; t < nb; ++t) {
            packed[t] = Row(i0 + t)[column];
            for (std::size_t r = 0; r < nb; ++r) {
                if (((scratch_.block_active[r / kT * kB + t] >> (r % kT)) & 1u) == 0) {
                    continue;
                }
                const double factor = scratch_.block_factors[r / kT * (kB * kT) + t * kT + r % kT];
                double& x = Row(i0 + r)[column];
                const double product = factor * packed[t];
                x = x - product;
            }
        }
    }

    // The k-th row (0-based) outside the block i0..i1-1.
    static std::size_t OtherRow(std::size_t k, std::size_t i0, std::size_t nb) {
        return k + 1 < i0 ? k + 1 : k + 1 + nb;
    }

    // Phase 3: the block's steps on column 0 and the block's columns of the other rows k0..k1-1.
    // Eight rows at a time, two vectors of four lanes, so that the two chains of divisions
    // overlap; records each row's factors and skips and partitions the rows by them.
    void ComputeRowFactors(std::size_t i0, std::size_t i1, std::size_t k0, std::size_t k1,
                           RowLists& lists) {
        const std::size_t nb = i1 - i0;
        for (std::size_t k = k0; k < k1; k += kPassRows) {
            PrefetchHeads(k + 2 * kPassRows, k1, i0, i1);
            const std::size_t count = k1 - k < kPassRows ? k1 - k : kPassRows;
            Pass pass;
            for (std::size_t q = 0; q < kPassRows; ++q) {
                pass.number[q] = q < count ? OtherRow(k + q, i0, nb) : 0;
                // A missing row reads zeros, so that it is skipped at every step.
                pass.row[q] = q < count ? Row(pass.number[q]) : scratch_.zero_row;
            }
            std::size_t cb = 0;
            for (; cb + kLanes <= nb; cb += kLanes) {
                StepColumns<kLanes>(pass, i0, cb);
            }
            switch (nb - cb) {
            case 3:
                StepColumns<3>(pass, i0, cb);
                break;
            case 2:
                StepColumns<2>(pass, i0, cb);
                break;
            case 1:
                StepColumns<1>(pass, i0, cb);
                break;
            default:
                break;
            }
            StepConstantTerms(pass, nb);
            for (std::size_t g = 0; g < kPass; ++g) {
                PartitionRows(pass, g, count, nb, lists);
            }
        }
    }

    static constexpr std::size_t kPass = 2;                  // vectors of rows a pass holds
    static constexpr std::size_t kPassRows = kPass * kLanes; // rows a pass of phase 3 handles

    struct Pass {
        std::size_t number[kPassRows];
        double* row[kPassRows];
        double factors[kPass][kB * kLanes]; // step t of lane q at [t * kLanes + q]
        double masks[kPass][kB * kLanes];
        int bits[kPass][kB];
    };

    // The rows a later pass will read, which are far apart in memory.
    void PrefetchHeads(std::size_t k, std::size_t others, std::size_t i0, std::size_t i1) const {
        for (std::size_t q = k; q < k + kPassRows && q < others; ++q) {
            const double* const row = Row(OtherRow(q, i0, i1 - i0));
            Ops::Prefetch(row);
            for (std::size_t c = i0; c < i1; c += 8) {
                Ops::Prefetch(row + c);
            }
            Ops::Prefetch(row + i1 - 1);
        }
    }

    // The block's columns cb..cb+W-1 (W <= 4) of the pass's rows, in registers: first the steps
    // before them, whose factors are known, then their own steps, which make the factors. The
    // two vectors of rows are written out, so that the compiler keeps them in registers.
    template <std::size_t W> void StepColumns(Pass& pass, std::size_t i0, std::size_t cb) {
        static_assert(kPass == 2, "the pass is written for two vectors of rows");
        Vec x0[kLanes];
        Vec x1[kLanes];
        LoadColumns(pass.row, i0 + cb, W, x0);
        LoadColumns(pass.row + kLanes, i0 + cb, W, x1);
        const double* const heads = scratch_.pivot_heads + 1 + cb;
        for (std::size_t t = 0; t < cb; ++t) {
            // FullSteps takes the vectors through memory: called only where a run starts, not at
            // each of the many steps that skip rows of a system that starts sparse.
            if constexpr (W == kLanes) {
                if ((pass.bits[0][t] & pass.bits[1][t]) == (1 << kLanes) - 1) {
                    t = FullSteps(x0, x1, pass, heads, t, cb);
                    if (t == cb) {
                        break;
                    }
                }
            }
            StepGroup<W, 0>(x0, pass, 0, t, heads + t * (kB + 1));
            StepGroup<W, 0>(x1, pass, 1, t, heads + t * (kB + 1));
        }
        FactorColumn<W, 0>(x0, x1, pass, cb);
        if constexpr (W > 1) {
            FactorColumn<W, 1>(x0, x1, pass, cb);
        }
        if constexpr (W > 2) {
            FactorColumn<W, 2>(x0, x1, pass, cb);
        }
        if constexpr (W > 3) {
            FactorColumn<W, 3>(x0, x1, pass, cb);
        }
        StoreColumns(pass.row, i0 + cb, W, x0);
        StoreColumns(pass.row + kLanes, i0 + cb, W, x1);
    }

    // Steps t.. before `end` on four columns that update every row of the pass, with no masks
    // and each pivot value loaded once; returns the first step that does not. Kept apart, so
    // that the compiler keeps the eight vectors in registers.
    QUENMAR_NOINLINE static std::size_t FullSteps(Vec* x0, Vec* x1, const Pass& pass,
                                                  const double* heads, std::size_t t,
                                                  std::size_t end) {
        const DenseStepRun run = {
            {pass.factors[0], pass.factors[1]}, {pass.bits[0], pass.bits[1]}, heads, kB + 1};
        return Ops::FullSteps(x0, x1, run, t, end);
    }

    // Step cb + J of both vectors of rows, which makes its factors from column J.
    template <std::size_t W, std::size_t J>
    void FactorColumn(Vec* x0, Vec* x1, Pass& pass, std::size_t cb) const {
        const std::size_t t = cb + J;
        const double* const head = scratch_.pivot_heads + t * (kB + 1) + 1 + cb;
        const Vec pivot = Ops::Broadcast(scratch_.pivots + t);
        const Vec active0 = Ops::NotZero(x0[J]);
        const Vec active1 = Ops::NotZero(x1[J]);
        const Vec f0 = Ops::Div(x0[J], pivot);
        const Vec f1 = Ops::Div(x1[J], pivot);
        Ops::Store(pass.factors[0] + t * kLanes, f0);
        Ops::Store(pass.factors[1] + t * kLanes, f1);
        Ops::Store(pass.masks[0] + t * kLanes, active0);
        Ops::Store(pass.masks[1] + t * kLanes, active1);
        pass.bits[0][t] = Ops::Bits(active0);
        pass.bits[1][t] = Ops::Bits(active1);
        StepGroup<W, J>(x0, pass, 0, t, head);
        StepGroup<W, J>(x1, pass, 1, t, head);
    }

    // Step t on columns From..W-1 of vector g of the pass's rows.
    template <std::size_t W, std::size_t From>
    static void StepGroup(Vec* x, const Pass& pass, std::size_t g, std::size_t t,
                          const double* head) {
        const int bits = pass.bits[g][t];
        if (bits == 0) {
            return;
        }
        const Vec f = Ops::Load(pass.factors[g] + t * kLanes);
        const Vec active = Ops::Load(pass.masks[g] + t * kLanes);
        for (std::size_t c = From; c < W; ++c) {
            x[c] = Step(x[c], f, active, bits, head + c);
        }
    }

    // Column 0 receives every step of the block; the two vectors of rows side by side, so that
    // their chains of steps overlap.
    void StepConstantTerms(Pass& pass, std::size_t nb) {
        static_assert(kPass == 2, "the pass is written for two vectors of rows");
        double* const* const row = pass.row;
        const double values0[kLanes] = {row[0][0], row[1][0], row[2][0], row[3][0]};
        const double values1[kLanes] = {row[4][0], row[5][0], row[6][0], row[7][0]};
        Vec x0 = Ops::Load(values0);
        Vec x1 = Ops::Load(values1);
        for (std::size_t t = 0; t < nb; ++t) {
            const double* const head = scratch_.pivot_heads + t * (kB + 1);
            const int bits0 = pass.bits[0][t];
            const int bits1 = pass.bits[1][t];
            if (bits0 != 0) {
                x0 = Step(x0, Ops::Load(pass.factors[0] + t * kLanes),
                          Ops::Load(pass.masks[0] + t * kLanes), bits0, head);
            }
            if (bits1 != 0) {
                x1 = Step(x1, Ops::Load(pass.factors[1] + t * kLanes),
                          Ops::Load(pass.masks[1] + t * kLanes), bits1, head);
            }
        }
        double result[kPassRows];
        Ops::Store(result, x0);
        Ops::Store(result + kLanes, x1);
        for (std::size_t q = 0; q < kPassRows; ++q) {
            row[q][0] = result[q];
        }
    }

    // x - f * pivot in the lanes where the row is updated at this step.
    static Vec Step(Vec x, Vec f, Vec active, int bits, const double* pivot) {
        const Vec updated = Ops::Sub(x, Ops::Mul(f, Ops::Broadcast(pivot)));
        return bits == (1 << kLanes) - 1 ? updated : Ops::Select(active, updated, x);
    }

    // Lane q of x[c] = row[q][column + c], c < w.
    static void LoadColumns(double* const* row, std::size_t column, std::size_t w, Vec* x) {
        if (w == kLanes) {
            for (std::size_t q = 0; q < kLanes; ++q) {
                x[q] = Ops::Load(row[q] + column);
            }
            Ops::Transpose(x[0], x[1], x[2], x[3]);
            return;
        }
        for (std::size_t c = 0; c < w; ++c) {
            const double values[kLanes] = {row[0][column + c], row[1][column + c],
                                           row[2][column + c], row[3][column + c]};
            x[c] = Ops::Load(values);
        }
    }

    static void StoreColumns(double* const* row, std::size_t column, std::size_t w, Vec* x) {
        if (w == kLanes) {
            Ops::Transpose(x[0], x[1], x[2], x[3]);
            for (std::size_t q = 0; q < kLanes; ++q) {
                Ops::Store(row[q] + column, x[q]);
            }
            return;
        }
        for (std::size_t c = 0; c < w; ++c) {
            double values[kLanes];
            Ops::Store(values, x[c]);
            for (std::size_t q = 0; q < kLanes; ++q) {
                row[q][column + c] = values[q];
            }
        }
    }

    // Appends the real rows of vector g of the pass to the full or the mixed rows, with their
    // factors (and masks) stored tile by tile, step after step, so that a tile finds those of
    // its rows side by side. Rows skipped at every step need nothing more.
    static void PartitionRows(const Pass& pass, std::size_t g, std::size_t count, std::size_t nb,
                              RowLists& lists) {
        std::size_t& full_count = lists.full_count;
        std::size_t& mixed_count = lists.mixed_count;
        int every = (1 << kLanes) - 1;
        int some = 0;
        for (std::size_t t = 0; t < nb; ++t) {
            every &= pass.bits[g][t];
            some |= pass.bits[g][t];
        }
        const std::size_t first = g * kLanes;
        if (every == (1 << kLanes) - 1 && full_count % kT == 0 && count >= first + kLanes) {
            // Four full rows that start a tile: the factors are already in the tile's order.
            static_assert(kT == kLanes, "a pass's vector of rows fills one tile");
            double* const target = lists.full_factors + full_count * kB;
            for (std::size_t i = 0; i < nb * kLanes; ++i) {
                target[i] = pass.factors[g][i];
            }
            for (std::size_t q = 0; q < kLanes; ++q) {
                lists.full_rows[full_count++] = static_cast<unsigned>(pass.number[first + q]);
            }
            return;
        }
        for (std::size_t q = 0; q < kLanes && first + q < count; ++q) {
            const unsigned number = static_cast<unsigned>(pass.number[first + q]);
            if ((every >> q) & 1) {
                Record(lists.full_factors, nullptr, full_count, pass, g, q, nb);
                lists.full_rows[full_count++] = number;
            } else if ((some >> q) & 1) {
                Record(lists.mixed_factors, lists.mixed_masks, mixed_count, pass, g, q, nb);
                lists.mixed_rows[mixed_count++] = number;
            }
        }
    }

    static void Record(double* tile_factors, double* tile_masks, std::size_t position,
                       const Pass& pass, std::size_t g, std::size_t q, std::size_t nb) {
        const std::size_t base = position / kT * (kB * kT) + position % kT;
        for (std::size_t t = 0; t < nb; ++t) {
            tile_factors[base + t * kT] = pass.factors[g][t * kLanes + q];
        }
        if (tile_masks != nullptr) {
            for (std::size_t t = 0; t < nb; ++t) {
                tile_masks[base + t * kT] = pass.masks[g][t * kLanes + q];
            }
        }
    }

    // Phase 4: the columns right of the block of the rows partitioned in phase 3, panel by panel.
    void UpdateRowTails(std::size_t i1, std::size_t nb, const RowLists& lists) {
        const std::size_t width = n_ + 1 - i1;
        for (std::size_t p0 = 0; p0 < width; p0 += kPanel) {
            const Panel panel = {i1, nb, p0, width - p0 > kPanel ? p0 + kPanel : width, width};
            UpdateRows(lists.full_rows, lists.full_count, lists.full_factors, panel);
            UpdateMixedRows(lists, panel);
        }
    }

    // The part of phase 4 one pass over the rows takes: the trailing columns start at i1 and
    // are `width` wide; the pass updates their columns p0..p1-1 (counted from i1) with the nb
    // steps of the block.
    struct Panel {
        std::size_t i1;
        std::size_t nb;
        std::size_t p0;
        std::size_t p1;
        std::size_t width;
    };

    // Rows updated at every step fill the widest full tiles first, where those hold more than
    // one group; then every row goes through the tiles of one group.
    void UpdateRows(const unsigned* rows, std::size_t count, const double* factors,
                    const Panel& panel) {
        std::size_t g = 0;
        if constexpr (kTileRows > kT) {
            for (; count - g >= kTileRows; g += kTileRows) {
                UpdateWideGroup(rows + g, rows + g + kTileRows, count - g - kTileRows,
                                factors + g * kB, panel);
            }
        }
        for (; g < count; g += kT) {
            const std::size_t next = g + kT < count ? g + kT : count;
            const std::size_t next_count = count - next < kT ? count - next : kT;
            UpdateGroupOf<static_cast<int>(kT)>(count - g, rows + g, rows + next, next_count,
                                                factors + g * kB, panel);
        }
    }

    // A group of R rows, or of fewer where fewer are left.
    template <int R>
    void UpdateGroupOf(std::size_t left, const unsigned* rows, const unsigned* next,
                       std::size_t next_count, const double* factors, const Panel& panel) {
        if constexpr (R > 1) {
            if (left < static_cast<std::size_t>(R)) {
                UpdateGroupOf<R - 1>(left, rows, next, next_count, factors, panel);
                return;
            }
        }
        UpdateGroup<R>(rows, next, next_count, factors, panel);
    }

    // Also fetches, chunk by chunk, the part of the panel that the next group of rows will need:
    // rows far apart defeat the processor's own prefetching at the start of each.
    template <int R>
    void UpdateGroup(const unsigned* rows, const unsigned* next, std::size_t next_count,
                     const double* factors, const Panel& panel) {
        double* destination[R];
        for (int r = 0; r < R; ++r) {
            destination[r] = Row(rows[r]) + panel.i1;
        }
        const double* ahead[kT];
        for (std::size_t r = 0; r < next_count; ++r) {
            ahead[r] = Row(next[r]) + panel.i1;
        }
        std::size_t cs = panel.p0;
        if constexpr (R == static_cast<int>(kT)) {
            cs = panel.p0 + (panel.p1 - panel.p0) / kTile * kTile;
            FullTiles<R>(destination, panel.p0, cs, scratch_.pivot_tails, factors, panel.nb, ahead,
                         next_count);
        }
        UpdateChunks<R>(destination, cs, factors, ahead, next_count, panel);
    }

    // kTileRows full rows in the widest tiles, then the columns left over a group at a time.
    void UpdateWideGroup(const unsigned* rows, const unsigned* next, std::size_t next_count,
                         const double* factors, const Panel& panel) {
        constexpr int R = static_cast<int>(kTileRows);
        double* destination[R];
        for (int r = 0; r < R; ++r) {
            destination[r] = Row(rows[r]) + panel.i1;
        }
        const double* ahead[kTileRows];
        const std::size_t ahead_count = next_count < kTileRows ? next_count : kTileRows;
        for (std::size_t r = 0; r < ahead_count; ++r) {
            ahead[r] = Row(next[r]) + panel.i1;
        }
        const std::size_t end = panel.p0 + (panel.p1 - panel.p0) / kTile * kTile;
        FullTiles<R>(destination, panel.p0, end, scratch_.pivot_tails, factors, panel.nb, ahead,
                     ahead_count);
        for (std::size_t group = 0; group < kTileRows; group += kT) {
            UpdateChunks<static_cast<int>(kT)>(destination + group, end, factors + group * kB,
                                               nullptr, 0, panel);
        }
    }

    // The chunks of columns cs..p1-1 of R rows, each in the register tile that fits it.
    template <int R>
    void UpdateChunks(double* const* destination, std::size_t cs, const double* factors,
                      const double* const* ahead, std::size_t ahead_count,
                      const Panel& panel) const {
        while (cs < panel.p1) {
            const std::size_t w = ChunkWidth(cs, panel.width);
            FetchChunk(ahead, ahead_count, cs, w);
            UpdateChunk<R, false>(destination, cs, w, factors, nullptr, panel.nb, 0, panel.nb);
            cs += w;
        }
    }

    static void FetchChunk(const double* const* ahead, std::size_t ahead_count, std::size_t cs,
                           std::size_t w) {
        for (std::size_t r = 0; r < ahead_count; ++r) {
            Ops::Prefetch(ahead[r] + cs);
            Ops::Prefetch(ahead[r] + cs + w - 1);
        }
    }

    // Steps t0..t1-1 of the block on the chunk of w columns at cs of R <= kT rows, in the
    // register tile that fits it; masked, a row takes only the steps its mask sets.
    template <int R, bool Masked>
    void UpdateChunk(double* const* destination, std::size_t cs, std::size_t w,
                     const double* factors, const double* masks, std::size_t nb, std::size_t t0,
                     std::size_t t1) const {
        static_assert(R <= static_cast<int>(kT), "the factors of one group of rows");
        const double* const packed = scratch_.pivot_tails + cs * nb + t0 * w;
        const double* const f = factors + t0 * kT;
        const double* const m = Masked ? masks + t0 * kT : nullptr;
        const std::size_t steps = t1 - t0;
        if (w == kTile) {
            if constexpr (!Masked && R == static_cast<int>(kT)) {
                FullRun<R>(destination, cs, packed, f, nullptr, steps);
                return;
            }
            // Twelve columns at a time, of pivot rows packed kTile to a step.
            for (std::size_t c = 0; c < kTile; c += 3 * kLanes) {
                Tile<R, 3, Masked>(destination, cs + c, packed + c, kTile, f, m, steps);
            }
        } else if (w == 8) {
            Tile<R, 2, Masked>(destination, cs, packed, w, f, m, steps);
        } else if (w == kLanes) {
            Tile<R, 1, Masked>(destination, cs, packed, w, f, m, steps);
        } else {
            Single<R, Masked>(destination, cs, packed, f, m, steps);
        }
    }

    // Where a group of mixed rows (at most kTileRows, from a position that is a multiple of kT
    // in the lists) keeps its factors and masks, and its plan: the stretches of steps t0..t1-1
    // that every row of the group takes (unmasked), or that some of them take at each step
    // (masked), and take[t * R + r], all bits set where row r takes step t, none where not.
    struct MixedGroup {
        const double* factors;
        const double* masks;
        unsigned char* take;
        unsigned char* plan; // the number of stretches, then t0, t1 and masked of each
    };

    // Rows updated at some steps only. The steps no row of a group takes cost it nothing, and
    // the stretches of steps every row of the group takes run in the tiles full rows run in (a
    // group of kTileRows rows runs in a masked tile as fast); so a row skipped now and then, and
    // rows that start sparse, keep almost the full rows' pace.
    void UpdateMixedRows(const RowLists& lists, const Panel& panel) {
        const unsigned* const rows = lists.mixed_rows;
        const std::size_t count = lists.mixed_count;
        const auto group = [&lists](std::size_t g) {
            return MixedGroup{lists.mixed_factors + g * kB, lists.mixed_masks + g * kB,
                              lists.mixed_take + g * kB, lists.mixed_plans + g / kT * kPlanBytes};
        };
        std::size_t g = 0;
        if constexpr (kTileRows > kT) {
            for (; count - g >= kTileRows; g += kTileRows) {
                const std::size_t left = count - g - kTileRows;
                UpdateMixedGroup<static_cast<int>(kTileRows)>(rows + g, rows + g + kTileRows,
                                                              left < kTileRows ? left : kTileRows,
                                                              group(g), panel);
            }
        }
        for (; g < count; g += kT) {
            const std::size_t next = g + kT < count ? g + kT : count;
            const std::size_t next_count = count - next < kT ? count - next : kT;
            UpdateMixedGroupOf<static_cast<int>(kT)>(count - g, rows + g, rows + next, next_count,
                                                     group(g), panel);
        }
    }

    template <int R>
    void UpdateMixedGroupOf(std::size_t left, const unsigned* rows, const unsigned* next,
                            std::size_t next_count, const MixedGroup& group, const Panel& panel) {
        if constexpr (R > 1) {
            if (left < static_cast<std::size_t>(R)) {
                UpdateMixedGroupOf<R - 1>(left, rows, next, next_count, group, panel);
                return;
            }
        }
        UpdateMixedGroup<R>(rows, next, next_count, group, panel);
    }

    // R mixed rows (kTileRows, or up to kT), chunk by chunk, each chunk through the group's
    // stretches of steps in ascending order: every row then sees its steps in the plain order.
    // The first panel makes the plan the others follow.
    template <int R>
    void UpdateMixedGroup(const unsigned* rows, const unsigned* next, std::size_t next_count,
                          const MixedGroup& group, const Panel& panel) {
        double* destination[R];
        for (int r = 0; r < R; ++r) {
            destination[r] = Row(rows[r]) + panel.i1;
        }
        const double* ahead[R > static_cast<int>(kT) ? R : kT];
        for (std::size_t r = 0; r < next_count; ++r) {
            ahead[r] = Row(next[r]) + panel.i1;
        }
        const std::size_t nb = panel.nb;
        if (panel.p0 == 0) {
            PlanStepRuns<R>(group, nb);
        }
        const unsigned char* const plan = group.plan;
        for (std::size_t cs = panel.p0; cs < panel.p1;) {
            const std::size_t w = ChunkWidth(cs, panel.width);
            FetchChunk(ahead, next_count, cs, w);
            for (std::size_t k = 0; k < plan[0]; ++k) {
                const unsigned char* const run = plan + 1 + 3 * k;
                UpdateRun<R>(destination, cs, w, group, nb, run[0], run[1], run[2] != 0);
            }
            cs += w;
        }
    }

    // Steps t0..t1-1 on one chunk of the group: the widest tile where the group fills it (the
    // stretches of kTileRows rows are all masked).
    template <int R>
    void UpdateRun(double* const* destination, std::size_t cs, std::size_t w,
                   const MixedGroup& group, std::size_t nb, std::size_t t0, std::size_t t1,
                   bool masked) const {
        if constexpr (R > static_cast<int>(kT)) {
            if (w == kTile) {
                const double* const packed = scratch_.pivot_tails + cs * nb + t0 * kTile;
                const double* const low = group.factors + t0 * kT;
                const double* const high = group.factors + kT * kB + t0 * kT;
                MaskedRun<R>(destination, cs, packed, low, high, group.take + t0 * R, t1 - t0);
                return;
            }
            for (std::size_t part = 0; part < static_cast<std::size_t>(R); part += kT) {
                const MixedGroup rows = {group.factors + part * kB, group.masks + part * kB,
                                         nullptr, nullptr};
                UpdateRun<static_cast<int>(kT)>(destination + part, cs, w, rows, nb, t0, t1,
                                                masked);
            }
        } else if (masked) {
            UpdateChunk<R, true>(destination, cs, w, group.factors, group.masks, nb, t0, t1);
        } else {
            UpdateChunk<R, false>(destination, cs, w, group.factors, nullptr, nb, t0, t1);
        }
    }

    // The plan of a group of R mixed rows, from the masks phase 3 left: stretches where every
    // row takes every step, where some rows take each step, and none where no row takes any.
    // The masked tile of kTileRows rows costs what the full one does, so such a group runs all
    // the steps its rows take in masked stretches, through gaps of up to kConfig.masked_gap
    // steps that none takes: a step there costs less than storing and reloading the tile.
    template <int R> static void PlanStepRuns(const MixedGroup& group, std::size_t nb) {
        constexpr unsigned every = (1u << R) - 1;
        constexpr bool kWide = R > static_cast<int>(kT);
        unsigned char kind[kB]; // 0: no row takes the step, 1: every row, 2: some
        for (std::size_t t = 0; t < nb; ++t) {
            unsigned bits = 0;
            for (int r = 0; r < R; ++r) {
                const std::size_t q = static_cast<std::size_t>(r);
                const bool taken = group.masks[q / kT * (kT * kB) + t * kT + q % kT] != 0.0;
                group.take[t * R + q] = taken ? 0xFF : 0;
                bits |= taken ? 1u << r : 0u;
            }
            kind[t] = bits == 0 ? 0 : bits == every && !kWide ? 1 : 2;
        }
        if constexpr (kWide) {
            for (std::size_t t = 0; t < nb;) {
                std::size_t end = t + 1;
                while (end < nb && (kind[end] == 0) == (kind[t] == 0)) {
                    ++end;
                }
                if (kind[t] == 0 && t > 0 && end < nb && end - t <= kConfig.masked_gap) {
                    for (std::size_t s = t; s < end; ++s) {
                        kind[s] = 2;
                    }
                }
                t = end;
            }
        }
        unsigned char* const plan = group.plan;
        plan[0] = 0;
        for (std::size_t t = 0; t < nb;) {
            std::size_t end = t + 1;
            while (end < nb && kind[end] == kind[t]) {
                ++end;
            }
            if (kind[t] != 0) {
                unsigned char* const run = plan + 1 + 3 * plan[0]++;
                run[0] = Byte(t);
                run[1] = Byte(end);
                run[2] = kind[t] == 2 ? 1 : 0;
            }
            t = end;
        }
    }

    static unsigned char Byte(std::size_t value) { return static_cast<unsigned char>(value); }

    // R rows x kTile columns of one chunk, every row updated at each of nb steps whose pivot
    // values lie at packed + t * kTile. Kept apart, as FullTiles.
    template <int R>
    QUENMAR_NOINLINE static void FullRun(double* const* destination, std::size_t cs,
                                         const double* packed, const double* factors,
                                         const double* high, std::size_t nb) {
        Ops::template FullTile<R>(destination, cs, packed, factors, high, nb);
    }

    // The same with the steps a row skips left out, row by row: take[t * R + r] all bits set
    // where row r takes step t, none where it does not. Where tiles of kTileRows rows exist.
    template <int R>
    QUENMAR_NOINLINE static void MaskedRun(double* const* destination, std::size_t cs,
                                           const double* packed, const double* factors,
                                           const double* high, const unsigned char* take,
                                           std::size_t nb) {
        Ops::template MaskedTile<R>(destination, cs, packed, factors, high, take, nb);
    }

    // The tile almost all of the work runs in: R rows x kTile columns, every row updated at every
    // step, for the chunks cs.. before `end` (the packed pivot rows of chunk cs at tails + cs *
    // nb), fetching the same columns of the rows `ahead` meanwhile. The factors of rows 4.. lie
    // at factors + kT * kB. Kept apart, so that the compiler keeps the sums in registers.
    template <int R>
    QUENMAR_NOINLINE static void FullTiles(double* const* destination, std::size_t cs,
                                           std::size_t end, const double* tails,
                                           const double* factors, std::size_t nb,
                                           const double* const* ahead, std::size_t ahead_count) {
        const double* const high = R > static_cast<int>(kT) ? factors + kT * kB : nullptr;
        for (; cs < end; cs += kTile) {
            FetchAhead(ahead, ahead_count, cs);
            Ops::template FullTile<R>(destination, cs, tails + cs * nb, factors, high, nb);
        }
    }

    static void FetchAhead(const double* const* ahead, std::size_t ahead_count, std::size_t cs) {
        for (std::size_t r = 0; r < ahead_count; ++r) {
            Ops::Prefetch(ahead[r] + cs);
            Ops::Prefetch(ahead[r] + cs + kTile - 1);
        }
    }

    // R rows x V vectors of the destination stay in registers through the block's steps; the
    // pivot values of step t at packed + t * stride, the factors (and masks) at
    // factors[t * kT + r].
    template <int R, int V, bool Masked>
    static void Tile(double* const* destination, std::size_t cs, const double* packed,
                     std::size_t stride, const double* factors, const double* masks,
                     std::size_t nb) {
        Vec acc[R][V];
        for (int r = 0; r < R; ++r) {
            for (int v = 0; v < V; ++v) {
                acc[r][v] = Ops::Load(destination[r] + cs + v * kLanes);
            }
        }
        for (std::size_t t = 0; t < nb; ++t) {
            Vec pivot[V];
            for (int v = 0; v < V; ++v) {
                pivot[v] = Ops::Load(packed + t * stride + v * kLanes);
            }
            for (int r = 0; r < R; ++r) {
                const Vec f = Ops::Broadcast(factors + t * kT + r);
                if (Masked) {
                    const Vec active = Ops::Broadcast(masks + t * kT + r);
                    for (int v = 0; v < V; ++v) {
                        const Vec updated = Ops::Sub(acc[r][v], Ops::Mul(f, pivot[v]));
                        acc[r][v] = Ops::Select(active, updated, acc[r][v]);
                    }
                } else {
                    for (int v = 0; v < V; ++v) {
                        acc[r][v] = Ops::Sub(acc[r][v], Ops::Mul(f, pivot[v]));
                    }
                }
            }
        }
        for (int r = 0; r < R; ++r) {
            for (int v = 0; v < V; ++v) {
                Ops::Store(destination[r] + cs + v * kLanes, acc[r][v]);
            }
        }
    }

    // One column; a stored mask reads as nonzero (1.0 or all bits set) where the row is updated.
    template <int R, bool Masked>
    static void Single(double* const* destination, std::size_t cs, const double* packed,
                       const double* factors, const double* masks, std::size_t nb) {
        for (int r = 0; r < R; ++r) {
            double x = destination[r][cs];
            for (std::size_t t = 0; t < nb; ++t) {
                if (Masked && !(masks[t * kT + r] != 0.0)) {
                    continue;
                }
                const double product = factors[t * kT + r] * packed[t];
                x = x - product;
            }
            destination[r][cs] = x;
        }
    }

    // Phase 5.
    void Report(std::size_t i0, std::size_t i1) const {
        for (std::size_t i = i0; i < i1; ++i) {
            if (scratch_.replaced[i - i0] != 0) {
                WriteDensePivotMessage(i, scratch_.zero_pivots[i - i0]);
            }
            progress_.Report(i, n_);
        }
    }

    double* const a_;
    const std::size_t n_;
    const std::size_t stride_;
    const DenseProgress progress_;
    const DenseBlockedScratch& scratch_;
};

/// \brief The blocked elimination with the operations `Ops`, in blocks of `block` pivots.
///
/// Instantiates the kernel for each block size of Ops::kConfig; a `block` that is none of them
/// runs as the largest. `scratch` is sized for n and the block that runs.
template <class Ops, std::size_t K = 0>
void RunDenseBlockedKernel(double* a, unsigned n, DenseProgress progress,
                           const DenseBlockedScratch& scratch, std::size_t block) {
    constexpr std::size_t kBlock = Ops::kConfig.block_sizes[K];
    static_assert(kBlock >= kDenseTileRows && kBlock % kDenseTileRows == 0 &&
                      kBlock <= kDenseBlockSize,
                  "blocks of whole tiles, no larger than the scratch holds");
    if constexpr (K + 1 < Ops::kConfig.block_size_count) {
        if (block != kBlock) {
            RunDenseBlockedKernel<Ops, K + 1>(a, n, progress, scratch, block);
            return;
        }
    }
    DenseBlockedKernel<Ops, kBlock>(a, n, progress, scratch).Run();
}

} // namespace quenmar::equation_group
