// From which n the dense solver's threads pay: the blocked kernel on 1, 2, 4 and 8 threads for
// sizes around the solver's threshold, the fastest of several solves each. Prints
//   <n> <threads> <fastest seconds>
//
//   quenmar_bench_dense_threads_threshold [repetitions]
#include "BenchSystem.h"

#include "equation_group/dense/DenseElimination.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
    using quenmar::equation_group::DenseInstructionSet;
    using quenmar::equation_group::EliminateDenseBlocked;
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    const DenseInstructionSet set = quenmar::equation_group::DenseAvx2Available()
                                        ? DenseInstructionSet::kAvx512
                                        : DenseInstructionSet::kPortable;
    for (const unsigned n : {150u, 200u, 250u, 300u, 350u, 400u, 500u, 600u, 800u}) {
        const BenchSystem system(n);
        for (const unsigned threads : {1u, 2u, 4u, 8u}) {
            double fastest = 1e30;
            for (int r = 0; r < repetitions; ++r) {
                std::vector<double> a = system.augmented;
                const auto start = std::chrono::steady_clock::now();
                EliminateDenseBlocked(a.data(), n, nullptr, set, 0, threads);
                const double seconds =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                fastest = std::min(fastest, seconds);
            }
            std::printf("%u %u %.6f\n", n, threads, fastest);
            std::fflush(stdout);
        }
    }
    return 0;
}
