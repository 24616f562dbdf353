// The linear command: check the sizes before anything is allocated, stream the entries into the
// solver and into a copy, solve, and judge the answer by its residual against the copy.
#include "LinearCommand.h"
#include "Explanations.h"
#include "Format.h"
#include "Json.h"
#include "MatrixMarket.h"
#include "MemoryAdvice.h"
#include "MessageLog.h"
#include "PivotReplay.h"
#include "Platform.h"
#include "Residual.h"
#include "StandardOutput.h"
#include "SystemCopy.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>

namespace {

constexpr const char* kReorderHint =
    "the solvers never exchange rows: reorder the equations so that no diagonal entry is zero "
    "or tiny";

std::string SizeText(std::uint32_t rows, std::uint32_t columns) {
    return std::to_string(rows) + " x " + std::to_string(columns);
}

// The n x n coefficients, or n x (n + 1) with the right-hand side last; and a size the solver
// and the machine can hold, with the copy of the system beside it.
void CheckSize(const MatrixMarketReader& matrix, bool augmented, SolverKind solver,
               std::uint64_t copy_bytes) {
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
    const std::uint64_t needed = LinearSolver::StorageBytes(solver, n) + copy_bytes;
    const std::uint64_t installed = platform::PhysicalMemoryBytes();
    if (installed != 0 && needed > installed) {
        throw matrix.ErrorAt(matrix.SizeLine(),
                             std::to_string(n) + " unknowns need " + Gigabytes(needed) +
                                 " with the " + SolverName(solver) + " solver; this machine has " +
                                 Gigabytes(installed));
    }
}

// The right-hand side file: n x 1, read whole (n is within the solver's limit by now).
void ReadRightHandSide(const std::string& path, const MatrixMarketReader& matrix,
                       LinearSolver& solver, SystemCopy& copy) {
    MatrixMarketReader rhs(path);
    const std::uint32_t n = matrix.Rows();
    if (rhs.Rows() != n || rhs.Columns() != 1) {
        throw rhs.ErrorAt(rhs.SizeLine(), "the right-hand side is " +
                                              SizeText(rhs.Rows(), rhs.Columns()) + "; expected " +
                                              SizeText(n, 1) + " for the " +
                                              SizeText(n, matrix.Columns()) + " matrix");
    }
    MatrixEntry entry{};
    while (rhs.Next(entry)) {
        solver.Set(entry.row, 0, entry.value);
        copy.Set(entry.row, 0, entry.value);
    }
}

// What the explanations of the library's messages ask, answered from the copy and the solver.
class LinearContext : public MessageContext {
public:
    LinearContext(const SystemCopy& copy, LinearSolver& solver, SolverKind kind)
        : copy_(copy), solver_(solver), kind_(kind) {}

    std::optional<double> PivotAt(std::uint32_t i) override {
        if (kind_ == SolverKind::Sparse) {
            // The sparse solver stops at once after this message, its rows as they were at
            // the failing step: the pivot is still in place (absent reads as 0).
            return solver_.Get(i, i).value_or(0.0);
        }
        if (i > kMaxReplayedPivot || i > copy_.Unknowns()) {
            return std::nullopt;
        }
        if (pivots_.size() < i) {
            // Once, as far as it goes: a system with many replaced pivots replays only once.
            pivots_ = ReplayDensePivots(copy_, std::min(copy_.Unknowns(), kMaxReplayedPivot));
        }
        return pivots_[i - 1];
    }

    double DiagonalAsRead(std::uint32_t i) override { return copy_.Diagonal(i); }

    void PivotReplaced(std::uint32_t) override { ++replaced_pivots_; }
    std::uint32_t ReplacedPivots() const { return replaced_pivots_; }

