// The single-equation solvers as C functions.
#include "c_interface/EquationHandles.h"

#include <limits>
#include <utility>

using quenmar::c_interface::CallScope;
using quenmar::c_interface::GuardCreate;
using quenmar::c_interface::GuardResult;
using quenmar::c_interface::GuardStatus;
using quenmar::c_interface::OwnEquation;
using quenmar::c_interface::Refuse;
using quenmar::c_interface::RefuseNull;
using quenmar::c_interface::SetLastStatus;

namespace {

// Whether the call just made ran to its end, successful or not: only then are its out-parameters
// the solver's.
bool Completed() {
    // Reads back what GuardResult() recorded, so it has to follow that call with no other
    // status-setting call between. A body that returned 0 leaves QE_ERROR_FAILED and counts as
    // completed; an abort or another exception leaves the status of the exception and does not.
    const qe_status status = qe_last_status();
    return status == QE_OK || status == QE_ERROR_FAILED;
}

// Solves into a copy of x, so that an abort leaves the caller's value as it was.
template <class Solve> int SolveInto(qe_equation* equation, double* x, Solve&& solve) {
    // Tested before the equation is touched, so a refused call leaves a pending abort request as
    // it was.
    if (equation == nullptr || x == nullptr) {
        return RefuseNull();
    }
    // A request made while no solve was running would otherwise end this one at its first
    // evaluation of f, because Evaluate() looks at the flag after each call.
    equation->abort_requested = false;
    double value = *x;
    const int result = GuardResult([&] { return solve(value); });
    // A request can outlive the solve, for instance when the caller's own solve function asks for
    // an abort and returns without evaluating f again. Dropping it does not touch the last status,
    // which Completed() reads next.
    equation->abort_requested = false;
    // A solve that returned 0 still hands its value over. Take *x = 2 and a solver that has moved
    // value to 3: with result 1 or 0 the caller sees 3, after an abort still 2.
    if (Completed()) {
        *x = value;
    }
    return result;
}

// A change that cannot fail but for a missing handle.
template <class Change> qe_status Changed(const void* handle, Change&& change) {
    // Only tests the handle; the change reaches the object through its own capture. The test must
    // come first, since the lambdas dereference their handle without looking.
    if (handle == nullptr) {
        return SetLastStatus(QE_ERROR_NULL_ARGUMENT);
    }
    return GuardStatus(std::forward<Change>(change));
}

// A value read from a handle; \p missing for a missing one.
template <class Value, class Read> Value ReadValue(const void* handle, Value missing, Read&& read) {
    // Opens no call scope, so reading a value keeps the message code of the solve before it. The
    // missing value may also be a genuine result, such as 0 for an error flag; the last status
    // tells the two apart.
    if (handle == nullptr) {
        SetLastStatus(QE_ERROR_NULL_ARGUMENT);
        return missing;
    }
    const Value value = read();
    SetLastStatus(QE_OK);
    return value;
}

} // namespace

// Each pointer may be null on its own, so a caller can ask for just the parameters it needs.
void qe_bisection::Get(double* start, double* step, int* step_count, int* max_iter) const {
    if (start != nullptr) {
        *start = m_dStart;
    }
    if (step != nullptr) {
        *step = m_dStep;
    }
    if (step_count != nullptr) {
        *step_count = m_nStepNum;
    }
    if (max_iter != nullptr) {
        *max_iter = m_nMaxIter;
    }
}

// Stores the four numbers as given, without any range check at this point.
void qe_bisection::Set(double start, double step, int step_count, int max_iter) {
    m_dStart = start;
    m_dStep = step;
    m_nStepNum = step_count;
    m_nMaxIter = max_iter;
}

// There is no matching Set(): the secant parameters are changed through InitData() of the solver
// class.
void qe_secant::Get(double* x0, double* x1, int* max_iter, double* x_eps) const {
    if (x0 != nullptr) {
        *x0 = m_dX0;
    }
    if (x1 != nullptr) {
        *x1 = m_dX1;
    }
    if (max_iter != nullptr) {
        *max_iter = m_nMaxIter;
    }
    if (x_eps != nullptr) {
        *x_eps = m_dXEps;
    }
}

// Shared operations -----------------------------------------------------------------------------

