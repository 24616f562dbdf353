// Memory warnings and advice of the linear command, from the solvers' limits and sizes.
#include "MemoryAdvice.h"
#include "LinearSolver.h"

#include <cstdio>

// Turns the solvers' storage sizes into sentences for the user, in units of 10^9 bytes. The
// functions only build text; printing it is left to the caller.
std::string Gigabytes(std::uint64_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f GB", static_cast<double>(bytes) / 1e9);
    return text;
}

std::optional<std::string> DenseMemoryWarning(std::uint32_t n, std::uint64_t copy_bytes,
                                              std::uint64_t installed) {
    const std::uint64_t needed = LinearSolver::StorageBytes(SolverKind::Dense, n) + copy_bytes;
    // Exactly half is still accepted. For 40000 unknowns the matrix takes 12800960016 bytes, so a
    // 16 GB machine gets the warning even without a copy.
    if (installed == 0 || needed <= installed / 2) {
        return std::nullopt;
    }
    return "the dense solver will take " + Gigabytes(needed) + " for " + std::to_string(n) +
           " unknowns" + (copy_bytes != 0 ? " (with the copy kept for the residual check)" : "") +
           ", more than half of this machine's " + Gigabytes(installed) +
           "; other programs may be slowed or stopped while it runs";
}

std::string SparseMemoryAdvice(std::uint32_t n, std::uint64_t installed) {
    const std::uint32_t limit = LinearSolver::MaxUnknowns(SolverKind::Dense);
    if (n > limit) {
        return "the dense solver takes at most " + std::to_string(limit) +
               " unknowns, so this system needs a machine with more memory";
    }
    const std::uint64_t dense = LinearSolver::StorageBytes(SolverKind::Dense, n);
    // Compares with the whole memory, not half as the warning does: 40000 unknowns on 16 GB pass
    // here and dense is suggested. An unknown size (0) also leads to that suggestion.
    if (installed != 0 && dense > installed) {
        return "the dense solver would need " + Gigabytes(dense) + " and this machine has " +
               Gigabytes(installed) + ", so this system needs a machine with more memory";
    }
    return "try --solver dense, which needs " + Gigabytes(dense) + " for " + std::to_string(n) +
           " unknowns whatever the fill-in";
}
