// The linear-system solvers as C functions.
#include <QuenmarEquationsC.h>

#include "c_interface/Guard.h"
#include "equation_group/CCalcEquGroupLieZhuYuanFa.h"
#include "equation_group/CCalcEquGroupYueDangXiaoQuFa.h"
#include "equation_group/CCalcEquGroupYueDangXiaoQuFa2.h"

#include <memory>

using quenmar::c_interface::GuardCreate;
using quenmar::c_interface::GuardResult;
using quenmar::c_interface::GuardStatus;

struct qe_sparse_system {
    explicit qe_sparse_system(unsigned int n) : solver(n) {}

    CCalcEquGroupYueDangXiaoQuFa solver;
};

namespace {

// Set when the callback is the form with a user pointer; the solver then holds the trampoline
// below, which finds it through the solve running on its thread.
struct UserProgress {
    qe_progress_callback_with_user with_user = nullptr;
    void* user = nullptr;
};

thread_local const UserProgress* t_solving = nullptr;

void ProgressWithUser(int step, int n) {
    const UserProgress* const progress = t_solving;
    if (progress != nullptr && progress->with_user != nullptr) {
        progress->with_user(step, n, progress->user);
    }
}

// Marks the solve of one system as the one running on this thread, for the trampoline; a
// callback may solve another system meanwhile.
class SolvingOnThisThread {
public:
    explicit SolvingOnThisThread(const UserProgress* progress) : previous_(t_solving) {
        t_solving = progress;
    }
    ~SolvingOnThisThread() { t_solving = previous_; }
    SolvingOnThisThread(const SolvingOnThisThread&) = delete;
    SolvingOnThisThread& operator=(const SolvingOnThisThread&) = delete;

private:
    const UserProgress* previous_;
};

// Either form of the callback, for a solver with SetEquGroupCallFun().
template <class Solver>
void SetProgress(Solver& solver, UserProgress& progress, qe_progress_callback_with_user callback,
                 void* user) {
    solver.SetEquGroupCallFun(callback != nullptr ? &ProgressWithUser : nullptr);
    progress.with_user = callback;
    progress.user = callback != nullptr ? user : nullptr;
}

template <class Solver>
void SetPlainProgress(Solver& solver, UserProgress& progress, qe_progress_callback callback) {
    solver.SetEquGroupCallFun(callback);
    progress = UserProgress();
}

} // namespace

struct qe_dense_system {
    explicit qe_dense_system(unsigned int n) : solver(n) {}

    CCalcEquGroupYueDangXiaoQuFa2 solver;
    UserProgress progress;
};

struct qe_pivoting_system {
    explicit qe_pivoting_system(unsigned int n) : solver(n) {}

    CCalcEquGroupLieZhuYuanFa solver;
    UserProgress progress;
};

// Sparse ----------------------------------------------------------------------------------------

qe_sparse_system* qe_sparse_create(unsigned int n, qe_status* status) {
    return GuardCreate(status, [&] { return std::make_unique<qe_sparse_system>(n); });
}

void qe_sparse_destroy(qe_sparse_system* system) {
    delete system;
}

int qe_sparse_set_param(qe_sparse_system* system, unsigned int i, unsigned int j, double value) {
    return GuardResult([&] { return system->solver.SetParam(i, j, value); });
}

int qe_sparse_get_param(qe_sparse_system* system, unsigned int i, unsigned int j, double* value) {
    return GuardResult([&] { return system->solver.GetParam(i, j, *value); });
}

int qe_sparse_get_x(qe_sparse_system* system, unsigned int i, double* x) {
    return GuardResult([&] { return system->solver.GetX(i, *x); });
}

int qe_sparse_calc_value(qe_sparse_system* system) {
    return GuardResult([&] { return system->solver.CalcValue(); });
}

qe_status qe_sparse_reset_param(qe_sparse_system* system) {
    return GuardStatus([&] { system->solver.ReSetParam(); });
}

qe_status qe_sparse_debug_out_info(qe_sparse_system* system) {
    return GuardStatus([&] { system->solver.DebugOutInfo(); });
}

// Dense -----------------------------------------------------------------------------------------

qe_dense_system* qe_dense_create(unsigned int n, qe_status* status) {
    return GuardCreate(status, [&] { return std::make_unique<qe_dense_system>(n); });
}

qe_dense_system* qe_dense_copy(const qe_dense_system* source, qe_status* status) {
    return GuardCreate(status, [&] { return std::make_unique<qe_dense_system>(*source); });
}

