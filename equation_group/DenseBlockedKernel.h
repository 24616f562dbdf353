// Library-internal: the blocked elimination, written once over a small set of 4-lane vector
// operations, for the portable and the AVX2 translation units.
//
// Include it only from a unit that instantiates it with operations of its own declared in an
// unnamed namespace: the instantiation then stays local to that unit, so that code compiled for
// AVX2 can never be chosen by the linker for a caller on a processor without it. For the same
// reason it uses nothing from the standard library.
//
// How a block of pivots i0..i1-1 is eliminated, each element receiving exactly the operations of
// the plain form in the same order:
// 1. The plain algorithm runs on the block's own rows and columns (and column 0), fixing the
//    pivots, their replacements and which of these rows each step skips; each pivot row is saved
//    as it stood at its own step.
// 2. The same rows get their columns right of the block, step by step, and those columns of each
//    pivot row are saved, packed for the register tiles, as they stood at the row's own step.
// 3. Every other row, four at a time in the vector lanes, runs the block's steps on the block's
//    columns and column 0, which yields its factor (a true division) and whether it is skipped at
//    each step.
// 4. Those rows' columns right of the block receive the block's updates in register tiles of
//    4 rows x 8 columns, one step after another, multiply then subtract; a skipped step leaves
//    the element untouched (not a product with a factor of 0: -0 - 0 * x gives +0, 0 * inf NaN).
// 5. The zero-pivot messages and progress calls of the block are made, in the plain order.
#pragma once

#include "equation_group/DenseEliminationBlocked.h"

#include <cstddef>

