// Solves with the factors of a pivoting factorisation, its condition estimate and its growth.
#include "equation_group/pivoting/PivotingLuSolve.h"
#include "support/WorkerPool.h"

#include <cmath>
#include <cstddef>
#include <utility>

namespace quenmar::equation_group {

namespace {

double At(const PivotingLuMatrix& lu, std::size_t i, std::size_t j) {
    return lu.a[i * lu.stride + j];
}

// Rows whose chains run side by side: independent, so that the processor overlaps them.
constexpr std::size_t kChains = 4;

// One link of a chain: the product, rounded where it was formed, taken from the sum.
double Less(double sum, double product) {
    return sum - product;
}

// Rows r0..r1-1 of L y = b, in place: x(r) receives -l(r, k) x(k) for the columns k from c0 up
// to, not including, the lesser of c1 and r, in increasing k, one running chain per row; the
// columns before c0 must have reached x(r) already. kChains rows advance together over the
// columns all of them need, then finish one after another.
void ForwardRows(const PivotingLuMatrix& lu, double* x, std::size_t r0, std::size_t r1,
                 std::size_t c0, std::size_t c1) {
    std::size_t i0 = r0;
    for (; i0 + kChains <= r1; i0 += kChains) {
        double sum[kChains];
        const double* row[kChains];
        for (std::size_t r = 0; r < kChains; ++r) {
            sum[r] = x[i0 + r];
            row[r] = lu.a + (i0 + r) * lu.stride;
        }
        const std::size_t shared = i0 < c1 ? i0 : c1;
        for (std::size_t k = c0; k < shared; ++k) {
            for (std::size_t r = 0; r < kChains; ++r) {
                const double product = row[r][k] * x[k];
                sum[r] = sum[r] - product;
            }
        }
        if (c0 <= i0 && i0 + kChains <= c1) {
            // The group's own columns, its values kept in registers: through memory, each row
            // would wait for the store of the one before.
            static_assert(kChains == 4, "the groups finish four rows");
            const double x0 = sum[0];
            const double x1 = Less(sum[1], row[1][i0] * x0);
            const double x2 = Less(Less(sum[2], row[2][i0] * x0), row[2][i0 + 1] * x1);
            const double x3 =
                Less(Less(Less(sum[3], row[3][i0] * x0), row[3][i0 + 1] * x1), row[3][i0 + 2] * x2);
            x[i0] = x0;
            x[i0 + 1] = x1;
            x[i0 + 2] = x2;
            x[i0 + 3] = x3;
            continue;
        }
        for (std::size_t r = 0; r < kChains; ++r) {
            const std::size_t end = i0 + r < c1 ? i0 + r : c1;
            for (std::size_t k = shared; k < end; ++k) {
                const double product = row[r][k] * x[k];
                sum[r] = sum[r] - product;
            }
            x[i0 + r] = sum[r];
        }
    }
    for (std::size_t i = i0; i < r1; ++i) {
        double sum = x[i];
        const std::size_t end = i < c1 ? i : c1;
        for (std::size_t k = c0; k < end; ++k) {
            const double product = At(lu, i, k) * x[k];
            sum = sum - product;
        }
        x[i] = sum;
    }
}

// Rows r0..r1-1 of U x = y, in place, from the bottom: x(r) receives -u(r, k) x(k) for the
// columns k from c1 - 1 down to the greater of c0 and r + 1, in decreasing k, the columns from
// c1 on having reached x(r) already; a row r >= c0 then has its whole chain and is divided by
// u(r, r). kChains rows advance together over the columns below their group, then finish
// bottom up.
void BackwardRows(const PivotingLuMatrix& lu, double* x, std::size_t r0, std::size_t r1,
                  std::size_t c0, std::size_t c1) {
    std::size_t i1 = r1;
    for (; i1 >= r0 + kChains; i1 -= kChains) {
        const std::size_t first = i1 - kChains;
        double sum[kChains];
        const double* row[kChains];
        for (std::size_t r = 0; r < kChains; ++r) {
            sum[r] = x[first + r];
            row[r] = lu.a + (first + r) * lu.stride;
        }
        const std::size_t shared = i1 > c0 ? i1 : c0;
        for (std::size_t k = c1; k-- > shared;) {
            for (std::size_t r = 0; r < kChains; ++r) {
                const double product = row[r][k] * x[k];
                sum[r] = sum[r] - product;
            }
        }
        if (c0 <= first && i1 <= c1) {
            // As in ForwardRows: the group's own columns in registers.
            const double x3 = sum[3] / row[3][first + 3];
            const double x2 = Less(sum[2], row[2][first + 3] * x3) / row[2][first + 2];
            const double x1 = Less(Less(sum[1], row[1][first + 3] * x3), row[1][first + 2] * x2) /
                              row[1][first + 1];
            const double x0 =
                Less(Less(Less(sum[0], row[0][first + 3] * x3), row[0][first + 2] * x2),
                     row[0][first + 1] * x1) /
                row[0][first];
            x[first] = x0;
            x[first + 1] = x1;
            x[first + 2] = x2;
            x[first + 3] = x3;
            continue;
        }
        for (std::size_t r = kChains; r-- > 0;) {
            const std::size_t i = first + r;
            const std::size_t last = i + 1 > c0 ? i + 1 : c0;
            for (std::size_t k = shared; k-- > last;) {
                const double product = row[r][k] * x[k];
                sum[r] = sum[r] - product;
            }
            x[i] = i >= c0 ? sum[r] / row[r][i] : sum[r];
        }
    }
    for (std::size_t i = i1; i-- > r0;) {
        double sum = x[i];
        const std::size_t last = i + 1 > c0 ? i + 1 : c0;
        for (std::size_t k = c1; k-- > last;) {
            const double product = At(lu, i, k) * x[k];
            sum = sum - product;
        }
        x[i] = i >= c0 ? sum / At(lu, i, i) : sum;
    }
}

// L U x = b in place, no exchanges (what dgecon applies): each x(i) one running chain in
// increasing column order for L, then one in decreasing column order for U.
void SolveFactors(const PivotingLuMatrix& lu, double* x) {
    ForwardRows(lu, x, 0, lu.n, 0, lu.n);
    BackwardRows(lu, x, 0, lu.n, 0, lu.n);
}

// The columns of a diagonal block of the solve on threads: its rows are solved on the calling
// thread, then the rows below (L) or above (U) receive its columns, in ranges on the threads.
constexpr std::size_t kThreadedColumns = 256;
constexpr std::size_t kThreadedRows = 64; // at least, a range of rows; a multiple of kChains

struct ThreadedSolve {
    const PivotingLuMatrix* lu;
    double* x;
    std::size_t c0, c1;     // the columns the ranges receive
    std::size_t first, per; // the ranges' rows: first + piece * per, per rows each
    std::size_t end;        // ... up to end
    bool forward;
};

void SolveRowRange(void* context, std::size_t piece) {
    const ThreadedSolve& s = *static_cast<const ThreadedSolve*>(context);
    const std::size_t r0 = s.first + piece * s.per;
    const std::size_t r1 = s.end - r0 > s.per ? r0 + s.per : s.end;
    if (s.forward) {
        ForwardRows(*s.lu, s.x, r0, r1, s.c0, s.c1);
    } else {
        BackwardRows(*s.lu, s.x, r0, r1, s.c0, s.c1);
    }
}

void ReceiveColumns(ThreadedSolve& s, std::size_t r0, std::size_t r1, unsigned threads) {
    if (r1 <= r0) {
        return;
    }
    const std::size_t share = 2 * std::size_t(threads);
    std::size_t per = (r1 - r0 + share - 1) / share;
    per = per < kThreadedRows ? kThreadedRows : (per + kChains - 1) / kChains * kChains;
    s.first = r0;
    s.per = per;
    s.end = r1;
    platform::RunInParallel((r1 - r0 + per - 1) / per, threads, &SolveRowRange, &s);
}

// SolveFactors() in blocks of columns: each x(i) receives the same products in the same order,
// its partial chain kept in x(i) between blocks, so the bits are the same.
void SolveFactorsOnThreads(const PivotingLuMatrix& lu, double* x, unsigned threads) {
    const std::size_t n = lu.n;
    ThreadedSolve s = {&lu, x, 0, 0, 0, 0, 0, true};
    for (std::size_t b0 = 0; b0 < n; b0 += kThreadedColumns) {
        const std::size_t b1 = n - b0 > kThreadedColumns ? b0 + kThreadedColumns : n;
        ForwardRows(lu, x, b0, b1, b0, b1);
        s.c0 = b0;
        s.c1 = b1;
        ReceiveColumns(s, b1, n, threads);
    }
    s.forward = false;
    for (std::size_t b1 = n; b1 > 0;) {
        const std::size_t b0 = b1 > kThreadedColumns ? b1 - kThreadedColumns : 0;
        BackwardRows(lu, x, b0, b1, b0, b1);
        s.c0 = b0;
        s.c1 = b1;
        ReceiveColumns(s, 0, b0, threads);
        b1 = b0;
    }
}

// (L U)^T x = b in place: U^T, then L^T, row by row of the factors.
void SolveTransposedFactors(const PivotingLuMatrix& lu, double* x) {
    const std::size_t n = lu.n;
    for (std::size_t k = 0; k < n; ++k) {
        x[k] = x[k] / At(lu, k, k);
        for (std::size_t i = k + 1; i < n; ++i) {
            const double product = At(lu, k, i) * x[k];
            x[i] = x[i] - product;
        }
    }
    for (std::size_t k = n; k-- > 0;) {
        for (std::size_t i = 0; i < k; ++i) {
            const double product = At(lu, k, i) * x[k];
            x[i] = x[i] - product;
        }
    }
}

double SumOfMagnitudes(const double* x, std::size_t n) {
    double sum = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        sum += std::fabs(x[i]);
    }
    return sum;
}

// The first index of the largest magnitude.
std::size_t LargestAt(const double* x, std::size_t n) {
    std::size_t best = 0;
    double largest = std::fabs(x[0]);
    for (std::size_t i = 1; i < n; ++i) {
        if (std::fabs(x[i]) > largest) {
            best = i;
            largest = std::fabs(x[i]);
        }
    }
    return best;
}

double SignOf(double x) {
    return x >= 0.0 ? 1.0 : -1.0;
}

} // namespace

