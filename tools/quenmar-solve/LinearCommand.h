// quenmar-solve linear FILE [--solver auto|dense|sparse|pivoting] [--rhs FILE] [--max-residual R]
// [--min-rcond R] [--no-rcond] [--json]
#pragma once

#include "LinearSolver.h"

#include <limits>
#include <optional>
#include <string>

class MessageLog;

enum class SolverChoice { Auto, Dense, Sparse, Pivoting };

struct LinearOptions {
    /// A path, or "-" for standard input.
    std::string matrix_path;
    /// None: the right-hand side is the matrix's last column.
    std::optional<std::string> rhs_path;
    SolverChoice solver = SolverChoice::Auto;
    /// The largest relative residual accepted; infinity accepts every finite solution.
    double max_residual = 1e-8;
    /// The smallest reciprocal condition estimate accepted; none: any (below the machine
    /// epsilon with a warning).
    std::optional<double> min_rcond;
    /// Whether an answer of the dense solver gets a condition estimate (a second
    /// factorisation, by the pivoting solver).
    bool estimate_rcond = true;
    bool json = false;
};

/// \brief The solver that --solver auto takes for a matrix of \p n unknowns that a file stores
/// in \p entries entries (a coordinate file when \p coordinate).
///
/// Sparse for a coordinate file whose dense form cannot be held (more than 46339 unknowns, or
/// more than half the machine's memory), or whose dense form takes at least kAutoSparseBytes
/// while at most kAutoSparseDensity of its n x n coefficients are stored; dense otherwise.
SolverKind ChooseSolver(bool coordinate, std::uint32_t n, std::uint64_t entries,
                        std::uint64_t installed_memory);

constexpr std::uint64_t kAutoSparseBytes = 8000000; // the dense form of about 1000 unknowns
constexpr double kAutoSparseDensity = 0.01;

/// \brief Reads the system from Matrix Market files, solves it, checks the answer's residual
/// and reports the outcome. With --solver auto, a system that the solver without row exchanges
/// fails on, or whose answer fails the check, is solved again by the pivoting solver.
///
/// The matrix is n x n with the right-hand side in an n x 1 file of its own, or n x (n + 1)
/// with the right-hand side as its last column.
/// \param log the library's messages; its context is set for the solve.
/// \returns the exit status.
/// \throws InputError for a file that cannot be read or does not hold such a system, or a
///         system larger than the solver takes or than this machine's memory.
int RunLinear(const LinearOptions& options, MessageLog& log);
