// The plain elimination for small systems with AVX2, the rows side by side in the vector lanes.
// Compiled for AVX2, entered only after the processor has been found to support it.
#include "equation_group/DenseEliminationBlocked.h"

#if defined(__AVX2__)

#include <immintrin.h>

namespace quenmar::equation_group {

namespace {

constexpr std::size_t kLanes = 4;
constexpr std::size_t kGroups = (kDenseLanesMaximum + kLanes - 1) / kLanes;
constexpr std::size_t kColumns = kDenseLanesMaximum + 1;

bool IsZero(double x) {
    return x < 1e-16 && x > -1e-16; // |x| < 1e-16; NaN is not zero
}

__m256d NotZero(__m256d x) {
    const __m256d magnitude = _mm256_andnot_pd(_mm256_set1_pd(-0.0), x);
    return _mm256_cmp_pd(magnitude, _mm256_set1_pd(1e-16), _CMP_NLT_UQ);
}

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

// The matrix turned on its side: column k of rows 1..n is t[k][0..], four rows a vector; the
// rows past n hold zeros, which are skipped at every step.
struct Transposed {
    double t[kColumns][kGroups * kLanes];
};

// Rows 1..n, columns 0..n of `a` into `m`, four by four.
void TurnIn(const double* a, std::size_t n, std::size_t groups, Transposed& m) {
    const std::size_t stride = n + 2;
    const std::size_t whole = (n + 1) / kLanes * kLanes; // columns in whole blocks
    for (std::size_t g = 0; g < groups; ++g) {
        const std::size_t rows = n - g * kLanes < kLanes ? n - g * kLanes : kLanes;
        const double* row[kLanes];
        for (std::size_t q = 0; q < kLanes; ++q) {
            row[q] = a + (g * kLanes + (q < rows ? q : 0) + 1) * stride;
        }
        const __m256d keep = _mm256_castsi256_pd(_mm256_cmpgt_epi64(
            _mm256_set1_epi64x(static_cast<long long>(rows)), _mm256_setr_epi64x(0, 1, 2, 3)));
        for (std::size_t k = 0; k < whole; k += kLanes) {
            __m256d x0 = _mm256_loadu_pd(row[0] + k);
            __m256d x1 = _mm256_loadu_pd(row[1] + k);
            __m256d x2 = _mm256_loadu_pd(row[2] + k);
            __m256d x3 = _mm256_loadu_pd(row[3] + k);
            Transpose(x0, x1, x2, x3);
            double* const out = &m.t[k][g * kLanes];
            _mm256_storeu_pd(out, _mm256_and_pd(x0, keep));
            _mm256_storeu_pd(out + kGroups * kLanes, _mm256_and_pd(x1, keep));
            _mm256_storeu_pd(out + 2 * kGroups * kLanes, _mm256_and_pd(x2, keep));
            _mm256_storeu_pd(out + 3 * kGroups * kLanes, _mm256_and_pd(x3, keep));
        }
        for (std::size_t k = whole; k <= n; ++k) {
            for (std::size_t q = 0; q < kLanes; ++q) {
                m.t[k][g * kLanes + q] = q < rows ? row[q][k] : 0.0;
            }
        }
    }
}

// And back.
void TurnOut(const Transposed& m, std::size_t n, std::size_t groups, double* a) {
    const std::size_t stride = n + 2;
    const std::size_t whole = (n + 1) / kLanes * kLanes;
    for (std::size_t g = 0; g < groups; ++g) {
        const std::size_t rows = n - g * kLanes < kLanes ? n - g * kLanes : kLanes;
        double* row[kLanes];
        for (std::size_t q = 0; q < kLanes; ++q) {
            row[q] = a + (g * kLanes + q + 1) * stride;
        }
        for (std::size_t k = 0; k < whole; k += kLanes) {
            const double* const in = &m.t[k][g * kLanes];
            __m256d x0 = _mm256_loadu_pd(in);
            __m256d x1 = _mm256_loadu_pd(in + kGroups * kLanes);
            __m256d x2 = _mm256_loadu_pd(in + 2 * kGroups * kLanes);
            __m256d x3 = _mm256_loadu_pd(in + 3 * kGroups * kLanes);
            Transpose(x0, x1, x2, x3);
            const __m256d x[kLanes] = {x0, x1, x2, x3};
            for (std::size_t q = 0; q < rows; ++q) {
                _mm256_storeu_pd(row[q] + k, x[q]);
            }
        }
        for (std::size_t k = whole; k <= n; ++k) {
            for (std::size_t q = 0; q < rows; ++q) {
                row[q][k] = m.t[k][g * kLanes + q];
            }
        }
    }
}

// One step's factors and which rows it updates, fixed before any element changes: rows whose
// element in the pivot column is zero are skipped, and so is the pivot row itself.
struct Step {
    __m256d factor[kGroups];
    __m256d active[kGroups];
};

void MakeStep(Step& step, const double* column, double pivot, std::size_t own, std::size_t groups) {
    const __m256d lane_number = _mm256_setr_pd(0.0, 1.0, 2.0, 3.0);
    const __m256d p = _mm256_set1_pd(pivot);
    for (std::size_t g = 0; g < groups; ++g) {
        const __m256d x = _mm256_loadu_pd(column + g * kLanes);
        const __m256d other = _mm256_cmp_pd(
            lane_number, _mm256_set1_pd(static_cast<double>(own) - double(g * kLanes)),
            _CMP_NEQ_OQ);
        step.active[g] = _mm256_and_pd(NotZero(x), other);
        step.factor[g] = _mm256_div_pd(x, p);
    }
}

// x - f * pivot_element where the row is updated.
__m256d Update(__m256d x, __m256d f, __m256d active, __m256d pivot_element) {
    const __m256d updated = _mm256_sub_pd(x, _mm256_mul_pd(f, pivot_element));
    return _mm256_blendv_pd(x, updated, active);
}

// One step on one column.
void StepColumn(double* column, const Step& step, double pivot_element, std::size_t groups) {
    const __m256d p = _mm256_set1_pd(pivot_element);
    for (std::size_t g = 0; g < groups; ++g) {
        double* const x = column + g * kLanes;
        _mm256_storeu_pd(x, Update(_mm256_loadu_pd(x), step.factor[g], step.active[g], p));
    }
}

// Both steps of a pair on the columns of vector g, each column read and written once; where
// every row of the vector is updated at both steps, the selection of the updated lanes is left
// out.
template <bool Select>
void StepColumns(double* const* column_of, std::size_t columns, std::size_t g, const Step& first,
                 const Step& second, const double* pivot_elements, const double* next_elements) {
    const __m256d f1 = first.factor[g];
    const __m256d a1 = first.active[g];
    const __m256d f2 = second.factor[g];
    const __m256d a2 = second.active[g];
    for (std::size_t c = 0; c < columns; ++c) {
        double* const x = column_of[c] + g * kLanes;
        __m256d v = _mm256_loadu_pd(x);
        const __m256d p1 = _mm256_set1_pd(pivot_elements[c]);
        const __m256d p2 = _mm256_set1_pd(next_elements[c]);
        if (Select) {
            v = Update(v, f1, a1, p1);
            v = Update(v, f2, a2, p2);
        } else {
            v = _mm256_sub_pd(v, _mm256_mul_pd(f1, p1));
            v = _mm256_sub_pd(v, _mm256_mul_pd(f2, p2));
        }
        _mm256_storeu_pd(x, v);
    }
}

void Report(std::size_t i, std::size_t count, DenseProgressCallback progress) {
    if (progress != nullptr) {
        progress(static_cast<int>(i), static_cast<int>(count));
    }
}

} // namespace

// Steps are taken two at a time, i and i + 1, so that each column is read and written once for
// both, four rows at a time. Step i + 1 needs its pivot row as step i left it: the pivot comes
// from column i + 1, updated first, and the row's other elements are worked out one by one with
// the same operations as in its lane. Step i + 1's message waits for step i's progress call.
void EliminateDenseLanesAvx2(double* a, unsigned n, DenseProgressCallback progress) {
    const std::size_t count = n;
    const std::size_t groups = (count + kLanes - 1) / kLanes;
    Transposed m;
    TurnIn(a, count, groups, m);
    Step first;
    Step second;
    double* column_of[kColumns];
    double pivot_elements[kColumns];
    double next_elements[kColumns];
    std::size_t i = 1;
    for (; i + 1 <= count; i += 2) {
        const std::size_t own = i - 1;
        double& pivot = m.t[i][own];
        if (IsZero(pivot)) {
            WriteDensePivotMessage(i, pivot);
            pivot = 1e-13;
        }
        MakeStep(first, m.t[i], pivot, own, groups);
        // Row i + 1's element in the pivot column, before step i changes it.
        const double next_in_pivot_column = m.t[i][own + 1];
        StepColumn(m.t[i], first, pivot, groups);
        StepColumn(m.t[i + 1], first, m.t[i + 1][own], groups);
        double& next_pivot = m.t[i + 1][own + 1];
        const double zero_pivot = next_pivot;
        const bool replaced = IsZero(next_pivot);
        if (replaced) {
            next_pivot = 1e-13;
        }
        MakeStep(second, m.t[i + 1], next_pivot, own + 1, groups);
        StepColumn(m.t[i + 1], second, next_pivot, groups);
        // Row i + 1 after step i in columns i + 2..n and 0, as its lane computes it.
        const bool next_updated = !IsZero(next_in_pivot_column);
        const double next_factor = next_in_pivot_column / pivot;
        std::size_t columns = 0;
        for (std::size_t k = i + 2; k <= count + 1; ++k, ++columns) {
            double* const column = m.t[k <= count ? k : 0];
            column_of[columns] = column;
            pivot_elements[columns] = column[own];
            const double product = next_factor * column[own];
            next_elements[columns] = next_updated ? column[own + 1] - product : column[own + 1];
        }
        for (std::size_t g = 0; g < groups; ++g) {
            const int all = (1 << kLanes) - 1;
            if (_mm256_movemask_pd(first.active[g]) == all &&
                _mm256_movemask_pd(second.active[g]) == all) {
                StepColumns<false>(column_of, columns, g, first, second, pivot_elements,
                                   next_elements);
            } else {
                StepColumns<true>(column_of, columns, g, first, second, pivot_elements,
                                  next_elements);
            }
        }
        Report(i, count, progress);
        if (replaced) {
            WriteDensePivotMessage(i + 1, zero_pivot);
        }
        Report(i + 1, count, progress);
    }
    if (i == count) {
        const std::size_t own = i - 1;
        double& pivot = m.t[i][own];
        if (IsZero(pivot)) {
            WriteDensePivotMessage(i, pivot);
            pivot = 1e-13;
        }
        MakeStep(first, m.t[i], pivot, own, groups);
        for (std::size_t k = i; k <= count + 1; ++k) {
            double* const column = m.t[k <= count ? k : 0];
            StepColumn(column, first, column[own], groups);
        }
        Report(i, count, progress);
    }
    TurnOut(m, count, groups, a);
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
void EliminateDenseLanesAvx2(double* a, unsigned n, DenseProgressCallback progress) {
    EliminateDensePlain(a, n, progress);
}

double DenseLanesMultiplySubtract(double a, double b, double c) {
    const double product = a * b;
    return c - product;
}

} // namespace quenmar::equation_group

#endif
