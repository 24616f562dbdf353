// Solve times of the pivoting solver (CCalcEquGroupLieZhuYuanFa) beside OpenBLAS dgesv and Eigen's
// PartialPivLU, on random systems that make partial pivoting exchange rows, on 1, 2, 4 and 8
// threads. Prints one line per size and thread count:
//   <n> <threads> <ours s> <dgesv s> <eigen s> <ours/dgesv> <same bits as one thread>
// each time the fastest of the repetitions, ours and dgesv's taken in turns (interference on a
// shared machine only adds time); small systems are timed in batches, over a pool of up to 8
// systems solved in turn (in cache). Each column does the same work: the kept system copied in,
// factorised, solved. Eigen is built without threads: its column is the same for every count.
//
//   quenmar_bench_pivoting [repetitions [n ...]]
//   QUENMAR_BENCH_THREADS=1 quenmar_bench_pivoting ...   # one thread count alone
#include "EigenSolve.h"

#include <QuenmarEquations.h>
#include <cblas.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

extern "C" void dgesv_(const int* n, const int* nrhs, double* a, const int* lda, int* ipiv,
                       double* b, const int* ldb, int* info);

namespace {

using Clock = std::chrono::steady_clock;

struct RandomSystem {
    unsigned n;
    std::vector<double> column_major;
    std::vector<double> rhs;

    explicit RandomSystem(unsigned size)
        : n(size), column_major(std::size_t(size) * size), rhs(size) {
        std::mt19937_64 random(size + 7);
        std::uniform_real_distribution<double> value(-1.0, 1.0);
        for (double& x : column_major) {
            x = value(random);
        }
        for (double& x : rhs) {
            x = value(random);
        }
    }