void SolvePivotingLu(const PivotingLuMatrix& lu, double* x) {
    for (std::size_t k = 0; k < lu.n; ++k) {
        if (lu.pivots[k] != k) {
            std::swap(x[k], x[lu.pivots[k]]);
        }
    }
    const unsigned threads = ChoosePivotingLu(lu.n).threads;
    if (threads > 1) {
        SolveFactorsOnThreads(lu, x, threads);
    } else {
        SolveFactors(lu, x);
    }
}

double EstimateInverseOneNorm(const PivotingLuMatrix& lu, double* work) {
    const std::size_t n = lu.n;
    double* const x = work;
    double* const v = work + n;
    double* const signs = work + 2 * n;
    constexpr int kMostIterations = 5;

    for (std::size_t i = 0; i < n; ++i) {
        x[i] = 1.0 / static_cast<double>(n);
    }
    SolveFactors(lu, x);
    if (n == 1) {
        return std::fabs(x[0]);
    }
    double estimate = SumOfMagnitudes(x, n);
    for (std::size_t i = 0; i < n; ++i) {
        x[i] = SignOf(x[i]);
        signs[i] = x[i];
    }
    SolveTransposedFactors(lu, x);
    std::size_t j = LargestAt(x, n);
    for (int iteration = 2;; ++iteration) {
        // x = e_j through the inverse: column j's norm bounds the estimate from below.
        for (std::size_t i = 0; i < n; ++i) {
            x[i] = 0.0;
        }
        x[j] = 1.0;
        SolveFactors(lu, x);
        for (std::size_t i = 0; i < n; ++i) {
            v[i] = x[i];
        }
        const double previous = estimate;
        estimate = SumOfMagnitudes(v, n);
        bool repeated = true;
        for (std::size_t i = 0; i < n && repeated; ++i) {
            repeated = SignOf(x[i]) == signs[i];
        }
        // A repeated sign vector, or no gain: the estimate has converged.
        if (repeated || estimate <= previous) {
            break;
        }
        for (std::size_t i = 0; i < n; ++i) {
            x[i] = SignOf(x[i]);
            signs[i] = x[i];
        }
        SolveTransposedFactors(lu, x);
        const std::size_t last = j;
        j = LargestAt(x, n);
        if (!(x[last] != std::fabs(x[j])) || iteration >= kMostIterations) {
            break;
        }
    }
    // Higham's alternating vector catches what the iteration misses on some matrices.
    double alternate = 1.0;
    for (std::size_t i = 0; i < n; ++i) {
        x[i] = alternate * (1.0 + static_cast<double>(i) / static_cast<double>(n - 1));
        alternate = -alternate;
    }
    SolveFactors(lu, x);
    const double other = 2.0 * (SumOfMagnitudes(x, n) / static_cast<double>(3 * n));
    return other > estimate ? other : estimate;
}

double EstimateReciprocalCondition(const PivotingLuMatrix& lu, double one_norm, double* work) {
    if (std::isnan(one_norm)) {
        return one_norm;
    }
    if (lu.n == 0 || one_norm == 0.0) {
        return 0.0;
    }
    const double inverse_norm = EstimateInverseOneNorm(lu, work);
    if (std::isnan(inverse_norm)) {
        return inverse_norm;
    }
    if (inverse_norm == 0.0 || std::isinf(inverse_norm) || std::isinf(one_norm)) {
        return 0.0;
    }
    return (1.0 / inverse_norm) / one_norm;
}

double PivotGrowth(const PivotingLuMatrix& lu, double largest) {
    double growth = 0.0;
    for (std::size_t i = 0; i < lu.n; ++i) {
        for (std::size_t j = i; j < lu.n; ++j) {
            const double magnitude = std::fabs(At(lu, i, j));
            growth = magnitude > growth || std::isnan(magnitude) ? magnitude : growth;
        }
    }
    return growth / largest;
}

} // namespace quenmar::equation_group
