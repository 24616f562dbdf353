// CCalcEquGroupLieZhuYuanFa beside LAPACK's dgesv and dgecon: the backward error within 2x of
// dgesv's on random, graded and classic test matrices (not the bits: LAPACK sums its updates in
// another order), and the condition estimate within 10x of dgecon's where it means something.
#include "helpers/SolverClasses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <random>
#include <string>
#include <vector>

extern "C" {
// The Fortran calling convention: every argument goes by pointer and matrices are stored column
// after column. dgesv overwrites a with the factors and b with the solution, so a caller that
// still needs either must pass a copy.
void dgesv_(const int* n, const int* nrhs, double* a, const int* lda, int* ipiv, double* b,
            const int* ldb, int* info);
void dgetrf_(const int* m, const int* n, double* a, const int* lda, int* ipiv, int* info);
// norm_length is the hidden length of the character argument norm, which Fortran passes by value
// after all the declared arguments.
void dgecon_(const char* norm, const int* n, const double* a, const int* lda, const double* anorm,
             double* rcond, double* work, int* iwork, int* info, std::size_t norm_length);
}

namespace {

// 2^-52, the gap between 1.0 and the next double. Half of it is the unit roundoff, the floor of
// the bound on the backward error below.
constexpr double kEpsilon = 2.220446049250313e-16;

struct System {
    std::size_t n;
    std::vector<double> a; // row after row
    std::vector<double> b;
};

enum class Kind { kRandom, kGraded, kVandermonde, kKahan, kFrank, kLaplacian };

struct KindCase {
    const char* name;
    Kind kind;
};

const KindCase kKinds[] = {
    {"random", Kind::kRandom}, {"graded", Kind::kGraded}, {"Vandermonde", Kind::kVandermonde},
    {"Kahan", Kind::kKahan},   {"Frank", Kind::kFrank},   {"perturbed Laplacian", Kind::kLaplacian},
};

// Equal arguments give an equal system within one build. The Frank matrix draws nothing, so there
// the seeds differ in the right side alone.
System Make(Kind kind, std::size_t n, unsigned seed) {
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    System s{n, std::vector<double>(n * n), std::vector<double>(n)};
    const double theta = 1.2;
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j) {
            double& x = s.a[i * n + j];
            const double di = static_cast<double>(i);
            const double dj = static_cast<double>(j);
            switch (kind) {
            case Kind::kRandom:
                x = uniform(random);
                break;
            case Kind::kGraded:
                // The power of ten grows from the top right corner to the bottom left: with n =
                // 40, row 39, column 0 has the factor 10^11.7 and row 0, column 39 has 10^-11.7.
                x = uniform(random) * std::pow(10.0, (di - dj) * 12.0 / static_cast<double>(n));
                break;
            case Kind::kVandermonde:
                // The nodes run evenly from -1 to 1, for n = 5 at -1, -0.5, 0, 0.5 and 1, which
                // needs n >= 2. The noise is drawn for each element, not once a row. A negative
                // base is valid because the exponent dj is a whole number.
                x = std::pow(-1.0 + 2.0 * di / static_cast<double>(n - 1) + 1e-3 * uniform(random),
                             dj);
                break;
            case Kind::kKahan:
                // Row i is scaled by sin(theta)^i, with 1 on the diagonal, -cos(theta) to its
                // right and 0 to its left. For n = 420 the last row's factor is about 1.6e-13,
                // smaller than the noise added next.
                x = std::pow(std::sin(theta), di) * (i == j ? 1.0 : j > i ? -std::cos(theta) : 0.0);
                x += 1e-10 * uniform(random);
                break;
            case Kind::kFrank:
                // Zero below the first subdiagonal. For n = 5 the rows begin 5 4 3 2 1, then 4 4 3
                // 2 1, then 0 3 3 2 1. The test is written j + 1 >= i because i - 1 would wrap
                // around for the unsigned i = 0.
                x = j + 1 >= i ? static_cast<double>(n - std::max(i, j)) : 0.0;
                break;
            case Kind::kLaplacian:
                x = (i == j                       ? 4.0
                     : (i + 1 == j || j + 1 == i) ? -1.0
                                                  : 0.0) +
                    1e-3 * uniform(random);
                break;
            }
        }
        s.b[i] = uniform(random);
    }
    return s;
}

std::vector<double> ColumnMajor(const System& s) {
    std::vector<double> a(s.n * s.n);
    for (std::size_t i = 0; i < s.n; ++i) {
        for (std::size_t j = 0; j < s.n; ++j) {
            a[j * s.n + i] = s.a[i * s.n + j];
        }
    }
    return a;
}

