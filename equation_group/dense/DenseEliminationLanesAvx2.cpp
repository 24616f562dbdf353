// The plain elimination for small systems with AVX2, the rows side by side in the vector lanes.
// Compiled for AVX2, entered only after the processor has been found to support it.
#include "equation_group/dense/DenseEliminationBlocked.h"

#if defined(__AVX2__)

#include "equation_group/dense/DenseThresholds.h"
#include "support/Avx2Vectors.h"

#include <immintrin.h>

#include <cstddef>
#include <new>

namespace quenmar::equation_group {

namespace {

constexpr std::size_t kLanes = 4;
constexpr std::size_t kSteps = kLanes; // steps a block takes: its pivot rows fill one vector
// Up to this many unknowns, one block takes every step, so that no column is left for a pass.
constexpr std::size_t kWholeSteps = 2 * kLanes;
// Systems up to this size are transposed on the stack; larger ones on the heap, in
// storage whose rows hold 64 or kDenseLanesMaximum lanes.
constexpr std::size_t kStackRows = 32;
constexpr std::size_t kMiddleRows = 64;
static_assert(kDenseLanesMaximum > kMiddleRows && kDenseLanesMaximum % 8 == 0,
              "the rows of the transposed matrix are whole cache lines");

using platform::Transpose;

__m256d NotZero(__m256d x) {
    return platform::NotZero(x, kDenseZeroBound);
}

// x - f * pivot_element where the row is updated.
__m256d Update(__m256d x, __m256d f, __m256d active, __m256d pivot_element) {
    const __m256d updated = _mm256_sub_pd(x, _mm256_mul_pd(f, pivot_element));
    return _mm256_blendv_pd(x, updated, active);
}

// Aligned storage of doubles from the heap, or none where it cannot be had.
class HeapStorage {
public:
    explicit HeapStorage(std::size_t doubles)
        : p_(static_cast<double*>(
              ::operator new[](doubles * sizeof(double), kAlignment, std::nothrow))) {}
    ~HeapStorage() {
        if (p_ != nullptr) {
            ::operator delete[](p_, kAlignment);
        }
    }
    HeapStorage(const HeapStorage&) = delete;
    HeapStorage& operator=(const HeapStorage&) = delete;
    double* Get() const { return p_; }

private:
    static constexpr std::align_val_t kAlignment{64};
    double* p_;
};

// The kernel for systems of up to MaxRows unknowns, MaxRows a multiple of 8.
template <std::size_t MaxRows> class LanesKernel {
public:
    // Columns 1..n, column 0, and three spare columns that let the last chunk of four run over.
    static constexpr std::size_t kColumns = MaxRows + 1 + (kLanes - 1);
    static constexpr std::size_t kGroups = MaxRows / kLanes;

    // Lanes past the last row count as updated at every step: they hold no row, a lane only ever
    // reads itself, and so the vectors they share with rows need no selection.
    static void Run(double* a, unsigned n, DenseProgress progress) {
        if constexpr (MaxRows <= kStackRows) {
            TransposedOnStack m;
            Eliminate(a, n, progress, m);
        } else {
            const HeapStorage storage(kColumns * MaxRows);
            if (storage.Get() == nullptr) {
                // The plain form needs no storage and gives the same results.
                EliminateDensePlain(a, n, progress);
                return;
            }
            TransposedOnHeap m(storage.Get());
            Eliminate(a, n, progress, m);
        }
    }

private:
    template <class Transposed>
    static void Eliminate(double* a, unsigned n, DenseProgress progress, Transposed& m) {
        const std::size_t count = n;
        const std::size_t groups = (count + kLanes - 1) / kLanes;
        TransposeIn(a, count, groups, m);
        __m256d spare[kGroups];
        for (std::size_t g = 0; g < kGroups; ++g) {
            const long long rows =
                static_cast<long long>(count) - static_cast<long long>(g * kLanes);
            spare[g] = _mm256_castsi256_pd(
                _mm256_cmpgt_epi64(_mm256_setr_epi64x(0, 1, 2, 3), _mm256_set1_epi64x(rows - 1)));
        }
        Block b;
        if constexpr (MaxRows <= kStackRows) {
            if (count <= kWholeSteps) {
                EliminateWhole(m, count, groups, spare, b);
                TransposeOut(m, count, groups, 0, a);
                Report(b, count, progress, [] {});
                return;
            }
        }
        // The transposed columns from `stale` on hold steps that `a` does not show yet. A callback
        // may read `a` (through the solver): before a report reaches one, `a` is brought to the
        // end of the block; where none is set, the copy waits for the end of the solve.
        const std::size_t kNoneStale = count + 1;
        std::size_t stale = kNoneStale;
        for (std::size_t base = 0; base < count; base += kSteps) {
            b.base = base;
            b.steps = count - base < kSteps ? count - base : kSteps;
            b.pivot_group = base / kLanes;
            switch (b.steps) {
            case 1:
                EliminateBlock<1>(m, count, groups, spare, b);
                break;
            case 2:
                EliminateBlock<2>(m, count, groups, spare, b);
                break;
            case 3:
                EliminateBlock<3>(m, count, groups, spare, b);
                break;
            default:
                EliminateBlock<4>(m, count, groups, spare, b);
                break;
            }
            // A block changes the transposed columns from its first step's on, and no others.
            stale = stale < base ? stale : base;
            Report(b, count, progress, [&] {
                if (stale != kNoneStale) {
                    TransposeOut(m, count, groups, stale, a);
                    stale = kNoneStale;
                }
            });
        }
        if (stale != kNoneStale) {
            TransposeOut(m, count, groups, stale, a);
        }
    }

    // The matrix transposed, four rows a vector: m[k - 1] holds column k (1..n) of rows
    // 1..n, so that row i's pivot lies at m[i - 1][i - 1], and m[n] holds column 0, so that the
    // columns right of a pivot and column 0 follow each other. Lanes past row n and the spare
    // columns hold zeros at first; none of them is ever written back. The storage is aligned to a
    // cache line and its rows are whole lines, so that no vector spans two. Small systems keep it
    // in the object, on the stack, where the compiler sees it apart from everything else.
    struct TransposedOnStack {
        double* operator[](std::size_t k) { return t + k * MaxRows; }
        alignas(64) double t[kColumns * MaxRows];
    };
    class TransposedOnHeap {
    public:
        explicit TransposedOnHeap(double* storage) : t_(storage) {}
        double* operator[](std::size_t k) const { return t_ + k * MaxRows; }

    private:
        double* t_;
    };

    // Rows 1..n, columns 0..n of `a` into `m`.
    template <class Transposed>
    static void TransposeIn(const double* a, std::size_t n, std::size_t groups, Transposed& m) {
        const std::size_t stride = n + 2;
        const std::size_t whole = n / kLanes * kLanes; // of columns 1..n, those in chunks of four
        for (std::size_t g = 0; g < groups; ++g) {
            const std::size_t rows = n - g * kLanes < kLanes ? n - g * kLanes : kLanes;
            const double* row[kLanes];
            for (std::size_t q = 0; q < kLanes; ++q) {
                row[q] = a + (g * kLanes + (q < rows ? q : 0) + 1) * stride;
            }
            const __m256d keep = _mm256_castsi256_pd(_mm256_cmpgt_epi64(
                _mm256_set1_epi64x(static_cast<long long>(rows)), _mm256_setr_epi64x(0, 1, 2, 3)));
            for (std::size_t k = 0; k < whole; k += kLanes) {
                __m256d x0 = _mm256_loadu_pd(row[0] + 1 + k);
                __m256d x1 = _mm256_loadu_pd(row[1] + 1 + k);
                __m256d x2 = _mm256_loadu_pd(row[2] + 1 + k);
                __m256d x3 = _mm256_loadu_pd(row[3] + 1 + k);
                Transpose(x0, x1, x2, x3);
                double* const out = &m[k][g * kLanes];
                _mm256_storeu_pd(out, _mm256_and_pd(x0, keep));
                _mm256_storeu_pd(out + MaxRows, _mm256_and_pd(x1, keep));
                _mm256_storeu_pd(out + 2 * MaxRows, _mm256_and_pd(x2, keep));
                _mm256_storeu_pd(out + 3 * MaxRows, _mm256_and_pd(x3, keep));
            }
            for (std::size_t k = whole; k <= n; ++k) {
                const std::size_t column = k < n ? k + 1 : 0;
                for (std::size_t q = 0; q < kLanes; ++q) {
                    m[k][g * kLanes + q] = q < rows ? row[q][column] : 0.0;
                }
            }
            for (std::size_t k = n + 1; k < n + kLanes; ++k) {
                _mm256_storeu_pd(&m[k][g * kLanes], _mm256_setzero_pd());
            }
        }
    }

    // And back, the transposed columns from `first` (a multiple of four) on.
    template <class Transposed>
    static void TransposeOut(Transposed& m, std::size_t n, std::size_t groups, std::size_t first,
                             double* a) {
        const std::size_t stride = n + 2;
        const std::size_t whole = n / kLanes * kLanes;
        for (std::size_t g = 0; g < groups; ++g) {
            const std::size_t rows = n - g * kLanes < kLanes ? n - g * kLanes : kLanes;
            double* row[kLanes];
            for (std::size_t q = 0; q < kLanes; ++q) {
                row[q] = a + (g * kLanes + q + 1) * stride;
            }
            for (std::size_t k = first; k < whole; k += kLanes) {
                const double* const in = &m[k][g * kLanes];
                __m256d x0 = _mm256_loadu_pd(in);
                __m256d x1 = _mm256_loadu_pd(in + MaxRows);
                __m256d x2 = _mm256_loadu_pd(in + 2 * MaxRows);
                __m256d x3 = _mm256_loadu_pd(in + 3 * MaxRows);
                Transpose(x0, x1, x2, x3);
                const __m256d x[kLanes] = {x0, x1, x2, x3};
                for (std::size_t q = 0; q < rows; ++q) {
                    _mm256_storeu_pd(row[q] + 1 + k, x[q]);
                }
            }
            for (std::size_t k = whole; k <= n; ++k) {
                const std::size_t column = k < n ? k + 1 : 0;
                for (std::size_t q = 0; q < rows; ++q) {
                    row[q][column] = m[k][g * kLanes + q];
                }
            }
        }
    }

    // Up to four steps taken together. Their pivot rows are the lanes of one vector of rows, the
    // pivot group; their pivot columns are the block's own. Every other column receives the block's
    // steps in one pass, each of its elements loaded and stored once.
    struct Block {
        std::size_t base; // the first step's pivot row and column, as indexes of the lanes and of t
        std::size_t steps;
        std::size_t pivot_group;
        bool replaced[kWholeSteps];
        double zero_pivots[kWholeSteps];
        // Pivot row s's element in the block's column base + k, as it stood at its own step.
        double pivot_heads[kSteps][kSteps];
        __m256d factor[kWholeSteps][kGroups];
        __m256d active[kWholeSteps][kGroups];
        bool every[kGroups]; // every lane updated at every step of the block
    };

    // The block's own columns, step after step as the plain form takes them: each step's pivot
    // (replaced where it is zero), and every row's factor, whether the step updates it (not the
    // pivot row itself, nor a row with a zero in the pivot column), and its updates. Step by step
    // across all vectors of rows, so that their divisions overlap. The last block takes column 0 as
    // well, which then needs no pass of its own.
    template <std::size_t Steps, bool Last, class Transposed>
    static void EliminateBlockColumns(Transposed& m, std::size_t groups, const __m256d* spare,
                                      Block& b) {
        constexpr std::size_t columns = Last ? Steps + 1 : Steps;
        const __m256d lane_number = _mm256_setr_pd(0.0, 1.0, 2.0, 3.0);
        for (std::size_t s = 0; s < Steps; ++s) {
            const std::size_t own = b.base + s;
            double* const column = m[own];
            b.replaced[s] = IsZero(column[own]);
            if (b.replaced[s]) {
                b.zero_pivots[s] = column[own];
                column[own] = kDensePivotReplacement;
            }
            const __m256d pivot = _mm256_set1_pd(column[own]);
            __m256d head[Steps + 1];
            for (std::size_t k = s; k < columns; ++k) {
                head[k] = _mm256_set1_pd(m[b.base + k][own]);
            }
            if constexpr (Steps <= kSteps) {
                for (std::size_t k = s; k < Steps; ++k) {
                    b.pivot_heads[s][k] = m[b.base + k][own];
                }
            }
            const __m256d other = _mm256_cmp_pd(
                lane_number, _mm256_set1_pd(static_cast<double>(own % kLanes)), _CMP_NEQ_OQ);
            for (std::size_t g = 0; g < groups; ++g) {
                const __m256d x = _mm256_loadu_pd(column + g * kLanes);
                const __m256d f = _mm256_div_pd(x, pivot);
                __m256d active = _mm256_or_pd(NotZero(x), spare[g]);
                if (g == own / kLanes) {
                    active = _mm256_and_pd(active, other);
                }
                b.factor[s][g] = f;
                b.active[s][g] = active;
                for (std::size_t k = s; k < columns; ++k) {
                    double* const y = &m[b.base + k][g * kLanes];
                    _mm256_storeu_pd(y, Update(_mm256_loadu_pd(y), f, active, head[k]));
                }
            }
        }
        for (std::size_t g = 0; g < groups; ++g) {
            int all = (1 << kLanes) - 1;
            for (std::size_t s = 0; s < Steps; ++s) {
                all &= _mm256_movemask_pd(b.active[s][g]);
            }
            b.every[g] = all == (1 << kLanes) - 1;
        }
    }

    // The pivot rows on the columns right of the block and column 0, four columns at a time
    // transposed back into rows: each pivot row's elements at its own step go to
    // pivot_elements[s][k], for the other rows. A step updates a whole row or none of it, so no
    // lane needs selecting. The last chunk may run into the spare columns.
    template <std::size_t Steps, class Transposed>
    static void StepPivotRows(Transposed& m, std::size_t n, const Block& b,
                              double (*pivot_elements)[kColumns]) {
        const std::size_t g = b.pivot_group;
        double factor[Steps][kLanes];
        int active[Steps];
        for (std::size_t s = 0; s < Steps; ++s) {
            _mm256_storeu_pd(factor[s], b.factor[s][g]);
            active[s] = _mm256_movemask_pd(b.active[s][g]);
        }
        for (std::size_t k = b.base + Steps; k <= n; k += kLanes) {
            __m256d r[kLanes];
            for (std::size_t c = 0; c < kLanes; ++c) {
                r[c] = _mm256_loadu_pd(&m[k + c][g * kLanes]);
            }
            Transpose(r[0], r[1], r[2], r[3]);
            for (std::size_t s = 0; s < Steps; ++s) {
                _mm256_storeu_pd(&pivot_elements[s][k], r[s]);
                for (std::size_t q = 0; q < Steps; ++q) {
                    if ((active[s] >> q) & 1) {
                        r[q] =
                            _mm256_sub_pd(r[q], _mm256_mul_pd(_mm256_set1_pd(factor[s][q]), r[s]));
                    }
                }
            }
            Transpose(r[0], r[1], r[2], r[3]);
            for (std::size_t c = 0; c < kLanes; ++c) {
                _mm256_storeu_pd(&m[k + c][g * kLanes], r[c]);
            }
        }
    }

    // Vectors of rows updated in every lane at every step: no selection. Two at a time, so that
    // each pivot element read serves eight lanes.
    template <std::size_t Steps, class Transposed>
    static void StepFullPair(Transposed& m, std::size_t n, const Block& b, std::size_t g,
                             std::size_t h, const double (*pivot_elements)[kColumns]) {
        __m256d f0[Steps];
        __m256d f1[Steps];
        for (std::size_t s = 0; s < Steps; ++s) {
            f0[s] = b.factor[s][g];
            f1[s] = b.factor[s][h];
        }
        for (std::size_t k = b.base + Steps; k <= n; ++k) {
            double* const x0 = &m[k][g * kLanes];
            double* const x1 = &m[k][h * kLanes];
            __m256d v0 = _mm256_loadu_pd(x0);
            __m256d v1 = _mm256_loadu_pd(x1);
            for (std::size_t s = 0; s < Steps; ++s) {
                const __m256d p = _mm256_broadcast_sd(&pivot_elements[s][k]);
                v0 = _mm256_sub_pd(v0, _mm256_mul_pd(f0[s], p));
                v1 = _mm256_sub_pd(v1, _mm256_mul_pd(f1[s], p));
            }
            _mm256_storeu_pd(x0, v0);
            _mm256_storeu_pd(x1, v1);
        }
    }

    template <std::size_t Steps, bool Select, class Transposed>
    static void StepGroup(Transposed& m, std::size_t n, const Block& b, std::size_t g,
                          const double (*pivot_elements)[kColumns]) {
        __m256d f[Steps];
        __m256d active[Steps];
        for (std::size_t s = 0; s < Steps; ++s) {
            f[s] = b.factor[s][g];
            active[s] = b.active[s][g];
        }
        for (std::size_t k = b.base + Steps; k <= n; ++k) {
            double* const x = &m[k][g * kLanes];
            __m256d v = _mm256_loadu_pd(x);
            for (std::size_t s = 0; s < Steps; ++s) {
                const __m256d p = _mm256_broadcast_sd(&pivot_elements[s][k]);
                v = Select ? Update(v, f[s], active[s], p)
                           : _mm256_sub_pd(v, _mm256_mul_pd(f[s], p));
            }
            _mm256_storeu_pd(x, v);
        }
    }

    template <std::size_t Steps, class Transposed>
    static void EliminateBlock(Transposed& m, std::size_t n, std::size_t groups,
                               const __m256d* spare, Block& b) {
        if (b.base + Steps == n) {
            EliminateBlockColumns<Steps, true>(m, groups, spare, b);
            return;
        }
        EliminateBlockColumns<Steps, false>(m, groups, spare, b);
        double pivot_elements[Steps][kColumns];
        StepPivotRows<Steps>(m, n, b, pivot_elements);
        std::size_t waiting = kGroups; // a vector of full rows without its pair yet
        for (std::size_t g = 0; g < groups; ++g) {
            if (g == b.pivot_group) {
                continue;
            }
            if (!b.every[g]) {
                StepGroup<Steps, true>(m, n, b, g, pivot_elements);
            } else if (waiting == kGroups) {
                waiting = g;
            } else {
                StepFullPair<Steps>(m, n, b, waiting, g, pivot_elements);
                waiting = kGroups;
            }
        }
        if (waiting != kGroups) {
            StepGroup<Steps, false>(m, n, b, waiting, pivot_elements);
        }
    }

    // Up to eight unknowns, one block of every step.
    template <class Transposed>
    static void EliminateWhole(Transposed& m, std::size_t count, std::size_t groups,
                               const __m256d* spare, Block& b) {
        b.base = 0;
        b.steps = count;
        switch (count) {
        case 1:
            EliminateBlockColumns<1, true>(m, groups, spare, b);
            break;
        case 2:
            EliminateBlockColumns<2, true>(m, groups, spare, b);
            break;
        case 3:
            EliminateBlockColumns<3, true>(m, groups, spare, b);
            break;
        case 4:
            EliminateBlockColumns<4, true>(m, groups, spare, b);
            break;
        case 5:
            EliminateBlockColumns<5, true>(m, groups, spare, b);
            break;
        case 6:
            EliminateBlockColumns<6, true>(m, groups, spare, b);
            break;
        case 7:
            EliminateBlockColumns<7, true>(m, groups, spare, b);
            break;
        default:
            EliminateBlockColumns<8, true>(m, groups, spare, b);
            break;
        }
    }

    // The block's messages and reports in the plain order; `bring_out` runs before any report
    // that reaches a callback (a message's sink may set one).
    template <class BringOut>
    static void Report(const Block& b, std::size_t count, DenseProgress progress,
                       BringOut bring_out) {
        for (std::size_t s = 0; s < b.steps; ++s) {
            const std::size_t i = b.base + s + 1;
            if (b.replaced[s]) {
                WriteDensePivotMessage(i, b.zero_pivots[s]);
            }
            if (progress.Wanted()) {
                bring_out();
                progress.Report(i, count);
            }
        }
    }
};

} // namespace

void EliminateDenseLanesAvx2(double* a, unsigned n, DenseProgress progress) {
    if (n <= kStackRows) {
        LanesKernel<kStackRows>::Run(a, n, progress);
    } else if (n <= kMiddleRows) {
        LanesKernel<kMiddleRows>::Run(a, n, progress);
    } else {
        LanesKernel<kDenseLanesMaximum>::Run(a, n, progress);
    }
}

double DenseLanesMultiplySubtract(double a, double b, double c) {
    // As the kernel computes an update, every lane selected.
    const __m256d zero = _mm256_setzero_pd();
    const __m256d all = _mm256_cmp_pd(zero, zero, _CMP_EQ_OQ);
    return _mm256_cvtsd_f64(Update(_mm256_set1_pd(c), _mm256_set1_pd(a), all, _mm256_set1_pd(b)));
}

} // namespace quenmar::equation_group

#else

namespace quenmar::equation_group {

// Built without AVX2: never called (DenseAvx2Available() is false).
void EliminateDenseLanesAvx2(double* a, unsigned n, DenseProgress progress) {
    EliminateDensePlain(a, n, progress);
}

double DenseLanesMultiplySubtract(double a, double b, double c) {
    const double product = a * b;
    return c - product;
}

} // namespace quenmar::equation_group

#endif
