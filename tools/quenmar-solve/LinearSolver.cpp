// Both linear solvers wrapped alike; only the dense one has a progress callback.
#include "LinearSolver.h"
#include "Progress.h"

#include <QuenmarEquations.h>

#include <cstdio>
#include <stdexcept>

namespace {

// Adapts two library classes with matching calls to one interface: a single template forwards
// entries and copies out the unknowns, and only Calculate is specialised for each class. Create
// picks the instantiation from the kind. Entries go in through Set before Solve runs, and a status
// other than 1 from CalcValue returns before x is filled.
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

    Outcome Solve() override {
        Outcome outcome;
        outcome.result = Calculate();
        if (outcome.result != 1) {
            return outcome;
        }
        outcome.x.resize(n_);
        // GetX counts unknowns from 1 while x counts from 0, so x_1 lands in x[0].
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

template <> int LibrarySolver<CCalcEquGroupYueDangXiaoQuFa2>::Calculate() {
    Progress progress(stderr);
    if (progress.Active()) {
        solver_.SetEquGroupCallFun(&Progress::Report);
    }
    // The result is kept in a local so that the callback can be removed before returning, while
    // progress is still alive; the solver is left with no hook to a bar that has ended.
    const int result = solver_.CalcValue();
    solver_.SetEquGroupCallFun(nullptr);
    return result;
}

template <> int LibrarySolver<CCalcEquGroupYueDangXiaoQuFa>::Calculate() {
    return solver_.CalcValue();
}

} // namespace

const char* SolverName(SolverKind kind) {
    return kind == SolverKind::Dense ? "dense" : "sparse";
}

std::uint32_t LinearSolver::MaxUnknowns(SolverKind kind) {
    return kind == SolverKind::Dense ? 46339u : 59999u;
}

std::uint64_t LinearSolver::StorageBytes(SolverKind kind, std::uint32_t n) {
    // Widened first, so the product is formed in 64 bits. For n = 1000 the dense form is 1001 *
    // 1002 * 8 = 8024016 bytes.
    const std::uint64_t size = n;
    return kind == SolverKind::Dense ? (size + 1) * (size + 2) * sizeof(double) : 0;
}

std::unique_ptr<LinearSolver> LinearSolver::Create(SolverKind kind, std::uint32_t n) {
    if (kind == SolverKind::Dense) {
        return std::make_unique<LibrarySolver<CCalcEquGroupYueDangXiaoQuFa2>>(n);
    }
    return std::make_unique<LibrarySolver<CCalcEquGroupYueDangXiaoQuFa>>(n);
}