qe_status qe_dense_assign(qe_dense_system* target, const qe_dense_system* source) {
    return GuardStatus([&] { *target = *source; });
}

void qe_dense_destroy(qe_dense_system* system) {
    delete system;
}

int qe_dense_set_param(qe_dense_system* system, unsigned int i, unsigned int j, double value) {
    return GuardResult([&] { return system->solver.SetParam(i, j, value); });
}

int qe_dense_get_param(qe_dense_system* system, unsigned int i, unsigned int j, double* value) {
    return GuardResult([&] { return system->solver.GetParam(i, j, *value); });
}

int qe_dense_get_x(qe_dense_system* system, unsigned int i, double* x) {
    return GuardResult([&] { return system->solver.GetX(i, *x); });
}

int qe_dense_calc_value(qe_dense_system* system) {
    return GuardResult([&] {
        const SolvingOnThisThread solving(&system->progress);
        return system->solver.CalcValue();
    });
}

void qe_dense_reset_param(qe_dense_system* system) {
    system->solver.ReSetParam();
}

qe_status qe_dense_debug_out_info(qe_dense_system* system) {
    return GuardStatus([&] { system->solver.DebugOutInfo(); });
}

void qe_dense_set_equ_group_call_fun(qe_dense_system* system, qe_progress_callback callback) {
    SetPlainProgress(system->solver, system->progress, callback);
}

void qe_dense_set_progress_callback(qe_dense_system* system,
                                    qe_progress_callback_with_user callback, void* user) {
    SetProgress(system->solver, system->progress, callback, user);
}

// Dense with partial pivoting ---------------------------------------------------------------------

qe_pivoting_system* qe_pivoting_create(unsigned int n, qe_status* status) {
    return GuardCreate(status, [&] { return std::make_unique<qe_pivoting_system>(n); });
}

qe_pivoting_system* qe_pivoting_copy(const qe_pivoting_system* source, qe_status* status) {
    return GuardCreate(status, [&] { return std::make_unique<qe_pivoting_system>(*source); });
}

qe_status qe_pivoting_assign(qe_pivoting_system* target, const qe_pivoting_system* source) {
    return GuardStatus([&] { *target = *source; });
}

void qe_pivoting_destroy(qe_pivoting_system* system) {
    delete system;
}

int qe_pivoting_set_param(qe_pivoting_system* system, unsigned int i, unsigned int j,
                          double value) {
    return GuardResult([&] { return system->solver.SetParam(i, j, value); });
}

int qe_pivoting_get_param(qe_pivoting_system* system, unsigned int i, unsigned int j,
                          double* value) {
    return GuardResult([&] { return system->solver.GetParam(i, j, *value); });
}

int qe_pivoting_get_x(qe_pivoting_system* system, unsigned int i, double* x) {
    return GuardResult([&] { return system->solver.GetX(i, *x); });
}

int qe_pivoting_calc_value(qe_pivoting_system* system) {
    return GuardResult([&] {
        const SolvingOnThisThread solving(&system->progress);
        return system->solver.CalcValue();
    });
}

int qe_pivoting_recalc_value(qe_pivoting_system* system) {
    return GuardResult([&] { return system->solver.ReCalcValue(); });
}

void qe_pivoting_reset_param(qe_pivoting_system* system) {
    system->solver.ReSetParam();
}

qe_status qe_pivoting_debug_out_info(qe_pivoting_system* system) {
    return GuardStatus([&] { system->solver.DebugOutInfo(); });
}

void qe_pivoting_set_equ_group_call_fun(qe_pivoting_system* system, qe_progress_callback callback) {
    SetPlainProgress(system->solver, system->progress, callback);
}

void qe_pivoting_set_progress_callback(qe_pivoting_system* system,
                                       qe_progress_callback_with_user callback, void* user) {
    SetProgress(system->solver, system->progress, callback, user);
}

int qe_pivoting_get_row_order(qe_pivoting_system* system, unsigned int i, unsigned int* equation) {
    return GuardResult([&] { return system->solver.GetRowOrder(i, *equation); });
}

int qe_pivoting_get_rcond(qe_pivoting_system* system, double* rcond) {
    return GuardResult([&] { return system->solver.GetRCond(*rcond); });
}

int qe_pivoting_get_pivot_growth(qe_pivoting_system* system, double* growth) {
    return GuardResult([&] { return system->solver.GetPivotGrowth(*growth); });
}
