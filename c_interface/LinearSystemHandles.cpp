// The linear-system solvers as C functions.
#include <QuenmarEquationsC.h>

#include "c_interface/Guard.h"
#include "equation_group/CCalcEquGroupLieZhuYuanFa.h"
#include "equation_group/CCalcEquGroupYueDangXiaoQuFa.h"
#include "equation_group/CCalcEquGroupYueDangXiaoQuFa2.h"

#include <memory>
#include <utility>

using quenmar::c_interface::GuardCreate;
using quenmar::c_interface::GuardResult;
using quenmar::c_interface::GuardStatus;
using quenmar::c_interface::Refuse;
using quenmar::c_interface::RefuseNull;
using quenmar::c_interface::SetLastStatus;

// Holds the solver alone: there is no progress callback for sparse systems and so no way to end
// their solve from inside, in contrast to the two dense handles.
struct qe_sparse_system {
    explicit qe_sparse_system(unsigned int n) : solver(n) {}

    CCalcEquGroupYueDangXiaoQuFa solver;
};

namespace {

// Whichever form the callback has, the solver holds the trampoline below, which finds this
// through the solve running on its thread, so that the callback can end the solve. The plain
// form is called through CallPlain, with the callback in place of the user pointer: a handle
// stays as small as the matrix of one unknown.
struct UserProgress {
    // Null means no callback. It also tells which member of target is in use: plain when this is
    // CallPlain, user for any other function. The two must therefore be set together.
    qe_progress_callback_with_user with_user = nullptr;
    union Target {
        void* user;
        qe_progress_callback plain;
    } target{nullptr};
};

} // namespace

// The solver stores only the address of ProgressWithUser, no pointer back to this handle. A copied
// or assigned handle thus needs no rebinding: during its solve the trampoline finds its own
// progress.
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

