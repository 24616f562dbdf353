// Solve times of the dense solver on 1, 2, 4, 8 and all threads, beside OpenBLAS dgesv on the
// same counts, on the systems of the other dense benchmarks. Prints one line per measurement:
//   <solver> <n> <threads> <fastest seconds> <median seconds>
//
//   quenmar_bench_dense_threads [repetitions [n ...]]
#include "BenchSystem.h"

#include <QuenmarEquations.h>
#include <cblas.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

extern "C" void dgesv_(const int* n, const int* nrhs, double* a, const int* lda, int* ipiv,
                       double* b, const int* ldb, int* info);

namespace {

using Clock = std::chrono::steady_clock;

// The clock is read before the subtraction and conversion, so neither counts towards the measured
// time.
double Seconds(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Solves a copy made before the clock starts, so `prepared` stays unsolved for the next repetition
// and the copying is not timed.
double LibrarySolve(const CCalcEquGroupYueDangXiaoQuFa2& prepared) {
    CCalcEquGroupYueDangXiaoQuFa2 solver(prepared);
    const auto start = Clock::now();
    // Any result but 1 ends the whole run, so no line is printed for a solve that failed.
    if (solver.CalcValue() != 1) {
        std::fprintf(stderr, "the library's solve failed\n");
        std::exit(1);
    }
    return Seconds(start);
}

// dgesv overwrites the matrix with its LU factors and the right-hand side with the solution, so
// each call needs fresh copies, made before the clock starts.
double DgesvSolve(const BenchSystem& system) {
    std::vector<double> a = system.column_major;
    std::vector<double> b = system.rhs;
    std::vector<int> pivots(system.n);
    const int n = static_cast<int>(system.n);
    const int one = 1;
    int info = 0;
    const auto start = Clock::now();
    dgesv_(&n, &one, a.data(), &n, pivots.data(), b.data(), &n, &info);
    const double seconds = Seconds(start);
    // Positive info means an exactly zero pivot, negative an invalid argument; the time is already
    // taken, so this check adds nothing to it.
    if (info != 0) {
        std::fprintf(stderr, "dgesv failed: %d\n", info);
        std::exit(1);
    }
    return seconds;
}

// Takes the times by value because it sorts them; there must be at least one. The median is the
// element at size / 2: the third of 5, and for an even count the upper of the middle two.
void Report(const char* solver, unsigned n, unsigned threads, std::vector<double> times) {
    std::sort(times.begin(), times.end());
    std::printf("%s %u %u %.6f %.6f\n", solver, n, threads, times.front(), times[times.size() / 2]);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    // atoi gives 0 for text that is no number, which max raises to one repetition, so Report()
    // never gets an empty list.
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    std::vector<unsigned> sizes;
    for (int k = 2; k < argc; ++k) {
        sizes.push_back(static_cast<unsigned>(std::atoi(argv[k])));
    }
    if (sizes.empty()) {
        sizes = {2000, 4000};
    }
    // hardware_concurrency() may return 0 when the count is unknown; that becomes 1, which is
    // already in the list.
    const unsigned all = std::max(1u, std::thread::hardware_concurrency());
    std::vector<unsigned> counts = {1, 2, 4, 8};
    // With 16 hardware threads a fifth count is added, with 8 none; 6 would be measured last,
    // after 8.
    if (std::find(counts.begin(), counts.end(), all) == counts.end()) {
        counts.push_back(all);
    }
    for (const unsigned n : sizes) {
        const BenchSystem system(n);
        CCalcEquGroupYueDangXiaoQuFa2 prepared(n);
        for (unsigned i = 1; i <= n; ++i) {
            for (unsigned j = 0; j <= n; ++j) {
                prepared.SetParam(i, j, system.augmented[i * (std::size_t(n) + 2) + j]);
            }
        }
        for (const unsigned threads : counts) {
            // Both libraries get the same count before either is timed.
            SetSolverThreadCount(static_cast<int>(threads));
            openblas_set_num_threads(static_cast<int>(threads));
            // Alternating, so that a busy spell of the machine falls on both.
            std::vector<double> library;
            std::vector<double> dgesv;
            for (int r = 0; r < repetitions; ++r) {
                library.push_back(LibrarySolve(prepared));
                dgesv.push_back(DgesvSolve(system));
            }
            Report("library", n, threads, library);
            Report("dgesv", n, threads, dgesv);
        }
    }
    return 0;
}
