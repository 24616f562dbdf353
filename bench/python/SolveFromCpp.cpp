// The solve that quenmar.solve makes from Python, made from C++ through the shared library: a
// system created, set at once, solved, its solution read at once and the system freed. Prints
// the median of the repetitions in seconds and a checksum of the solution's bits.
//
//   quenmar_bench_python_cpp N REPETITIONS [THREADS]
#include <QuenmarEquations.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

int main(int argc, char** argv) {
    const unsigned n = argc > 1 ? static_cast<unsigned>(std::atoi(argv[1])) : 300;
    const int repetitions = argc > 2 ? std::max(1, std::atoi(argv[2])) : 20;
    SetSolverThreadCount(argc > 3 ? std::atoi(argv[3]) : 1);
    // The same system as bench/python/compare_solvers.py makes: exact in binary, diagonally
    // dominant.
    std::vector<double> a(std::size_t(n) * n), b(n), x(n);
    for (unsigned i = 0; i < n; ++i) {
        for (unsigned j = 0; j < n; ++j) {
            a[std::size_t(i) * n + j] = ((i * 7 + j * 13) % 17) / 8.0 - 1.0 + (i == j ? n : 0);
        }
        b[i] = static_cast<double>(i % 5) - 2.0;
    }
    std::vector<double> times;
    for (int r = 0; r < repetitions; ++r) {
        const auto start = std::chrono::steady_clock::now();
        CCalcEquGroupYueDangXiaoQuFa2 system(n);
        system.SetSystem(a.data(), n, b.data());
        const int solved = system.CalcValue();
        system.GetSolution(x.data());
        const auto stop = std::chrono::steady_clock::now();
        if (solved != 1) {
            std::fprintf(stderr, "not solved\n");
            return 1;
        }
        times.push_back(std::chrono::duration<double>(stop - start).count());
    }
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    // The bits of the solution, folded, so that the Python side can check it got the same.
    unsigned long long bits = 0;
    for (const double value : x) {
        unsigned long long word = 0;
        std::memcpy(&word, &value, sizeof word);
        bits = bits * 1000003u ^ word;
    }
    std::printf("%.9f %llu\n", times[times.size() / 2], bits);
    return 0;
}
