// The arithmetic the sparse solver cannot avoid on the benchmarks' systems, and the least time it
// takes at the processor's multiply-subtract peak: a floor for any kernel that keeps the solver's
// bits. Every product of a nonzero factor with an entry of the pivot row (the pivot's own column
// and the constant term included) gives a rounded value that the solver must compute, and every
// nonzero factor is a true division.
//
//   sparse_arithmetic [peak updates per second]
//
// The peak is what bench_sparse_kernel's multiply-subtract peak printed on the machine. The column
// loop runs on a dense copy of each system (rows up to 4000); the 244 x 244 grid is counted from
// its band's pattern, a count that the 63 x 63 grid's run checks against its dense count.
#include "SparseSystems.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct Arithmetic {
    double updates = 0; // products, each followed by a difference
    double divisions = 0;
    double dense = 0; // what the dense solver computes: every column from the pivot's on
    double runs = 0;  // every column from the pivot's to the farther of the two rows' last entries
};

// The plain column loop on a dense copy, counting what it computes.
Arithmetic CountDense(const SparseSystem& system) {
    const std::size_t n = system.n;
    const std::size_t width = n + 1;
    std::vector<double> a(width * (n + 1), 0.0);
    for (const SparseEntry& e : system.entries) {
        a[e.i * width + e.j] = e.value;
    }
    Arithmetic count;
    std::vector<std::size_t> columns;
    std::vector<std::size_t> last(n + 1, 0);
    for (const SparseEntry& e : system.entries) {
        last[e.i] = std::max<std::size_t>(last[e.i], e.j);
    }
    for (std::size_t i = 1; i <= n; ++i) {
        const double* pivot = &a[i * width];
        columns.clear();
        for (std::size_t k = i; k <= n; ++k) {
            if (pivot[k] != 0.0) {
                columns.push_back(k);
            }
        }
        const bool constant = pivot[0] != 0.0;
        for (std::size_t j = 1; j <= n; ++j) {
            double* row = &a[j * width];
            if (j == i || row[i] == 0.0) {
                continue;
            }
            const double f = row[i] / pivot[i];
            count.divisions += 1;
            for (const std::size_t k : columns) {
                row[k] = row[k] - pivot[k] * f;
            }
            if (constant) {
                row[0] = row[0] - pivot[0] * f;
            }
            count.updates += double(columns.size()) + (constant ? 1 : 0);
            count.dense += double(n - i + 2);
            last[j] = std::max(last[j], last[i]);
            count.runs += double(last[j] - i + 2);
        }
    }
    return count;
}

// The grid's band by its pattern: every row above a pivot has filled out to the pivot's column,
// the rows below are those within the band, and the pivot row reaches the band's edge.
Arithmetic CountGridPattern(unsigned int side) {
    const double n = double(side) * side;
    Arithmetic count;
    for (double i = 1; i <= n; ++i) {
        const double below = std::min<double>(side, n - i);
        const double rows = (i - 1) + below;
        count.divisions += rows;
        count.updates += rows * (below + 1 + 1);
    }
    return count;
}

void Print(const char* name, unsigned int n, const Arithmetic& count, double peak) {
    std::printf("%-12s n=%-6u updates %.3e divisions %.3e", name, n, count.updates,
                count.divisions);
    if (count.dense > 0) {
        std::printf(" dense %.3e runs %.3e", count.dense, count.runs);
    }
    if (peak > 0) {
        std::printf("  at the peak: %.3g ms", count.updates / peak * 1e3);
    }
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv) {
    const double peak = argc > 1 ? std::atof(argv[1]) : 0.0;
    Print("tridiagonal", 4000, CountDense(TridiagonalSystem(4000)), peak);
    Print("grid", 63 * 63, CountDense(GridSystem(63)), peak);
    Print("grid pattern", 63 * 63, CountGridPattern(63), peak);
    Print("random", 2000, CountDense(RandomSystem(2000)), peak);
    Print("random", 4000, CountDense(RandomSystem(4000)), peak);
    Print("grid pattern", 244 * 244, CountGridPattern(244), peak);
    return 0;
}