namespace {

// Null while no marked solve runs on the thread. Being thread-local, it lets threads solve
// different systems at the same time without a lock and without meeting each other's callbacks.
thread_local const UserProgress* t_solving = nullptr;
// The solve that the callback running on this thread asked to end.
thread_local const UserProgress* t_abort_requested = nullptr;

void CallPlain(int step, int n, void* user) {
    (void)user; // the target holds the plain callback instead
    // t_solving is not null here, as ProgressWithUser() has tested it before calling through
    // with_user. It must still be the system being reported, which holds because a nested solve
    // puts it back when it ends.
    t_solving->target.plain(step, n);
}

// The function the solver calls at each step. It has no user parameter, so the handle comes from
// t_solving; a call outside a marked solve finds none and goes unreported.
void ProgressWithUser(int step, int n) {
    const UserProgress* const progress = t_solving;
    if (progress == nullptr || progress->with_user == nullptr) {
        return;
    }
    progress->with_user(step, n, progress->target.user);
    // Comparing addresses keeps a request for some other system from ending this solve. The check
    // follows the callback, so an abort takes effect as soon as the callback returns.
    if (t_abort_requested == progress) {
        t_abort_requested = nullptr;
        // Leaves the solver's elimination by unwinding through CalcValue() up to GuardResult(),
        // which turns it into a status. The marker's destructor runs on the way.
        throw quenmar::c_interface::AbortRequested{};
    }
}

// Marks the solve of one system as the one running on this thread, for the trampoline; a
// callback may solve another system meanwhile. A request to end a solve made outside one is
// forgotten, and one that an outer solve's callback made before it solved this system waits for
// that callback to return.
class SolvingOnThisThread {
public:
    // The old values are saved in the initialisers, before the body replaces them. Say A's
    // callback asks to end A and then solves B: during B the request is null, so B runs on;
    // afterwards it is A's again, and A ends when its callback returns.
    explicit SolvingOnThisThread(const UserProgress* progress)
        : previous_(t_solving), previous_abort_(t_abort_requested) {
        t_solving = progress;
        t_abort_requested = nullptr;
    }
    // Runs on a normal end and on an exception alike. Without it t_solving would go on pointing at
    // a handle that may since have been destroyed.
    ~SolvingOnThisThread() {
        t_solving = previous_;
        t_abort_requested = previous_abort_;
    }
    // A copy would put the saved values back a second time, at the wrong moment.
    SolvingOnThisThread(const SolvingOnThisThread&) = delete;
    SolvingOnThisThread& operator=(const SolvingOnThisThread&) = delete;

private:
    // Null for an outermost solve; for one started in a callback, the progress of the solve around
    // it. Markers thus form a stack, undone in reverse order.
    const UserProgress* previous_;
    const UserProgress* previous_abort_;
};

// Either form of the callback, for a solver with SetEquGroupCallFun().
template <class Solver>
void SetProgress(Solver& solver, UserProgress& progress, qe_progress_callback_with_user callback,
                 void* user) {
    // With no callback the solver gets a null pointer and not the trampoline. The form set last
    // wins, since both forms share one slot.
    solver.SetEquGroupCallFun(callback != nullptr ? &ProgressWithUser : nullptr);
    progress.with_user = callback;
    progress.target.user = callback != nullptr ? user : nullptr;
}

template <class Solver>
void SetPlainProgress(Solver& solver, UserProgress& progress, qe_progress_callback callback) {
    solver.SetEquGroupCallFun(callback != nullptr ? &ProgressWithUser : nullptr);
    // CallPlain stands in as the callback with user, so the trampoline needs no second branch. A
    // null callback leaves with_user null as well, and the trampoline then stops before reading
    // target.
    progress.with_user = callback != nullptr ? &CallPlain : nullptr;
    progress.target.plain = callback;
}

// A change that cannot fail but for a missing handle.
template <class Change> qe_status Changed(const void* handle, Change&& change) {
    // Needed before the guard, because the lambdas use the handle untested. Taking a const void*
    // lets one template serve all three kinds of handle.
    if (handle == nullptr) {
        return SetLastStatus(QE_ERROR_NULL_ARGUMENT);
    }
    return GuardStatus(std::forward<Change>(change));
}

} // namespace

// Sparse ----------------------------------------------------------------------------------------

qe_sparse_system* qe_sparse_create(unsigned int n, qe_status* status) {
    // An exception from the allocation or the constructor, such as std::bad_alloc for a huge n,
    // ends as a null handle with its status and does not reach the caller.
    return GuardCreate(status, [&] { return std::make_unique<qe_sparse_system>(n); });
}

void qe_sparse_destroy(qe_sparse_system* system) {
    delete system;
    SetLastStatus(QE_OK);
}

int qe_sparse_set_param(qe_sparse_system* system, unsigned int i, unsigned int j, double value) {
    if (system == nullptr) {
        return RefuseNull();
    }
    // The indices are passed on unchecked; judging them is left to the class, whose 0 becomes
    // QE_ERROR_FAILED.
    return GuardResult([&] { return system->solver.SetParam(i, j, value); });
}

int qe_sparse_get_param(qe_sparse_system* system, unsigned int i, unsigned int j, double* value) {
    if (system == nullptr || value == nullptr) {
        return RefuseNull();
    }
    return GuardResult([&] { return system->solver.GetParam(i, j, *value); });
}

int qe_sparse_get_x(qe_sparse_system* system, unsigned int i, double* x) {
    if (system == nullptr || x == nullptr) {
        return RefuseNull();
    }
    return GuardResult([&] { return system->solver.GetX(i, *x); });
}

int qe_sparse_set_entries(qe_sparse_system* system, const unsigned int* rows,
                          const unsigned int* columns, const double* values, size_t count) {
    // Null arrays are fine for an empty list, so a caller with count 0 need not invent any.
    if (system == nullptr ||
        (count != 0 && (rows == nullptr || columns == nullptr || values == nullptr))) {
        return RefuseNull();
    }
    return GuardResult([&] { return system->solver.SetEntries(rows, columns, values, count); });
}

