// Peak resident memory of one sparse solve, as the operating system counts it.
//
//   sparse_peak_memory library|literal tridiagonal|grid|random <n> [setup]
//
// "setup" stops after the entries are set, before the solve. For grid, n is rounded down to a
// square.
#include "SparseSystems.h"
#include "equation_group/sparse/SparseReference.h"

#include <QuenmarEquations.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#if defined(__unix__) || defined(__APPLE__)
#include <sys/resource.h>
// Chosen once here, so that the include and the getrusage call in main stand or fall together.
#define QUENMAR_HAS_GETRUSAGE 1
#endif

namespace {

// Returns 0, or 1 when the solve fails. The solver is freed on return, which leaves the reading in
// main intact, since the system reports a high-water mark.
template <typename Solver> int Run(const SparseSystem& system, bool setup_only) {
    Solver solver(system.n);
    for (const SparseEntry& e : system.entries) {
        solver.SetParam(e.i, e.j, e.value);
    }
    // With setup_only the short circuit skips CalcValue, so such a run returns 0.
    if (!setup_only && solver.CalcValue() != 1) {
        std::fprintf(stderr, "the system did not solve\n");
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s library|literal tridiagonal|grid|random <n> [setup]\n",
                     argv[0]);
        return 2;
    }
    const std::string solver = argv[1];
    const std::string kind = argv[2];
    const unsigned int n = static_cast<unsigned int>(std::strtoul(argv[3], nullptr, 10));
    const bool setup_only = argc > 4 && std::strcmp(argv[4], "setup") == 0;
    // For grid, n = 1000 gives side 31 and so 961 unknowns. A kind that is neither grid nor random
    // falls through to tridiagonal.
    const SparseSystem system = kind == "grid"
                                    ? GridSystem(static_cast<unsigned int>(std::sqrt(double(n))))
                                : kind == "random" ? RandomSystem(n)
                                                   : TridiagonalSystem(n);

    // Started after the system is generated, so the time covers the solver's construction, entry,
    // solve and destruction.
    const auto start = std::chrono::steady_clock::now();
    const int status = solver == "literal" ? Run<SparseReference>(system, setup_only)
                                           : Run<CCalcEquGroupYueDangXiaoQuFa>(system, setup_only);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
#ifdef QUENMAR_HAS_GETRUSAGE
    // The peak belongs to the whole process, the generated entries included, hence one solve per
    // run: a second would report the larger of the two.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux counts kilobytes, macOS bytes.
#ifdef __APPLE__
    const double peak_mb = usage.ru_maxrss / 1048576.0;
#else
    const double peak_mb = usage.ru_maxrss / 1024.0;
#endif
    // Prints system.n, not the argument, as a grid may be smaller than asked.
    std::printf("%s %s n=%u%s: %.3f s, peak resident memory %.1f MB\n", solver.c_str(),
                system.name.c_str(), system.n, setup_only ? " (setup only)" : "", seconds, peak_mb);
#else
    std::printf("%s %s n=%u: %.3f s (peak memory is not measured on this platform)\n",
                solver.c_str(), system.name.c_str(), system.n, seconds);
#endif
    // A failed solve still prints its figures, then exits with 1; wrong usage exits with 2.
    return status;
}
