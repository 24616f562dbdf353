// The two linear-system solvers as C functions.
#include <QuenmarEquationsC.h>

#include "c_interface/Guard.h"
#include "equation_group/CCalcEquGroupYueDangXiaoQuFa.h"
#include "equation_group/CCalcEquGroupYueDangXiaoQuFa2.h"

#include <memory>

using quenmar::c_interface::GuardCreate;
using quenmar::c_interface::GuardResult;
using quenmar::c_interface::GuardStatus;

// Holds each linear-system solver in a heap object that C callers know by pointer, and passes
// their calls on to it. Guards turn an exception into a negated status where the result is an int,
// and into a plain status otherwise. The dense handle also carries a progress callback with a user
// pointer. The solver's own callback has no room for that pointer, so a solve first records its
// system in a thread-local variable, where the trampoline looks it up.
struct qe_sparse_system {
    explicit qe_sparse_system(unsigned int n) : solver(n) {}

    CCalcEquGroupYueDangXiaoQuFa solver;
};

// Copying or assigning this object takes the callback and user pointer along with the solver, so
// both systems then report to the same user data.
struct qe_dense_system {
    explicit qe_dense_system(unsigned int n) : solver(n) {}

    CCalcEquGroupYueDangXiaoQuFa2 solver;
    // Set when the callback is the form with a user pointer; the solver then holds the
    // trampoline below, which finds this object through the solve running on its thread.
    qe_progress_callback_with_user with_user = nullptr;
    // Not owned, and null whenever with_user is null; both setters below keep it so.
    void* user = nullptr;
};

namespace {

// One per thread, so that solves of different systems on different threads do not see each other.
// It is null while no solve started by qe_dense_calc_value runs on the thread.
thread_local qe_dense_system* t_solving = nullptr;

void ProgressWithUser(int step, int n) {
    qe_dense_system* const system = t_solving;
    // A step reported with no marked solve on this thread, or for a system without such a
    // callback, is dropped.
    if (system != nullptr && system->with_user != nullptr) {
        system->with_user(step, n, system->user);
    }
}

// Marks the solve of one system as the one running on this thread, for the trampoline; a
// callback may solve another system meanwhile.
class SolvingOnThisThread {
public:
    explicit SolvingOnThisThread(qe_dense_system* system) : previous_(t_solving) {
        t_solving = system;
    }
    // Puts back the outer system, not null. If a callback of A solves B, the pointer goes from A
    // to B and back to A, and A's later steps still reach A's user.
    ~SolvingOnThisThread() { t_solving = previous_; }
    // A copy would restore the pointer a second time, possibly in the middle of another solve.
    SolvingOnThisThread(const SolvingOnThisThread&) = delete;
    SolvingOnThisThread& operator=(const SolvingOnThisThread&) = delete;

private:
    qe_dense_system* previous_;
};

} // namespace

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
    // The pointer is dereferenced before the solver sees the indices, so it must not be null even
    // for an entry that does not exist.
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
        // Declared inside the guarded body, so an exception from the solve restores the previous
        // system before it becomes a status.
        const SolvingOnThisThread solving(system);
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
    system->solver.SetEquGroupCallFun(callback);
    // Drops any earlier callback with a user pointer, as the solver now calls the plain one
    // directly.
    system->with_user = nullptr;
    system->user = nullptr;
}

void qe_dense_set_progress_callback(qe_dense_system* system,
                                    qe_progress_callback_with_user callback, void* user) {
    // A null callback gives the solver null as well, not a trampoline with nothing to call.
    system->solver.SetEquGroupCallFun(callback != nullptr ? &ProgressWithUser : nullptr);
    system->with_user = callback;
    system->user = callback != nullptr ? user : nullptr;
}
