// The library's linear solvers behind one interface, for this program.
#pragma once

#include "Outcome.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

enum class SolverKind { Dense, Sparse, Pivoting };

/// "dense", "sparse" or "pivoting".
const char* SolverName(SolverKind kind);

/// \brief A linear system of n equations held by one of the library's solvers:
/// CCalcEquGroupYueDangXiaoQuFa2 (dense), CCalcEquGroupYueDangXiaoQuFa (sparse) or
/// CCalcEquGroupLieZhuYuanFa (pivoting).
class LinearSolver {
public:
    virtual ~LinearSolver() = default;

    /// The largest number of unknowns the solver takes: 46339 dense and pivoting, 59999 sparse.
    static std::uint32_t MaxUnknowns(SolverKind kind);

    /// \brief The memory the solver's own storage takes for \p n unknowns: the dense matrix (and
    /// for the pivoting solver its factors beside it, taken at the solve); 0 for the sparse
    /// solver, whose memory grows with the entries.
    static std::uint64_t StorageBytes(SolverKind kind, std::uint32_t n);

    /// \brief A solver for \p n unknowns, 1 <= n <= MaxUnknowns(kind).
    /// \throws std::bad_alloc when its storage cannot be allocated.
    static std::unique_ptr<LinearSolver> Create(SolverKind kind, std::uint32_t n);

    /// \brief Enters A[i][j] with SetParam: j = 0 is the constant term of equation i, 1..n the
    /// coefficients.
    /// \throws std::logic_error when the solver refuses the index (the caller checks them).
    virtual void Set(std::uint32_t i, std::uint32_t j, double value) = 0;

    /// \brief GetParam(i, j): the entry as the solver holds it now, or nothing when the sparse
    /// solver holds none there.
    virtual std::optional<double> Get(std::uint32_t i, std::uint32_t j) = 0;

    /// \brief CalcValue(), then GetX() for every unknown when it succeeded. A dense or pivoting
    /// solve reports its steps to the progress bar, if one is shown.
    virtual Outcome Solve() = 0;

    /// \brief The words before the progress bar of the next Solve(); none by default.
    void SetProgressLabel(std::string label) { progress_label_ = std::move(label); }

    /// \brief GetRCond() of the pivoting solver after Solve(); nothing for the others.
    virtual std::optional<double> ReciprocalCondition() { return std::nullopt; }

protected:
    std::string progress_label_;
};
