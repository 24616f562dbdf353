// The linear solvers wrapped alike; the dense and the pivoting one have a progress callback.
#include "LinearSolver.h"
#include "Progress.h"

#include <QuenmarEquations.h>

#include <cstdio>
#include <stdexcept>

namespace {

// Adapts three library solver classes to the LinearSolver interface through one template, so
// callers pick a solver by kind and never name its type. A caller obtains an object from Create,
// enters the terms with Set and then calls Solve, which runs Calculate and copies the solution
// out. What differs between the solvers sits in explicit specializations of Calculate and
// ReciprocalCondition. These must stay ahead of Create, whose make_unique calls instantiate the
// template.
template <class Solver> class LibrarySolver : public LinearSolver {
public:
    explicit LibrarySolver(std::uint32_t n) : solver_(n), n_(n) {}

    void Set(std::uint32_t i, std::uint32_t j, double value) override {
        if (solver_.SetParam(i, j, value) != 1) {
            throw std::logic_error("the solver refused entry (" + std::to_string(i) + ", " +
                                   std::to_string(j) + ")");
        }
    }

    std::optional<double> Get(std::uint32_t i, std::uint32_t j) override {
        double value = 0.0;
        if (solver_.GetParam(i, j, value) != 1) {
            return std::nullopt;
        }
        return value;
    }

    std::optional<double> ReciprocalCondition() override;

    Outcome Solve() override {
        Outcome outcome;
        outcome.result = Calculate();
        if (outcome.result != 1) {
            return outcome;
        }
        // Reached only with result 1, so on failure x stays empty. The library counts unknowns
        // from 1 and the vector from 0: x_1 lands in x[0].
        outcome.x.resize(n_);
        for (std::uint32_t i = 1; i <= n_; ++i) {
            if (solver_.GetX(i, outcome.x[i - 1]) != 1) {
                // A solved system has every x_i; report the contrary rather than a made-up x.
                return Outcome{};
            }
        }
        return outcome;
    }

private:
    int Calculate();

    Solver solver_;
    std::uint32_t n_;
};

template <class Solver> std::optional<double> LibrarySolver<Solver>::ReciprocalCondition() {
    return std::nullopt;
}

template <> std::optional<double> LibrarySolver<CCalcEquGroupLieZhuYuanFa>::ReciprocalCondition() {
    double rcond = 0.0;
    if (solver_.GetRCond(rcond) != 1) {
        return std::nullopt;
    }
    return rcond;
}

template <class Solver> int CalculateWithProgress(Solver& solver, const std::string& label) {
    Progress progress(stderr, label);
    if (progress.Active()) {
        solver.SetEquGroupCallFun(&Progress::Report);
    }
    const int result = solver.CalcValue();
    // Detached whether or not it was attached above, before the Progress object dies at the
    // return.
    solver.SetEquGroupCallFun(nullptr);
    return result;
}

template <> int LibrarySolver<CCalcEquGroupYueDangXiaoQuFa2>::Calculate() {
    return CalculateWithProgress(solver_, progress_label_);
}

template <> int LibrarySolver<CCalcEquGroupLieZhuYuanFa>::Calculate() {
    return CalculateWithProgress(solver_, progress_label_);
}

// Calculate has no general body, so a further solver type needs its own specialization to build.
// This one attaches no callback and leaves progress_label_ unused.
template <> int LibrarySolver<CCalcEquGroupYueDangXiaoQuFa>::Calculate() {
    return solver_.CalcValue();
}

} // namespace

const char* SolverName(SolverKind kind) {
    switch (kind) {
    case SolverKind::Dense:
        return "dense";
    case SolverKind::Pivoting:
        return "pivoting";
    default:
        return "sparse";
    }
}

std::uint32_t LinearSolver::MaxUnknowns(SolverKind kind) {
    return kind == SolverKind::Sparse ? 59999u : 46339u;
}

std::uint64_t LinearSolver::StorageBytes(SolverKind kind, std::uint32_t n) {
    const std::uint64_t size = n;
    // Widening n to 64 bits first keeps the product from wrapping: 46339 unknowns give 46340 *
    // 46341 * 8 = 17179535520 bytes, while 1000 give 8024016.
    const std::uint64_t matrix = (size + 1) * (size + 2) * sizeof(double);
    switch (kind) {
    case SolverKind::Dense:
        return matrix;
    case SolverKind::Pivoting:
        // The factors: n + 8 rows of about n + 32 doubles.
        return matrix + (size + 8) * (size + 32) * sizeof(double);
    default:
        return 0;
    }
}

std::unique_ptr<LinearSolver> LinearSolver::Create(SolverKind kind, std::uint32_t n) {
    switch (kind) {
    case SolverKind::Dense:
        return std::make_unique<LibrarySolver<CCalcEquGroupYueDangXiaoQuFa2>>(n);
    case SolverKind::Pivoting:
        return std::make_unique<LibrarySolver<CCalcEquGroupLieZhuYuanFa>>(n);
    default:
        return std::make_unique<LibrarySolver<CCalcEquGroupYueDangXiaoQuFa>>(n);
    }
}