qe_equation* qe_equation_create(qe_function f, qe_solve_function solve, void* user,
                                qe_status* status) {
    // Both are called later without a test, f in Evaluate() and solve in ClacValue(), so a null
    // has to be stopped here.
    if (f == nullptr || solve == nullptr) {
        return Refuse(status, QE_ERROR_NULL_ARGUMENT);
    }
    // GuardCreate() takes its handle type from what the lambda returns, so the spelled-out type
    // makes the handle a qe_equation* and keeps OwnEquation inside the library.
    return GuardCreate(status, [&]() -> std::unique_ptr<qe_equation> {
        return std::make_unique<OwnEquation>(f, solve, user);
    });
}

qe_equation* qe_equation_copy(const qe_equation* source, qe_status* status) {
    if (source == nullptr) {
        return Refuse(status, QE_ERROR_NULL_ARGUMENT);
    }
    // Clone() is virtual, so copying a bisection through its qe_equation handle gives a complete
    // bisection. The copy shares the user pointer with its source and starts without an abort
    // request.
    return GuardCreate(status, [&] { return source->Clone(); });
}

void qe_equation_destroy(qe_equation* equation) {
    // Deleting null does nothing, so a null handle also ends in QE_OK. The virtual destructor lets
    // this take any kind of equation, including a handle obtained from qe_bisection_equation();
    // that is the same object, so destroy it through one of the two handles, not both.
    delete equation;
    SetLastStatus(QE_OK);
}

qe_status qe_equation_assign(qe_equation* target, const qe_equation* source) {
    if (source == nullptr) {
        return SetLastStatus(QE_ERROR_NULL_ARGUMENT);
    }
    // The qualified operator copies the CalcEquation part alone, whatever solvers the two handles
    // are. The target keeps its f, its user pointer and the members its own solver class adds; the
    // assign functions of the separate solvers copy those members as well.
    return Changed(target, [&] { target->Solver().CalcEquation::operator=(source->Solver()); });
}

qe_status qe_equation_set_function(qe_equation* equation, qe_function f, void* user) {
    if (f == nullptr) {
        return SetLastStatus(QE_ERROR_NULL_ARGUMENT);
    }
    // The two change together because user is handed to f on each evaluation; a new f with the old
    // pointer would read the wrong data.
    return Changed(equation, [&] {
        equation->f = f;
        equation->user = user;
    });
}

// Evaluates f once outside any solve. A missing handle gives NaN, which f may return as well, so a
// caller has to look at the last status to tell them apart.
double qe_equation_calc_fun_value(qe_equation* equation, double x) {
    if (equation == nullptr) {
        SetLastStatus(QE_ERROR_NULL_ARGUMENT);
        return std::numeric_limits<double>::quiet_NaN();
    }
    const CallScope scope;
    // Calls f directly and not through Evaluate(): that would throw AbortRequested on a request,
    // and no guard stands here to keep the exception from leaving the C function.
    const double value = equation->f(x, equation->user, equation);
    equation->abort_requested = false; // no solve to end
    SetLastStatus(QE_OK);
    return value;
}

int qe_equation_clac_value(qe_equation* equation, double* x) {
    // Both Solver() and ClacValue() are virtual, so one function serves all handles: a bisection
    // handle runs the bisection, one from qe_equation_create() the caller's solve function.
    return SolveInto(equation, x,
                     [&](double& value) { return equation->Solver().ClacValue(value); });
}

qe_status qe_equation_set_error(qe_equation* equation) {
    return Changed(equation, [&] { equation->Solver().SetError(); });
}

qe_status qe_equation_reset_error(qe_equation* equation) {
    return Changed(equation, [&] { equation->Solver().ReSetError(); });
}

int qe_equation_no_error(const qe_equation* equation) {
    return ReadValue(equation, 0, [&] { return equation->Solver().NoError(); });
}

qe_status qe_equation_abort(qe_equation* equation) {
    // Only raises a flag. Evaluate() sees it once f has returned and throws AbortRequested, which
    // GuardResult() turns into a status. The flag is a plain bool, so the request belongs on the
    // thread that runs the solve, normally inside f. There the call scope is a nested one and the
    // solve's message code survives.
    return Changed(equation, [&] { equation->abort_requested = true; });
}