namespace quenmar::equation_group {

/// \brief The blocked elimination over the vector operations `Ops`.
///
/// Ops provides a 4-lane vector of doubles `Vec` and static Load, Store (unaligned), Broadcast
/// (from memory), Mul, Sub, Div, NotZero (the lanes where the zero test fails, as a mask that
/// Select and Bits take and that may be stored and broadcast like a double), Select(mask, yes,
/// no) and Bits (bit q set where lane q of the mask is set).
template <class Ops> class DenseBlockedKernel {
public:
    DenseBlockedKernel(double* a, unsigned n, DenseProgressCallback progress,
                       const DenseBlockedScratch& scratch)
        : a_(a), n_(n), stride_(std::size_t(n) + 2), progress_(progress), s_(scratch) {}

    void Run() {
        for (std::size_t i0 = 1; i0 <= n_; i0 += kB) {
            const std::size_t i1 = n_ + 1 - i0 > kB ? i0 + kB : n_ + 1;
            EliminatePivotRows(i0, i1);
            UpdatePivotRowTails(i0, i1);
            std::size_t full_count = 0;
            std::size_t mixed_count = 0;
            ComputeRowFactors(i0, i1, full_count, mixed_count);
            UpdateRowTails(i1, i1 - i0, full_count, mixed_count);
            Report(i0, i1);
        }
    }

private:
    using Vec = typename Ops::Vec;
    static constexpr std::size_t kB = kDenseBlockSize;
    static constexpr std::size_t kLanes = 4;
    static constexpr std::size_t kTile = 8; // columns of a full register tile
    // Columns of the packed pivot rows one pass over the rows reuses (a multiple of kTile).
    static constexpr std::size_t kPanel = 256;
    static constexpr double kPivotReplacement = 1e-13;

    static bool IsZero(double x) { return x < 1e-16 && x > -1e-16; } // |x| < 1e-16, NaN not

    double* Row(std::size_t r) const { return a_ + r * stride_; }

    // Step 1: the plain algorithm on the block's rows, over column 0 and the block's columns.
    void EliminatePivotRows(std::size_t i0, std::size_t i1) {
        const std::size_t nb = i1 - i0;
        for (std::size_t t = 0; t < nb; ++t) {
            double* const pivot_row = Row(i0 + t);
            const std::size_t i = i0 + t;
            s_.replaced[t] = 0;
            if (IsZero(pivot_row[i])) {
                s_.replaced[t] = 1;
                s_.zero_pivots[t] = pivot_row[i];
                pivot_row[i] = kPivotReplacement;
            }
            s_.pivots[t] = pivot_row[i];
            double* const head = s_.pivot_heads + t * (kB + 1);
            head[0] = pivot_row[0];
            for (std::size_t c = t; c < nb; ++c) {
                head[1 + c] = pivot_row[i0 + c];
            }
            for (std::size_t r = 0; r < nb; ++r) {
                double* const row = Row(i0 + r);
                unsigned char& active = s_.block_active[r * kB + t];
                active = 0;
                if (r == t || IsZero(row[i])) {
                    continue;
                }
                active = 1;
                const double factor = row[i] / s_.pivots[t];
                s_.block_factors[r * kB + t] = factor;
                for (std::size_t c = t; c < nb; ++c) {
                    const double product = factor * head[1 + c];
                    row[i0 + c] = row[i0 + c] - product;
                }
                const double product = factor * head[0];
                row[0] = row[0] - product;
            }
        }
    }

    // The trailing columns i1..n are cut into chunks of kTile columns, then one of 4 if at least 4
    // remain, then single columns; the packed pivot rows of the chunk that starts at offset `cs`
    // lie at pivot_tails + cs * nb, step after step, `width` values each.
    static std::size_t ChunkWidth(std::size_t cs, std::size_t width) {
        const std::size_t left = width - cs;
        return left >= kTile ? kTile : left >= kLanes ? kLanes : 1;
    }

    // Step 2: the block's rows right of the block, saving each pivot row at its own step.
    void UpdatePivotRowTails(std::size_t i0, std::size_t i1) {
        const std::size_t nb = i1 - i0;
        const std::size_t width = n_ + 1 - i1;
        for (std::size_t p0 = 0; p0 < width; p0 += kPanel) {
            const std::size_t p1 = width - p0 > kPanel ? p0 + kPanel : width;
            for (std::size_t t = 0; t < nb; ++t) {
                const double* const source = Row(i0 + t) + i1;
                for (std::size_t cs = p0; cs < p1;) {
                    const std::size_t w = ChunkWidth(cs, width);
                    double* const packed = s_.pivot_tails + cs * nb + t * w;
                    for (std::size_t l = 0; l < w; ++l) {
                        packed[l] = source[cs + l];
                    }
                    cs += w;
                }
                for (std::size_t r = 0; r < nb; ++r) {
                    if (s_.block_active[r * kB + t] == 0) {
                        continue;
                    }
                    const double factor = s_.block_factors[r * kB + t];
                    double* const row = Row(i0 + r) + i1;
                    for (std::size_t cs = p0; cs < p1;) {
                        const std::size_t w = ChunkWidth(cs, width);
                        UpdateRun(row + cs, factor, s_.pivot_tails + cs * nb + t * w, w);
                        cs += w;
                    }
                }
            }
        }
    }

    // row[l] -= factor * pivot[l] for l < w (w = 8, 4 or 1).
    static void UpdateRun(double* row, double factor, const double* pivot, std::size_t w) {
        if (w == 1) {
            const double product = factor * pivot[0];
            row[0] = row[0] - product;
            return;
        }
        const Vec f = Ops::Broadcast(&factor);
        for (std::size_t l = 0; l < w; l += kLanes) {
            Ops::Store(row + l, Ops::Sub(Ops::Load(row + l), Ops::Mul(f, Ops::Load(pivot + l))));
        }
    }

    // The k-th row (0-based) outside the block i0..i1-1.
    static std::size_t OtherRow(std::size_t k, std::size_t i0, std::size_t nb) {
        return k + 1 < i0 ? k + 1 : k + 1 + nb;
    }

    // Step 3: the block's steps on column 0 and the block's columns of every other row, four rows
    // at a time; records each row's factors and skips and sorts the rows by them.
    void ComputeRowFactors(std::size_t i0, std::size_t i1, std::size_t& full_count,
                           std::size_t& mixed_count) {
        const std::size_t nb = i1 - i0;
        const std::size_t others = n_ - nb;
        // Lane q of position c holds column i0 + c - 1 (c >= 1) or column 0 (c = 0) of row q.
        double lanes[(kB + 1) * kLanes];
        double factors[kB * kLanes];
        double masks[kB * kLanes];
        for (std::size_t k = 0; k < others; k += kLanes) {
            const std::size_t count = others - k < kLanes ? others - k : kLanes;
            std::size_t rows[kLanes] = {};
            for (std::size_t q = 0; q < kLanes; ++q) {
                rows[q] = q < count ? OtherRow(k + q, i0, nb) : 0;
                const double* const row = Row(rows[q]);
                lanes[q] = q < count ? row[0] : 0.0;
                for (std::size_t c = 0; c < nb; ++c) {
                    lanes[(1 + c) * kLanes + q] = q < count ? row[i0 + c] : 0.0;
                }
            }
            int every = (1 << count) - 1;
            int some = 0;
            for (std::size_t t = 0; t < nb; ++t) {
                const Vec x = Ops::Load(lanes + (1 + t) * kLanes);
                const Vec active = Ops::NotZero(x);
                const Vec f = Ops::Div(x, Ops::Broadcast(s_.pivots + t));
                Ops::Store(factors + t * kLanes, f);
                Ops::Store(masks + t * kLanes, active);
                const int bits = Ops::Bits(active);
                every &= bits;
                some |= bits;
                if (bits == 0) {
                    continue;
                }
                const double* const head = s_.pivot_heads + t * (kB + 1);
                StepLanes(lanes, f, active, head, 0);
                for (std::size_t c = t; c < nb; ++c) {
                    StepLanes(lanes, f, active, head, 1 + c);
                }
            }
            for (std::size_t q = 0; q < count; ++q) {
                double* const row = Row(rows[q]);
                row[0] = lanes[q];
                for (std::size_t c = 0; c < nb; ++c) {
                    row[i0 + c] = lanes[(1 + c) * kLanes + q];
                }
                double* const row_factors = s_.row_factors + rows[q] * kB;
                double* const row_masks = s_.row_masks + rows[q] * kB;
                for (std::size_t t = 0; t < nb; ++t) {
                    row_factors[t] = factors[t * kLanes + q];
                    row_masks[t] = masks[t * kLanes + q];
                }
                if ((every >> q) & 1) {
                    s_.full_rows[full_count++] = static_cast<unsigned>(rows[q]);
                } else if ((some >> q) & 1) {
                    s_.mixed_rows[mixed_count++] = static_cast<unsigned>(rows[q]);
                }
            }
        }
    }

    static void StepLanes(double* lanes, Vec f, Vec active, const double* head, std::size_t c) {
        const Vec old = Ops::Load(lanes + c * kLanes);
        const Vec updated = Ops::Sub(old, Ops::Mul(f, Ops::Broadcast(head + c)));
        Ops::Store(lanes + c * kLanes, Ops::Select(active, updated, old));
    }

    // Step 4: the columns right of the block of the rows sorted in step 3, panel by panel.
    void UpdateRowTails(std::size_t i1, std::size_t nb, std::size_t full_count,
                        std::size_t mixed_count) {
        const std::size_t width = n_ + 1 - i1;
        for (std::size_t p0 = 0; p0 < width; p0 += kPanel) {
            const std::size_t p1 = width - p0 > kPanel ? p0 + kPanel : width;
            UpdateRows<false>(s_.full_rows, full_count, i1, nb, p0, p1, width);
            UpdateRows<true>(s_.mixed_rows, mixed_count, i1, nb, p0, p1, width);
        }
    }

    template <bool Masked>
    void UpdateRows(const unsigned* rows, std::size_t count, std::size_t i1, std::size_t nb,
                    std::size_t p0, std::size_t p1, std::size_t width) {
        std::size_t g = 0;
        for (; g + 4 <= count; g += 4) {
            UpdateGroup<4, Masked>(rows + g, i1, nb, p0, p1, width);
        }
        switch (count - g) {
        case 3:
            UpdateGroup<3, Masked>(rows + g, i1, nb, p0, p1, width);
            break;
        case 2:
            UpdateGroup<2, Masked>(rows + g, i1, nb, p0, p1, width);
            break;
        case 1:
            UpdateGroup<1, Masked>(rows + g, i1, nb, p0, p1, width);
            break;
        default:
            break;
        }
    }

    template <int R, bool Masked>
    void UpdateGroup(const unsigned* rows, std::size_t i1, std::size_t nb, std::size_t p0,
                     std::size_t p1, std::size_t width) {
        double* destination[R];
        const double* factors[R];
        const double* masks[R];
        for (int r = 0; r < R; ++r) {
            destination[r] = Row(rows[r]) + i1;
            factors[r] = s_.row_factors + std::size_t(rows[r]) * kB;
            masks[r] = s_.row_masks + std::size_t(rows[r]) * kB;
        }
        for (std::size_t cs = p0; cs < p1;) {
            const std::size_t w = ChunkWidth(cs, width);
            const double* const packed = s_.pivot_tails + cs * nb;
            if (w == kTile) {
                Tile<R, 2, Masked>(destination, cs, packed, factors, masks, nb);
            } else if (w == kLanes) {
                Tile<R, 1, Masked>(destination, cs, packed, factors, masks, nb);
            } else {
                Single<R, Masked>(destination, cs, packed, factors, masks, nb);
            }
            cs += w;
        }
    }

    // R rows x V vectors of the destination stay in registers through the block's steps.
    template <int R, int V, bool Masked>
    static void Tile(double* const* destination, std::size_t cs, const double* packed,
                     const double* const* factors, const double* const* masks, std::size_t nb) {
        Vec acc[R][V];
        for (int r = 0; r < R; ++r) {
            for (int v = 0; v < V; ++v) {
                acc[r][v] = Ops::Load(destination[r] + cs + v * kLanes);
            }
        }
        for (std::size_t t = 0; t < nb; ++t) {
            Vec pivot[V];
            for (int v = 0; v < V; ++v) {
                pivot[v] = Ops::Load(packed + t * (V * kLanes) + v * kLanes);
            }
            for (int r = 0; r < R; ++r) {
                const Vec f = Ops::Broadcast(factors[r] + t);
                if (Masked) {
                    const Vec active = Ops::Broadcast(masks[r] + t);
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
                       const double* const* factors, const double* const* masks, std::size_t nb) {
        for (int r = 0; r < R; ++r) {
            double x = destination[r][cs];
            for (std::size_t t = 0; t < nb; ++t) {
                if (Masked && !(masks[r][t] != 0.0)) {
                    continue;
                }
                const double product = factors[r][t] * packed[t];
                x = x - product;
            }
            destination[r][cs] = x;
        }
    }

    // Step 5.
    void Report(std::size_t i0, std::size_t i1) const {
        for (std::size_t i = i0; i < i1; ++i) {
            if (s_.replaced[i - i0] != 0) {
                WriteDensePivotMessage(i, s_.zero_pivots[i - i0]);
            }
            if (progress_ != nullptr) {
                progress_(static_cast<int>(i), static_cast<int>(n_));
            }
        }
    }

    double* const a_;
    const std::size_t n_;
    const std::size_t stride_;
    const DenseProgressCallback progress_;
    const DenseBlockedScratch& s_;
};

} // namespace quenmar::equation_group
