// quenmar-solve linear FILE [--solver dense|sparse] [--rhs FILE] [--json]
#pragma once

#include "LinearSolver.h"

#include <optional>
#include <string>
#include <vector>

struct LinearOptions {
    std::string matrix_path;
    /// None: the right-hand side is the matrix's last column.
    std::optional<std::string> rhs_path;
    SolverKind solver = SolverKind::Dense;
    bool json = false;
};

/// \brief Reads the system from Matrix Market files, solves it and reports the outcome.
///
/// The matrix is n x n with the right-hand side in an n x 1 file of its own, or n x (n + 1)
/// with the right-hand side as its last column.
/// \param messages the messages the library has written so far; read after the solve.
/// \returns the exit status.
/// \throws InputError for a file that cannot be read or does not hold such a system, or a
///         system larger than the solver takes or than this machine's memory.
int RunLinear(const LinearOptions& options, const std::vector<std::string>& messages);