int qe_equation_calc_you_gen_qu_jian(qe_equation* equation, double start, double step, int count,
                                     double* first_end, double* second_end) {
    // Follows the same steps as SolveInto(), but with two results that must change together or not
    // at all.
    if (equation == nullptr || first_end == nullptr || second_end == nullptr) {
        return RefuseNull();
    }
    equation->abort_requested = false;
    // Starting from the caller's values means that a search which completes without writing them
    // gives the same numbers back, not uninitialised ones.
    double first = *first_end;
    double second = *second_end;
    const int result = GuardResult(
        [&] { return equation->Solver().CalcYouGenQuJian(start, step, count, first, second); });
    equation->abort_requested = false;
    if (Completed()) {
        *first_end = first;
        *second_end = second;
    }
    return result;
}

double qe_equation_get_eps(const qe_equation* equation) {
    // Eps() hands out a writable reference and so exists only as a non-const method. The cast
    // serves a read alone; the object does not change.
    return ReadValue(equation, std::numeric_limits<double>::quiet_NaN(),
                     [&] { return const_cast<qe_equation*>(equation)->Eps(); });
}

qe_status qe_equation_set_eps(qe_equation* equation, double eps) {
    // Writes the solver's m_dEps itself, so the next solve works with the value exactly as passed,
    // zero or negative included.
    return Changed(equation, [&] { equation->Eps() = eps; });
}

int qe_equation_get_error_flag(const qe_equation* equation) {
    return ReadValue(equation, 0, [&] { return const_cast<qe_equation*>(equation)->ErrorFlag(); });
}

// Stores any number in m_nError directly, bypassing SetError() and ReSetError().
qe_status qe_equation_set_error_flag(qe_equation* equation, int flag) {
    return Changed(equation, [&] { equation->ErrorFlag() = flag; });
}

// Bisection -------------------------------------------------------------------------------------

qe_bisection* qe_bisection_create(double start, double step, int step_count, int max_iter,
                                  double eps, qe_function f, void* user, qe_status* status) {
    // The constructor keeps f without testing it, so a null would only show up at the first
    // evaluation.
    if (f == nullptr) {
        return Refuse(status, QE_ERROR_NULL_ARGUMENT);
    }
    return GuardCreate(status, [&] {
        // The first two arguments go to qe_equation, the rest in this order to the constructor of
        // the solver class. Several share a type, so the compiler would not notice two of them
        // swapped.
        return std::make_unique<qe_bisection>(f, user, start, step, step_count, max_iter, eps);
    });
}

qe_bisection* qe_bisection_copy(const qe_bisection* source, qe_status* status) {
    if (source == nullptr) {
        return Refuse(status, QE_ERROR_NULL_ARGUMENT);
    }
    return GuardCreate(status, [&] { return std::make_unique<qe_bisection>(*source); });
}

qe_status qe_bisection_assign(qe_bisection* target, const qe_bisection* source) {
    if (source == nullptr) {
        return SetLastStatus(QE_ERROR_NULL_ARGUMENT);
    }
    // The cast picks the assignment of the solver class, which leaves f and user alone. Assigning
    // the whole handles would not compile, as qe_equation deletes its operator=.
    return Changed(target, [&] { static_cast<CalcEquationErFenFa&>(*target) = *source; });
}

void qe_bisection_destroy(qe_bisection* solver) {
    delete solver;
    SetLastStatus(QE_OK);
}

// Gives a second view of the same object, not a new one: it stays valid as long as the solver
// does, and nothing extra needs destroying. Null passes through as null, with its status.
qe_equation* qe_bisection_equation(qe_bisection* solver) {
    SetLastStatus(solver != nullptr ? QE_OK : QE_ERROR_NULL_ARGUMENT);
    return solver;
}

int qe_bisection_clac_value(qe_bisection* solver, double* x) {
    return SolveInto(solver, x, [&](double& value) { return solver->ClacValue(value); });
}

int qe_bisection_is_exist_you_gen_qu_jian(qe_bisection* solver) {
    // SolveInto() insists on a non-null x, so this local stands in for it; the lambda ignores it.
    // Going that way gives the search the same abort handling as a solve.
    double unused = 0.0;
    return SolveInto(solver, &unused, [&](double&) { return solver->isExistYouGenQuJian(); });
}

qe_status qe_bisection_get_parameters(const qe_bisection* solver, double* start, double* step,
                                      int* step_count, int* max_iter) {
    // Nothing changes here; Changed() supplies the null test and the guard. It also opens a call
    // scope, so an outermost call clears the message code: read the code of a solve before asking
    // for parameters.
    return Changed(solver, [&] { solver->Get(start, step, step_count, max_iter); });
}

