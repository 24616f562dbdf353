// The linear command: check the sizes before anything is allocated, then stream the entries
// into the solver.
#include "LinearCommand.h"
#include "MatrixMarket.h"
#include "Platform.h"

#include <cstdio>
#include <new>

namespace {

std::string SizeText(std::uint32_t rows, std::uint32_t columns) {
    return std::to_string(rows) + " x " + std::to_string(columns);
}

std::string Gigabytes(std::uint64_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f GB", static_cast<double>(bytes) / 1e9);
    return text;
}

// The n x n coefficients, or n x (n + 1) with the right-hand side last; and a size the solver
// and the machine can hold.
void CheckSize(const MatrixMarketReader& matrix, bool augmented, SolverKind solver) {
    const std::uint32_t n = matrix.Rows();
    const std::uint64_t columns = matrix.Columns();
    const std::string size = SizeText(n, matrix.Columns());
    if (!augmented && columns != n) {
        throw matrix.ErrorAt(matrix.SizeLine(),
                             "the matrix is " + size + "; with --rhs it must be square");
    }
    if (augmented && columns != static_cast<std::uint64_t>(n) + 1) {
        if (columns == n) {
            throw matrix.ErrorAt(matrix.SizeLine(),
                                 "no right-hand side: give --rhs FILE, or write it as a last "
                                 "column (" +
                                     SizeText(n, n + 1) + ")");
        }
        throw matrix.ErrorAt(matrix.SizeLine(),
                             "the matrix is " + size + "; expected " + SizeText(n, n + 1) +
                                 " with the right-hand side as its last column, or " +
                                 SizeText(n, n) + " and --rhs");
    }
    const std::uint32_t limit = LinearSolver::MaxUnknowns(solver);
    if (n > limit) {
        throw matrix.ErrorAt(matrix.SizeLine(), std::to_string(n) + " unknowns; the " +
                                                    SolverName(solver) + " solver takes at most " +
                                                    std::to_string(limit));
    }
    // Refuse what cannot fit at all, rather than let the system's memory run out part-way.
    const std::uint64_t needed = LinearSolver::StorageBytes(solver, n);
    const std::uint64_t installed = platform::PhysicalMemoryBytes();
    if (installed != 0 && needed > installed) {
        throw matrix.ErrorAt(matrix.SizeLine(),
                             std::to_string(n) + " unknowns need " + Gigabytes(needed) +
                                 " with the " + SolverName(solver) + " solver; this machine has " +
                                 Gigabytes(installed));
    }
}

// The right-hand side file: n x 1, read whole (n is within the solver's limit by now).
std::vector<double> ReadRightHandSide(const std::string& path, const MatrixMarketReader& matrix) {
    MatrixMarketReader rhs(path);
    const std::uint32_t n = matrix.Rows();
    if (rhs.Rows() != n || rhs.Columns() != 1) {
        throw rhs.ErrorAt(rhs.SizeLine(), "the right-hand side is " +
                                              SizeText(rhs.Rows(), rhs.Columns()) + "; expected " +
                                              SizeText(n, 1) + " for the " +
                                              SizeText(n, matrix.Columns()) + " matrix");
    }
    std::vector<double> values(n, 0.0);
    MatrixEntry entry{};
    while (rhs.Next(entry)) {
        values[entry.row - 1] = entry.value;
    }
    return values;
}

} // namespace

int RunLinear(const LinearOptions& options, const std::vector<std::string>& messages) {
    MatrixMarketReader matrix(options.matrix_path);
    const bool augmented = !options.rhs_path.has_value();
    CheckSize(matrix, augmented, options.solver);
    const std::uint32_t n = matrix.Rows();

    std::vector<double> rhs;
    if (!augmented) {
        rhs = ReadRightHandSide(*options.rhs_path, matrix);
    }

    std::unique_ptr<LinearSolver> solver;
    try {
        solver = LinearSolver::Create(options.solver, n);
    } catch (const std::bad_alloc&) {
        throw matrix.ErrorAt(matrix.SizeLine(), "not enough memory for " + std::to_string(n) +
                                                    " unknowns with the " +
                                                    SolverName(options.solver) + " solver");
    }
    MatrixEntry entry{};
    while (matrix.Next(entry)) {
        // Column n + 1 of an augmented matrix is the constant term, column 0 of the solver.
        solver->Set(entry.row, entry.column > n ? 0 : entry.column, entry.value);
    }
    for (std::uint32_t i = 0; i < rhs.size(); ++i) {
        solver->Set(i + 1, 0, rhs[i]);
    }
    const Outcome outcome = solver->Solve();
    return Report(outcome, options.json, /*scalar=*/false, messages);
}