int qe_sparse_get_solution(qe_sparse_system* system, double* x) {
    if (system == nullptr) {
        return RefuseNull();
    }
    // The class refuses a null x only where it has unknowns to write.
    const int result = GuardResult([&] { return system->solver.GetSolution(x); });
    // GuardResult() has recorded QE_ERROR_FAILED at this point. For a null x RefuseNull() replaces
    // that with the more exact status; with a real x the status stays as recorded.
    return result == 0 && x == nullptr ? RefuseNull() : result;
}

int qe_sparse_calc_value(qe_sparse_system* system) {
    if (system == nullptr) {
        return RefuseNull();
    }
    // No SolvingOnThisThread marker, as this handle has no progress to find. If called from a
    // dense solve's callback, that solve stays the marked one.
    return GuardResult([&] { return system->solver.CalcValue(); });
}

qe_status qe_sparse_reset_param(qe_sparse_system* system) {
    return Changed(system, [&] { system->solver.ReSetParam(); });
}

qe_status qe_sparse_debug_out_info(qe_sparse_system* system) {
    return Changed(system, [&] { system->solver.DebugOutInfo(); });
}

// Dense -----------------------------------------------------------------------------------------

qe_dense_system* qe_dense_create(unsigned int n, qe_status* status) {
    return GuardCreate(status, [&] { return std::make_unique<qe_dense_system>(n); });
}

qe_dense_system* qe_dense_copy(const qe_dense_system* source, qe_status* status) {
    if (source == nullptr) {
        return Refuse(status, QE_ERROR_NULL_ARGUMENT);
    }
    // Takes over the callback and the user pointer along with the matrix. The copy's progress has
    // its own address, so an abort aimed at the source does not end a solve of the copy.
    return GuardCreate(status, [&] { return std::make_unique<qe_dense_system>(*source); });
}

qe_status qe_dense_assign(qe_dense_system* target, const qe_dense_system* source) {
    if (source == nullptr) {
        return SetLastStatus(QE_ERROR_NULL_ARGUMENT);
    }
    // Assigns the solver and then the progress, so the target also takes over the source's
    // callback, unlike the single-equation handles, which keep their own f.
    return Changed(target, [&] { *target = *source; });
}

void qe_dense_destroy(qe_dense_system* system) {
    delete system;
    SetLastStatus(QE_OK);
}

int qe_dense_set_param(qe_dense_system* system, unsigned int i, unsigned int j, double value) {
    if (system == nullptr) {
        return RefuseNull();
    }
    return GuardResult([&] { return system->solver.SetParam(i, j, value); });
}

int qe_dense_get_param(qe_dense_system* system, unsigned int i, unsigned int j, double* value) {
    if (system == nullptr || value == nullptr) {
        return RefuseNull();
    }
    return GuardResult([&] { return system->solver.GetParam(i, j, *value); });
}

int qe_dense_get_x(qe_dense_system* system, unsigned int i, double* x) {
    if (system == nullptr || x == nullptr) {
        return RefuseNull();
    }
    return GuardResult([&] { return system->solver.GetX(i, *x); });
}

int qe_dense_set_system(qe_dense_system* system, const double* a, size_t lda, const double* b) {
    if (system == nullptr) {
        return RefuseNull();
    }
    // The class refuses only null arrays and a short leading dimension, and neither where it has
    // no unknowns.
    if (GuardResult([&] { return system->solver.SetSystem(a, lda, b); }) != 0) {
        // GuardResult() has already recorded QE_OK. A system without unknowns ends here even with
        // null arrays, which is why they are not tested up front.
        return 1;
    }
    if (a == nullptr || b == nullptr) {
        return RefuseNull();
    }
    // With null arrays ruled out, a short leading dimension remains, such as an lda of 2 for 3
    // unknowns. This replaces the general QE_ERROR_FAILED.
    SetLastStatus(QE_ERROR_INVALID_ARGUMENT);
    return 0;
}