qe_status qe_bisection_set_parameters(qe_bisection* solver, double start, double step,
                                      int step_count, int max_iter) {
    return Changed(solver, [&] { solver->Set(start, step, step_count, max_iter); });
}

// Bracketed interpolation -----------------------------------------------------------------------

namespace {

// T is deduced from both arguments and must agree, so pairing an int member with a double pointer
// fails to compile instead of converting silently.
template <class T> void Put(T* to, T value) {
    if (to != nullptr) {
        *to = value;
    }
}

} // namespace

void qe_bracketed::Get(int* search, double* a, double* b, double* start, double* step,
                       int* step_count, int* max_eval, double* x_eps) const {
    Put(search, m_nSearch);
    Put(a, m_dA);
    Put(b, m_dB);
    Put(start, m_dStart);
    Put(step, m_dStep);
    Put(step_count, m_nStepNum);
    Put(max_eval, m_nMaxEval);
    Put(x_eps, m_dXEps);
}

void qe_bracketed::Set(int search, double a, double b, double start, double step, int step_count,
                       int max_eval, double x_eps) {
    // Sets the fixed interval and the search parameters in one go, without InitQuJian() or
    // InitSearch(). Called with the values Get() returned, it restores them all.
    m_nSearch = search;
    m_dA = a;
    m_dB = b;
    m_dStart = start;
    m_dStep = step;
    m_nStepNum = step_count;
    m_nMaxEval = max_eval;
    m_dXEps = x_eps;
}

qe_bracketed* qe_bracketed_create(double a, double b, int max_eval, double x_eps, double f_eps,
                                  qe_function f, void* user, qe_status* status) {
    if (f == nullptr) {
        return Refuse(status, QE_ERROR_NULL_ARGUMENT);
    }
    // The number of arguments picks the constructor: five numbers after f and user mean a given
    // interval, the six of qe_bracketed_create_search() a search for one.
    return GuardCreate(status, [&] {
        return std::make_unique<qe_bracketed>(f, user, a, b, max_eval, x_eps, f_eps);
    });
}

qe_bracketed* qe_bracketed_create_search(double start, double step, int step_count, int max_eval,
                                         double x_eps, double f_eps, qe_function f, void* user,
                                         qe_status* status) {
    if (f == nullptr) {
        return Refuse(status, QE_ERROR_NULL_ARGUMENT);
    }
    return GuardCreate(status, [&] {
        return std::make_unique<qe_bracketed>(f, user, start, step, step_count, max_eval, x_eps,
                                              f_eps);
    });
}

qe_bracketed* qe_bracketed_copy(const qe_bracketed* source, qe_status* status) {
    if (source == nullptr) {
        return Refuse(status, QE_ERROR_NULL_ARGUMENT);
    }
    return GuardCreate(status, [&] { return std::make_unique<qe_bracketed>(*source); });
}

qe_status qe_bracketed_assign(qe_bracketed* target, const qe_bracketed* source) {
    if (source == nullptr) {
        return SetLastStatus(QE_ERROR_NULL_ARGUMENT);
    }
    // Copies the settings and results held by the solver class; f and user remain the target's, as
    // in qe_bisection_assign().
    return Changed(target, [&] { static_cast<CalcEquationQuJianChaZhiFa&>(*target) = *source; });
}

void qe_bracketed_destroy(qe_bracketed* solver) {
    delete solver;
    SetLastStatus(QE_OK);
}

qe_equation* qe_bracketed_equation(qe_bracketed* solver) {
    SetLastStatus(solver != nullptr ? QE_OK : QE_ERROR_NULL_ARGUMENT);
    return solver;
}

int qe_bracketed_clac_value(qe_bracketed* solver, double* x) {
    return SolveInto(solver, x, [&](double& value) { return solver->ClacValue(value); });
}

qe_status qe_bracketed_init_qu_jian(qe_bracketed* solver, double a, double b) {
    return Changed(solver, [&] { solver->InitQuJian(a, b); });
}

qe_status qe_bracketed_init_search(qe_bracketed* solver, double start, double step,
                                   int step_count) {
    return Changed(solver, [&] { solver->InitSearch(start, step, step_count); });
}

qe_status qe_bracketed_init_tolerance(qe_bracketed* solver, int max_eval, double x_eps,
                                      double f_eps) {
    return Changed(solver, [&] { solver->InitTolerance(max_eval, x_eps, f_eps); });
}