    std::optional<std::uint32_t> FirstZeroDiagonal() override {
        const std::uint32_t i = copy_.FirstZeroDiagonal();
        return i != 0 ? std::optional<std::uint32_t>(i) : std::nullopt;
    }

private:
    const SystemCopy& copy_;
    LinearSolver& solver_;
    SolverKind kind_;
    std::vector<double> pivots_;
    std::uint32_t replaced_pivots_ = 0;
};

std::string SolverPhrase(SolverKind kind, bool automatic) {
    return std::string("the ") + SolverName(kind) + " solver" + (automatic ? " (auto)" : "");
}

// What spoils an answer of this solver: a pivot for those that never exchange rows, the
// condition of the matrix for the one that does.
std::string SpoiledBy(bool exchanges) {
    return exchanges ? "the pivoting solver exchanges rows, so the matrix itself is singular or "
                       "nearly so (see rcond)"
                     : "the solvers never exchange rows, so a zero or tiny pivot on the way "
                       "spoils the answer: reorder the equations so that no diagonal entry is "
                       "zero or tiny, or use --solver pivoting";
}

// The verdict on what the solver gave.
//
// The relative residual ||Ax - b|| / (||A|| ||x|| + ||b||) says how much the data would have to
// change for x to be exact. After the dense solver has replaced a zero pivot by 1e-13 that
// measure alone can mislead: for equations that contradict each other x grows like 1e13, and
// the huge ||x|| in the denominator hides that x satisfies none of them. So then x must also
// leave ||Ax - b|| within the bound relative to ||b||, which x of dependent but consistent
// equations does (its residual is that of an ordinary solve).
void Judge(Outcome& outcome, const SystemCopy& copy, const std::string& solver,
           std::uint32_t replaced_pivots, double max_residual, std::optional<double>& residual,
           bool exchanges) {
    if (outcome.result != 1) {
        outcome.status = kExitNotSolved;
        outcome.summary = "not solved: " + solver + " returned 0";
        return;
    }
    for (std::size_t i = 0; i < outcome.x.size(); ++i) {
        if (!std::isfinite(outcome.x[i])) {
            outcome.status = kExitNotSolved;
            outcome.summary = "not solved: x" + std::to_string(i + 1) + " = " +
                              FormatDouble(outcome.x[i]) + " is not a finite number, although " +
                              solver + " returned 1; " +
                              (exchanges ? std::string("the matrix is singular or nearly so, or "
                                                       "the values overflow")
                                         : "a zero or tiny pivot is the likely cause (" +
                                               std::string(kReorderHint) + ")");
            return;
        }
    }
    const Residual r = ComputeResidual(copy, outcome.x);
    residual = r.relative;
    const std::string measure = "relative residual " + Brief(r.relative);
    if (!(r.relative <= max_residual)) {
        outcome.status = kExitNotSolved;
        outcome.summary = "not accurate: " + measure +
                          " (||Ax - b|| / (||A|| ||x|| + ||b||)) is above --max-residual " +
                          Brief(max_residual) + " with " + solver + "; " + SpoiledBy(exchanges);
        return;
    }
    if (replaced_pivots != 0 && !(r.norm_r <= max_residual * r.norm_b)) {
        outcome.status = kExitNotSolved;
        outcome.summary =
            "not accurate: " + solver + " replaced " +
            (replaced_pivots == 1 ? std::string("a zero pivot")
                                  : std::to_string(replaced_pivots) + " zero pivots") +
            ", and x leaves ||Ax - b|| / ||b|| = " + Brief(r.norm_r / r.norm_b) +
            " above --max-residual " + Brief(max_residual) +
            ": the equations contradict each other, or nearly, and x solves none "
            "of them (its relative residual " +
            Brief(r.relative) + " is small only because x is huge)";
        return;
    }
    outcome.status = kExitSolved;
    outcome.summary = "solved by " + solver + "; " + measure;
}

constexpr double kMachineEpsilon = 2.220446049250313e-16;

// Whether the pivoting solver can hold n unknowns beside the copy on this machine.
bool Pivotable(std::uint32_t n) {
    const std::uint64_t installed = platform::PhysicalMemoryBytes();
    return n <= LinearSolver::MaxUnknowns(SolverKind::Pivoting) &&
           (installed == 0 || LinearSolver::StorageBytes(SolverKind::Pivoting, n) <= installed / 2);
}

struct PivotingSolve {
    Outcome outcome;
    std::optional<double> rcond;
};

// The system as read, solved by the pivoting solver. Its messages are English already.
PivotingSolve SolveWithPivoting(const SystemCopy& copy, const std::string& progress_label = "") {
    const std::uint32_t n = copy.Unknowns();
    try {
        std::unique_ptr<LinearSolver> solver = LinearSolver::Create(SolverKind::Pivoting, n);
        solver->SetProgressLabel(progress_label);
        copy.ForEachCoefficient(
            [&](const SystemCopy::Coefficient& c) { solver->Set(c.row, c.column, c.value); });
        for (std::uint32_t i = 1; i <= n; ++i) {
            solver->Set(i, 0, copy.Constants()[i - 1]);
        }
        PivotingSolve result{solver->Solve(), std::nullopt};
        result.rcond = solver->ReciprocalCondition();
        return result;
    } catch (const std::bad_alloc&) {
        throw InputError("not enough memory for the pivoting solver of " + std::to_string(n) +
                         " unknowns (" +
                         Gigabytes(LinearSolver::StorageBytes(SolverKind::Pivoting, n)) + ")");
    }
}

} // namespace