// The largest residual over |A| |x| + |b|, all in the maximum norm, where |A| is the largest row
// sum of absolute values. For A = 2, b = 1 and x = 0.6 it is 0.2 / (2 * 0.6 + 1), about 0.09.
double BackwardError(const System& s, const std::vector<double>& x) {
    double residual = 0.0, norm_a = 0.0, norm_x = 0.0, norm_b = 0.0;
    for (std::size_t i = 0; i < s.n; ++i) {
        // Where long double is wider than double, the products and the sum round far less than the
        // solve did, so the residual shows the solver's error and not its own.
        long double r = s.b[i];
        double row = 0.0;
        for (std::size_t j = 0; j < s.n; ++j) {
            r -= static_cast<long double>(s.a[i * s.n + j]) * x[j];
            row += std::fabs(s.a[i * s.n + j]);
        }
        residual = std::fmax(residual, std::fabs(static_cast<double>(r)));
        norm_a = std::fmax(norm_a, row);
        norm_x = std::fmax(norm_x, std::fabs(x[i]));
        norm_b = std::fmax(norm_b, std::fabs(s.b[i]));
    }
    return residual / (norm_a * norm_x + norm_b);
}

struct Solved {
    std::vector<double> x;
    double rcond;
};

// The solver counts rows and unknowns from 1 and takes the right side as column 0. The checks are
// EXPECT because ASSERT cannot be used in a function that returns a value.
Solved SolveHere(const System& s) {
    CCalcEquGroupLieZhuYuanFa solver(static_cast<unsigned>(s.n));
    for (std::size_t i = 0; i < s.n; ++i) {
        solver.SetParam(static_cast<unsigned>(i + 1), 0, s.b[i]);
        for (std::size_t j = 0; j < s.n; ++j) {
            solver.SetParam(static_cast<unsigned>(i + 1), static_cast<unsigned>(j + 1),
                            s.a[i * s.n + j]);
        }
    }
    Solved result{std::vector<double>(s.n), 0.0};
    EXPECT_EQ(solver.CalcValue(), 1);
    for (std::size_t i = 0; i < s.n; ++i) {
        solver.GetX(static_cast<unsigned>(i + 1), result.x[i]);
    }
    EXPECT_EQ(solver.GetRCond(result.rcond), 1);
    return result;
}

Solved SolveWithLapack(const System& s) {
    const int n = static_cast<int>(s.n);
    const int one = 1;
    int info = 0;
    std::vector<int> ipiv(s.n);
    std::vector<double> a = ColumnMajor(s);
    // x starts as the right side, which dgesv replaces by the solution.
    Solved result{s.b, 0.0};
    dgesv_(&n, &one, a.data(), &n, ipiv.data(), result.x.data(), &n, &info);
    EXPECT_EQ(info, 0);
    // dgesv left its factors in a, but the norm below must come from the matrix itself.
    a = ColumnMajor(s);
    // The 1-norm, the largest column sum of absolute values, taken before dgetrf overwrites a. For
    // rows (1, -2) and (3, 4) the sums are 4 and 6, so anorm is 6.
    double anorm = 0.0;
    for (std::size_t j = 0; j < s.n; ++j) {
        double sum = 0.0;
        for (std::size_t i = 0; i < s.n; ++i) {
            sum += std::fabs(a[j * s.n + i]);
        }
        anorm = std::max(anorm, sum);
    }
    dgetrf_(&n, &n, a.data(), &n, ipiv.data(), &info);
    std::vector<double> work(4 * s.n);
    std::vector<int> iwork(s.n);
    // The norm "1" must match how anorm was computed, and the closing 1 is the length of that
    // string. dgecon needs 4n doubles and n ints of workspace.
    dgecon_("1", &n, a.data(), &n, &anorm, &result.rcond, work.data(), iwork.data(), &info, 1);
    EXPECT_EQ(info, 0);
    return result;
}

TEST(PivotingBesideLapack, BackwardErrorAndConditionEstimate) {
    for (const KindCase& kind : kKinds) {
        for (const std::size_t n : {5u, 40u, 150u, 420u}) {
            SCOPED_TRACE(testing::Message() << kind.name << ", n = " << n);
            double ours = 0.0;
            double theirs = 0.0;
            for (unsigned seed = 1; seed <= 6; ++seed) {
                // The factor 100 keeps the seeds of different sizes apart: n = 5 uses 501 to 506,
                // n = 40 uses 4001 to 4006.
                const System s = Make(kind.kind, n, seed + 100 * static_cast<unsigned>(n));
                const Solved here = SolveHere(s);
                const Solved lapack = SolveWithLapack(s);
                ours = std::max(ours, BackwardError(s, here.x));
                theirs = std::max(theirs, BackwardError(s, lapack.x));
                // Far below the machine epsilon both estimates are rounding noise, each of its
                // own solves; both must then say so.
                if (lapack.rcond < kEpsilon * 1e-2) {
                    EXPECT_LT(here.rcond, kEpsilon) << "dgecon's " << lapack.rcond;
                } else {
                    // The divisor is not zero here, as smaller estimates took the other branch. A
                    // NaN from either side fails both comparisons and so the test.
                    const double ratio = here.rcond / lapack.rcond;
                    EXPECT_TRUE(ratio <= 10.0 && ratio >= 0.1)
                        << "rcond " << here.rcond << " beside dgecon's " << lapack.rcond;
                }
            }
            // The largest over the systems: one system's roundings may fall either way, and
            // below the unit roundoff the order of the roundings alone decides.
            EXPECT_LE(ours, std::max(2.0 * theirs, kEpsilon / 2)) << "dgesv's " << theirs;
        }
    }
}

} // namespace