int qe_dense_get_solution(qe_dense_system* system, double* x) {
    if (system == nullptr) {
        return RefuseNull();
    }
    // The class refuses only a null x, where it has unknowns to write.
    return GuardResult([&] { return system->solver.GetSolution(x); }) != 0 ? 1 : RefuseNull();
}

int qe_dense_calc_value(qe_dense_system* system) {
    if (system == nullptr) {
        return RefuseNull();
    }
    return GuardResult([&] {
        // Lives inside the guarded body, so an abort restores the thread's state before
        // GuardResult() catches the exception. Its address serves twice: the trampoline reads the
        // callback through it, and qe_dense_abort() names the solve by it.
        const SolvingOnThisThread solving(&system->progress);
        return system->solver.CalcValue();
    });
}

qe_status qe_dense_reset_param(qe_dense_system* system) {
    return Changed(system, [&] { system->solver.ReSetParam(); });
}

qe_status qe_dense_debug_out_info(qe_dense_system* system) {
    return Changed(system, [&] { system->solver.DebugOutInfo(); });
}

qe_status qe_dense_set_equ_group_call_fun(qe_dense_system* system, qe_progress_callback callback) {
    // The solver's function pointer and the progress must change in the same step; a trampoline
    // set without its callback would report nothing.
    return Changed(system, [&] { SetPlainProgress(system->solver, system->progress, callback); });
}

qe_status qe_dense_set_progress_callback(qe_dense_system* system,
                                         qe_progress_callback_with_user callback, void* user) {
    return Changed(system, [&] { SetProgress(system->solver, system->progress, callback, user); });
}

qe_status qe_dense_abort(qe_dense_system* system) {
    // Just notes which system is meant. It works from that system's callback, on the solving
    // thread; elsewhere the note lies on the wrong thread, or is forgotten when the next marked
    // solve starts. There is one slot per thread, so a second request replaces the first.
    return Changed(system, [&] { t_abort_requested = &system->progress; });
}

// Dense with partial pivoting ---------------------------------------------------------------------

qe_pivoting_system* qe_pivoting_create(unsigned int n, qe_status* status) {
    return GuardCreate(status, [&] { return std::make_unique<qe_pivoting_system>(n); });
}

qe_pivoting_system* qe_pivoting_copy(const qe_pivoting_system* source, qe_status* status) {
    if (source == nullptr) {
        return Refuse(status, QE_ERROR_NULL_ARGUMENT);
    }
    // Copies the solver with all it holds and the progress, through the implicit copy constructor;
    // the two handles are then separate, save for a shared user pointer.
    return GuardCreate(status, [&] { return std::make_unique<qe_pivoting_system>(*source); });
}

qe_status qe_pivoting_assign(qe_pivoting_system* target, const qe_pivoting_system* source) {
    if (source == nullptr) {
        return SetLastStatus(QE_ERROR_NULL_ARGUMENT);
    }
    return Changed(target, [&] { *target = *source; });
}

void qe_pivoting_destroy(qe_pivoting_system* system) {
    delete system;
    SetLastStatus(QE_OK);
}

int qe_pivoting_set_param(qe_pivoting_system* system, unsigned int i, unsigned int j,
                          double value) {
    if (system == nullptr) {
        return RefuseNull();
    }
    return GuardResult([&] { return system->solver.SetParam(i, j, value); });
}

int qe_pivoting_get_param(qe_pivoting_system* system, unsigned int i, unsigned int j,
                          double* value) {
    if (system == nullptr || value == nullptr) {
        return RefuseNull();
    }
    return GuardResult([&] { return system->solver.GetParam(i, j, *value); });
}

int qe_pivoting_get_x(qe_pivoting_system* system, unsigned int i, double* x) {
    if (system == nullptr || x == nullptr) {
        return RefuseNull();
    }
    return GuardResult([&] { return system->solver.GetX(i, *x); });
}