SolverKind ChooseSolver(bool coordinate, std::uint32_t n, std::uint64_t entries,
                        std::uint64_t installed_memory) {
    if (!coordinate) {
        return SolverKind::Dense;
    }
    if (n > LinearSolver::MaxUnknowns(SolverKind::Dense)) {
        return SolverKind::Sparse;
    }
    const std::uint64_t dense_bytes = LinearSolver::StorageBytes(SolverKind::Dense, n);
    if (installed_memory != 0 && dense_bytes > installed_memory / 2) {
        return SolverKind::Sparse;
    }
    const double coefficients = static_cast<double>(n) * static_cast<double>(n);
    const bool sparse = static_cast<double>(entries) <= kAutoSparseDensity * coefficients;
    return dense_bytes >= kAutoSparseBytes && sparse ? SolverKind::Sparse : SolverKind::Dense;
}

int RunLinear(const LinearOptions& options, MessageLog& log) {
    if (options.rhs_path && options.matrix_path == "-" && *options.rhs_path == "-") {
        throw InputError("FILE and --rhs cannot both be '-': standard input holds one file");
    }
    MatrixMarketReader matrix(options.matrix_path);
    const bool augmented = !options.rhs_path.has_value();
    const bool automatic = options.solver == SolverChoice::Auto;
    const bool coordinate = matrix.GetFormat() == MatrixMarketReader::Format::Coordinate;
    // A symmetric file stores each entry below the diagonal once for two places.
    const std::uint64_t entries = matrix.GetSymmetry() == MatrixMarketReader::Symmetry::General
                                      ? matrix.StoredEntries()
                                      : 2 * matrix.StoredEntries();
    const SolverKind kind = automatic ? ChooseSolver(coordinate, matrix.Rows(), entries,
                                                     platform::PhysicalMemoryBytes())
                            : options.solver == SolverChoice::Sparse   ? SolverKind::Sparse
                            : options.solver == SolverChoice::Pivoting ? SolverKind::Pivoting
                                                                       : SolverKind::Dense;
    const std::uint32_t n = matrix.Rows();
    // The dense solver's copy for the residual check is a block where that is smaller than a list.
    const bool dense_copy = kind != SolverKind::Sparse && SystemCopy::DenseIsSmaller(n, entries);
    CheckSize(matrix, augmented, kind,
              dense_copy ? static_cast<std::uint64_t>(n) * n * sizeof(double) : 0);

    if (kind == SolverKind::Dense) {
        // Said before the allocation, whether or not a person watches: the machine may slow
        // down for everyone while the matrix is in memory.
        const std::optional<std::string> warning = DenseMemoryWarning(
            n, dense_copy ? static_cast<std::uint64_t>(n) * n * sizeof(double) : 0,
            platform::PhysicalMemoryBytes());
        if (warning) {
            standard_output::Flush();
            std::fprintf(stderr, "quenmar-solve: %s\n", warning->c_str());
            std::fflush(stderr);
        }
    }
    std::unique_ptr<LinearSolver> solver;
    try {
        solver = LinearSolver::Create(kind, n);
    } catch (const std::bad_alloc&) {
        const std::uint64_t bytes = LinearSolver::StorageBytes(kind, n);
        throw matrix.ErrorAt(matrix.SizeLine(),
                             "not enough memory for " + SolverPhrase(kind, automatic) + " of " +
                                 std::to_string(n) + " unknowns" +
                                 (bytes != 0 ? " (" + Gigabytes(bytes) + ")" : std::string()));
    }
    std::uint64_t entered = 0;
    std::optional<SystemCopy> kept;
    try {
        kept.emplace(n, dense_copy);
    } catch (const std::bad_alloc&) {
        throw matrix.ErrorAt(matrix.SizeLine(),
                             "not enough memory for the copy of the system kept for the residual "
                             "check (" +
                                 Gigabytes(static_cast<std::uint64_t>(n) * n * sizeof(double)) +
                                 ")");
    }
    SystemCopy& copy = *kept;
    try {
        if (!augmented) {
            ReadRightHandSide(*options.rhs_path, matrix, *solver, copy);
        }
        MatrixEntry entry{};
        while (matrix.Next(entry)) {
            // Column n + 1 of an augmented matrix is the constant term, column 0 of the solver.
            const std::uint32_t column = entry.column > n ? 0 : entry.column;
            solver->Set(entry.row, column, entry.value);
            copy.Set(entry.row, column, entry.value);
            ++entered;
        }
    } catch (const std::bad_alloc&) {
        throw matrix.ErrorAt(matrix.LineNumber(),
                             "not enough memory for " + SolverPhrase(kind, automatic) +
                                 " and the copy of the system kept for the residual check, "
                                 "after " +
                                 std::to_string(entered) + " entries");
    }

    LinearContext context(copy, *solver, kind);
    log.SetContext(&context);
    Outcome outcome;
    try {
        outcome = solver->Solve();
    } catch (const std::bad_alloc&) {
        log.SetContext(nullptr);
        throw InputError(matrix.Path() + ": not enough memory while " +
                         SolverPhrase(kind, automatic) +
                         " eliminates (the rows fill in as it goes); " +
                         SparseMemoryAdvice(n, platform::PhysicalMemoryBytes()));
    }
    log.SetContext(nullptr);

    std::optional<double> residual;
    Judge(outcome, copy, SolverPhrase(kind, automatic), context.ReplacedPivots(),
          options.max_residual, residual, kind == SolverKind::Pivoting);
    std::optional<double> rcond = solver->ReciprocalCondition();
    SolverKind reported = kind;
    std::optional<SolverKind> tried_first;
    std::string first_outcome;
    if (automatic && outcome.status != kExitSolved && Pivotable(n)) {
        // The solver without exchanges failed, or its answer did: exchange rows.
        const std::string first = SolverPhrase(kind, true);
        solver.reset();
        PivotingSolve pivoting = SolveWithPivoting(copy);
        Outcome second = std::move(pivoting.outcome);
        std::optional<double> second_residual;
        Judge(second, copy, "the pivoting solver (auto, after " + SolverPhrase(kind, false) + ")",
              0, options.max_residual, second_residual, true);
        first_outcome = "; tried first, " + first + " gave: " + outcome.summary;
        outcome = std::move(second);
        residual = second_residual;
        rcond = pivoting.rcond;
        tried_first = kind;
        reported = SolverKind::Pivoting;
    } else if (!rcond && outcome.status == kExitSolved &&
               (options.min_rcond || (kind == SolverKind::Dense && options.estimate_rcond))) {
        // The estimate needs the factors, which only the pivoting solver makes. A dense answer
        // always gets one: a tiny residual says nothing about the error of x when the matrix is
        // nearly singular. A sparse one only when asked for a bound, since factorising it dense
        // would take far longer than the solve.
        solver.reset();
        if (Pivotable(n)) {
            // Only the estimate is wanted: the answer stays the first solver's, and so do the
            // messages (a singular matrix shows as rcond 0 and its warning).
            log.SetMuted(true);
            rcond = SolveWithPivoting(copy, "condition estimate ").rcond;
            log.SetMuted(false);
        }
        if (!rcond) {
            outcome.status = kExitNotSolved;
            outcome.summary += "; but --min-rcond was given and the condition of a system this "
                               "large cannot be estimated";
        }
    }
    std::optional<std::string> warning;
    if (rcond) {
        outcome.summary += "; rcond " + Brief(*rcond);
        if (!(*rcond >= kMachineEpsilon) && outcome.result == 1) {
            warning = "the reciprocal condition estimate " + Brief(*rcond) +
                      " is below the machine epsilon 2.22045e-16: the result may be inaccurate";
        }
        if (options.min_rcond && !(*rcond >= *options.min_rcond) && outcome.status == kExitSolved) {
            outcome.status = kExitNotSolved;
            outcome.summary = "not accurate: rcond " + Brief(*rcond) + " is below --min-rcond " +
                              Brief(*options.min_rcond) + " (" + outcome.summary + ")";
        }
    }
    outcome.summary += first_outcome;
    if (warning && !options.json) {
        std::fprintf(stderr, "quenmar-solve: warning: %s\n", warning->c_str());
    }
    return Report(outcome, options.json, /*scalar=*/false, log, [&](JsonWriter& json) {
        json.Key("solver");
        json.String(SolverName(reported));
        json.Key("tried_first");
        if (tried_first) {
            json.String(SolverName(*tried_first));
        } else {
            json.Null();
        }
        json.Key("residual");
        if (residual) {
            json.Number(*residual);
        } else {
            json.Null();
        }
        json.Key("rcond");
        if (rcond) {
            json.Number(*rcond);
        } else {
            json.Null();
        }
        json.Key("warning");
        if (warning) {
            json.String(*warning);
        } else {
            json.Null();
        }
    });
}