    double At(unsigned i, unsigned j) const { return column_major[std::size_t(j) * n + i]; }
};

// Solves per timing: enough that the clock's cost is lost in them.
unsigned BatchFor(unsigned n) {
    const double work = double(n) * n * n;
    return work >= 1e8 ? 1 : static_cast<unsigned>(std::min(2000.0, 1e8 / std::max(work, 1.0)));
}

template <class Solve> double Fastest(unsigned repetitions, unsigned batch, Solve solve) {
    double best = 1e300;
    for (unsigned r = 0; r < repetitions; ++r) {
        const double seconds = solve(batch);
        best = std::min(best, seconds / batch);
    }
    return best;
}

// Systems solved in turn within a batch: few enough that every one stays in cache, as for a
// caller who solves the same small system again and again, for both libraries alike.
unsigned PoolFor(unsigned batch) {
    return std::min(batch, 8u);
}

// CalcValue: the copy of the entered system into the factors' storage, the factorisation, the
// solve and the copy of the solution into the solver.
double Ours(const RandomSystem& s, unsigned batch, std::vector<double>* x) {
    std::vector<std::unique_ptr<CCalcEquGroupLieZhuYuanFa>> solvers;
    for (unsigned c = 0; c < PoolFor(batch); ++c) {
        auto solver = std::make_unique<CCalcEquGroupLieZhuYuanFa>(s.n);
        for (unsigned i = 0; i < s.n; ++i) {
            solver->SetParam(i + 1, 0, s.rhs[i]);
            for (unsigned j = 0; j < s.n; ++j) {
                solver->SetParam(i + 1, j + 1, s.At(i, j));
            }
        }
        // The factors' storage is taken at the first solve; a caller that solves often has it.
        solver->CalcValue();
        solvers.push_back(std::move(solver));
    }
    const auto start = Clock::now();
    for (unsigned c = 0; c < batch; ++c) {
        if (solvers[c % solvers.size()]->CalcValue() != 1) {
            std::fprintf(stderr, "the pivoting solve failed\n");
            std::exit(1);
        }
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (x != nullptr) {
        x->resize(s.n);
        for (unsigned i = 0; i < s.n; ++i) {
            solvers.front()->GetX(i + 1, (*x)[i]);
        }
    }
    return seconds;
}

// The same work: the kept system copied into dgesv's arrays (which it overwrites), then dgesv.
double Dgesv(const RandomSystem& s, unsigned batch) {
    const std::size_t elements = std::size_t(s.n) * s.n;
    std::vector<std::vector<double>> kept(PoolFor(batch), s.column_major);
    std::vector<std::vector<double>> kept_rhs(PoolFor(batch), s.rhs);
    std::vector<std::vector<double>> a(PoolFor(batch), std::vector<double>(elements));
    std::vector<std::vector<double>> b(PoolFor(batch), std::vector<double>(s.n));
    std::vector<int> pivots(s.n);
    const int n = static_cast<int>(s.n);
    const int one = 1;
    int info = 0;
    const auto start = Clock::now();
    for (unsigned c = 0; c < batch; ++c) {
        const std::size_t p = c % kept.size();
        std::copy(kept[p].begin(), kept[p].end(), a[p].begin());
        std::copy(kept_rhs[p].begin(), kept_rhs[p].end(), b[p].begin());
        dgesv_(&n, &one, a[p].data(), &n, pivots.data(), b[p].data(), &n, &info);
        if (info != 0) {
            break;
        }
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (info != 0) {
        std::fprintf(stderr, "dgesv failed: %d\n", info);
        std::exit(1);
    }
    return seconds;
}

double Eigen(const RandomSystem& s, unsigned batch) {
    const EigenSystem eigen(s.column_major.data(), s.rhs.data(), s.n);
    volatile double sink = 0.0;
    const auto start = Clock::now();
    for (unsigned c = 0; c < batch; ++c) {
        sink = sink + eigen.Solve();
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv) {
    const unsigned repetitions = argc > 1 ? static_cast<unsigned>(std::atoi(argv[1])) : 3;
    std::vector<unsigned> sizes;
    for (int k = 2; k < argc; ++k) {
        sizes.push_back(static_cast<unsigned>(std::atoi(argv[k])));
    }
    if (sizes.empty()) {
        sizes = {8, 32, 100, 250, 500, 1000, 2000, 4000};
    }
    // QUENMAR_BENCH_THREADS=1 times one thread alone (the small sizes, pinned to one core).
    std::vector<unsigned> counts = {1u, 2u, 4u, 8u};
    if (const char* only = std::getenv("QUENMAR_BENCH_THREADS")) {
        counts = {static_cast<unsigned>(std::atoi(only))};
    }
    std::printf("# n threads ours dgesv eigen ours/dgesv same-bits\n");
    for (const unsigned n : sizes) {
        const RandomSystem system(n);
        const unsigned batch = BatchFor(n);
        const double eigen =
            Fastest(repetitions, batch, [&](unsigned b) { return Eigen(system, b); });
        std::vector<double> first;
        for (const unsigned threads : counts) {
            SetSolverThreadCount(static_cast<int>(threads));
            openblas_set_num_threads(static_cast<int>(threads));
            std::vector<double> x;
            Ours(system, 1, &x);
            if (threads == 1) {
                first = x;
            }
            const bool same = std::memcmp(x.data(), first.data(), n * sizeof(double)) == 0;
            // Ours and dgesv in turns, so that a busy spell of the machine falls on both.
            double ours = 1e300;
            double dgesv = 1e300;
            for (unsigned r = 0; r < repetitions; ++r) {
                ours = std::min(
                    ours, Fastest(1, batch, [&](unsigned b) { return Ours(system, b, nullptr); }));
                dgesv = std::min(dgesv,
                                 Fastest(1, batch, [&](unsigned b) { return Dgesv(system, b); }));
            }
            std::printf("%u %u %.3e %.3e %.3e %.2f %s\n", n, threads, ours, dgesv, eigen,
                        ours / dgesv, same ? "yes" : "NO");
            std::fflush(stdout);
        }
    }
    return 0;
}