int qe_pivoting_set_system(qe_pivoting_system* system, const double* a, size_t lda,
                           const double* b) {
    if (system == nullptr) {
        return RefuseNull();
    }
    // The class refuses only null arrays and a short leading dimension, and neither where it has
    // no unknowns.
    if (GuardResult([&] { return system->solver.SetSystem(a, lda, b); }) != 0) {
        // Returns before the null tests for the same reason as qe_dense_set_system(): with no
        // unknowns, null arrays are accepted.
        return 1;
    }
    if (a == nullptr || b == nullptr) {
        return RefuseNull();
    }
    // Reached only with both arrays given, so it is the leading dimension that gets reported.
    SetLastStatus(QE_ERROR_INVALID_ARGUMENT);
    return 0;
}

int qe_pivoting_get_solution(qe_pivoting_system* system, double* x) {
    if (system == nullptr) {
        return RefuseNull();
    }
    // The class refuses only a null x, where it has unknowns to write.
    return GuardResult([&] { return system->solver.GetSolution(x); }) != 0 ? 1 : RefuseNull();
}

int qe_pivoting_calc_value(qe_pivoting_system* system) {
    if (system == nullptr) {
        return RefuseNull();
    }
    return GuardResult([&] {
        // Without the marker ProgressWithUser() would not find this system: its callback would
        // stay silent and an abort would have no effect.
        const SolvingOnThisThread solving(&system->progress);
        return system->solver.CalcValue();
    });
}

qe_status qe_pivoting_reset_param(qe_pivoting_system* system) {
    return Changed(system, [&] { system->solver.ReSetParam(); });
}

qe_status qe_pivoting_debug_out_info(qe_pivoting_system* system) {
    return Changed(system, [&] { system->solver.DebugOutInfo(); });
}

qe_status qe_pivoting_set_equ_group_call_fun(qe_pivoting_system* system,
                                             qe_progress_callback callback) {
    return Changed(system, [&] { SetPlainProgress(system->solver, system->progress, callback); });
}

qe_status qe_pivoting_set_progress_callback(qe_pivoting_system* system,
                                            qe_progress_callback_with_user callback, void* user) {
    return Changed(system, [&] { SetProgress(system->solver, system->progress, callback, user); });
}

qe_status qe_pivoting_abort(qe_pivoting_system* system) {
    // Shares the thread's single slot with qe_dense_abort(); the address of progress is enough to
    // tell the two kinds of system apart.
    return Changed(system, [&] { t_abort_requested = &system->progress; });
}

int qe_pivoting_recalc_value(qe_pivoting_system* system) {
    if (system == nullptr) {
        return RefuseNull();
    }
    // Not marked as a solve on this thread, so the trampoline does not find this handle's callback
    // from here, and an abort request cannot end the call.
    return GuardResult([&] { return system->solver.ReCalcValue(); });
}

int qe_pivoting_get_row_order(qe_pivoting_system* system, unsigned int i, unsigned int* equation) {
    if (system == nullptr || equation == nullptr) {
        return RefuseNull();
    }
    return GuardResult([&] { return system->solver.GetRowOrder(i, *equation); });
}

int qe_pivoting_get_rcond(qe_pivoting_system* system, double* rcond) {
    if (system == nullptr || rcond == nullptr) {
        return RefuseNull();
    }
    // The class writes straight to the caller's variable. Check the result before using the
    // number: a 0 comes with QE_ERROR_FAILED or the status of an exception.
    return GuardResult([&] { return system->solver.GetRCond(*rcond); });
}

int qe_pivoting_get_pivot_growth(qe_pivoting_system* system, double* growth) {
    if (system == nullptr || growth == nullptr) {
        return RefuseNull();
    }
    return GuardResult([&] { return system->solver.GetPivotGrowth(*growth); });
}