long long qe_bracketed_get_fun_call_num(const qe_bracketed* solver) {
    // The LL suffix matters: it fixes the result type as long long, where a plain 0 would make
    // ReadValue() narrow the count to int.
    return ReadValue(solver, 0LL, [&] { return solver->GetFunCallNum(); });
}

// The two reports are read after a solve, so they leave its message code as it is: no call scope.
int qe_bracketed_get_you_gen_qu_jian(const qe_bracketed* solver, double* a, double* b) {
    if (solver == nullptr || a == nullptr || b == nullptr) {
        return RefuseNull();
    }
    // Writes straight into the caller's variables, without the copies a solve needs. A 0 from the
    // class is recorded as QE_ERROR_FAILED, distinct from the null-argument status above.
    const int result = solver->GetYouGenQuJian(*a, *b);
    SetLastStatus(result != 0 ? QE_OK : QE_ERROR_FAILED);
    return result;
}

int qe_bracketed_get_best_value(const qe_bracketed* solver, double* x, double* fx) {
    if (solver == nullptr || x == nullptr || fx == nullptr) {
        return RefuseNull();
    }
    const int result = solver->GetBestValue(*x, *fx);
    SetLastStatus(result != 0 ? QE_OK : QE_ERROR_FAILED);
    return result;
}

qe_status qe_bracketed_get_parameters(const qe_bracketed* solver, int* search, double* a, double* b,
                                      double* start, double* step, int* step_count, int* max_eval,
                                      double* x_eps) {
    return Changed(solver,
                   [&] { solver->Get(search, a, b, start, step, step_count, max_eval, x_eps); });
}

qe_status qe_bracketed_set_parameters(qe_bracketed* solver, int search, double a, double b,
                                      double start, double step, int step_count, int max_eval,
                                      double x_eps) {
    // The values travel by position through two calls with eight parameters each, so a new
    // parameter has to be added at the same place here, in Set() and in Get().
    return Changed(solver,
                   [&] { solver->Set(search, a, b, start, step, step_count, max_eval, x_eps); });
}

// Secant ----------------------------------------------------------------------------------------

qe_secant* qe_secant_create(double x0, double x1, int max_iter, double x_eps, qe_function f,
                            void* user, qe_status* status) {
    if (f == nullptr) {
        return Refuse(status, QE_ERROR_NULL_ARGUMENT);
    }
    // The secant takes no separate tolerance for f here; the base's eps can be changed afterwards
    // through qe_secant_equation() and qe_equation_set_eps().
    return GuardCreate(
        status, [&] { return std::make_unique<qe_secant>(f, user, x0, x1, max_iter, x_eps); });
}

qe_secant* qe_secant_copy(const qe_secant* source, qe_status* status) {
    if (source == nullptr) {
        return Refuse(status, QE_ERROR_NULL_ARGUMENT);
    }
    return GuardCreate(status, [&] { return std::make_unique<qe_secant>(*source); });
}

qe_status qe_secant_assign(qe_secant* target, const qe_secant* source) {
    if (source == nullptr) {
        return SetLastStatus(QE_ERROR_NULL_ARGUMENT);
    }
    // As with the other solvers, the two starting points and limits are copied, but the target
    // goes on evaluating its own f.
    return Changed(target, [&] { static_cast<CalcEquationXuanQueFa&>(*target) = *source; });
}

void qe_secant_destroy(qe_secant* solver) {
    delete solver;
    SetLastStatus(QE_OK);
}

qe_equation* qe_secant_equation(qe_secant* solver) {
    SetLastStatus(solver != nullptr ? QE_OK : QE_ERROR_NULL_ARGUMENT);
    return solver;
}

qe_status qe_secant_init_data(qe_secant* solver, double x0, double x1, int max_iter, double x_eps) {
    return Changed(solver, [&] { solver->InitData(x0, x1, max_iter, x_eps); });
}

qe_status qe_secant_get_parameters(const qe_secant* solver, double* x0, double* x1, int* max_iter,
                                   double* x_eps) {
    return Changed(solver, [&] { solver->Get(x0, x1, max_iter, x_eps); });
}

int qe_secant_clac_value(qe_secant* solver, double* x) {
    // Passes the qe_secant to SolveInto() as its qe_equation base, where the abort flag lives,
    // while the lambda calls the solver class on the same object.
    return SolveInto(solver, x, [&](double& value) { return solver->ClacValue(value); });
}
