// The dense solve that bench/c_interface/ctypes_bulk_dense.py makes from Python, made from C++
// through the shared library: the whole system set at once, solved, the solution read at once.
// Prints the fastest of the repetitions in seconds.
#include <QuenmarEquations.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
    const unsigned n = argc > 1 ? static_cast<unsigned>(std::atoi(argv[1])) : 300;
    const int repetitions = argc > 2 ? std::atoi(argv[2]) : 20;
    // The same system as the Python side: exact in binary, diagonally dominant.
    std::vector<double> a(std::size_t(n) * n), b(n), x(n);
    for (unsigned i = 0; i < n; ++i) {
        for (unsigned j = 0; j < n; ++j) {
            a[std::size_t(i) * n + j] = ((i * 7 + j * 13) % 17) / 8.0 - 1.0 + (i == j ? n : 0);
        }
        b[i] = static_cast<double>(i % 5) - 2.0;
    }
    CCalcEquGroupYueDangXiaoQuFa2 system(n);
    double fastest = 1e300;
    double checksum = 0.0;
    for (int r = 0; r < repetitions; ++r) {
        const auto start = std::chrono::steady_clock::now();
        system.SetSystem(a.data(), n, b.data());
        const int solved = system.CalcValue();
        system.GetSolution(x.data());
        const auto stop = std::chrono::steady_clock::now();
        if (solved != 1) {
            std::fprintf(stderr, "not solved\n");
            return 1;
        }
        fastest = std::min(fastest, std::chrono::duration<double>(stop - start).count());
        checksum = x[0] + x[n - 1];
    }
    std::printf("%.9f %.17g\n", fastest, checksum);
    return 0;
}
