/* QuenmarEquations through plain C functions: one calling convention per platform, usable from
 * any C compiler and from any language with a foreign-function interface. Valid C99 and C++. */
#ifndef QUENMAR_EQUATIONS_C_H
#define QUENMAR_EQUATIONS_C_H

#include <stddef.h> /* wchar_t, size_t */

#include "QuenmarMessages.h"
#include "QuenmarVersion.h"

/**
 * \def QE_API
 * \brief Marks the library's C functions: exported when the library itself is built, imported
 *        from the DLL on Windows, nothing for a build that compiles the library's objects in.
 */
#if defined(QUENMAR_STATIC_DEFINE)
#define QE_API
#elif defined(_WIN32)
#if defined(QuenmarEquations_EXPORTS)
#define QE_API __declspec(dllexport)
#else
#define QE_API __declspec(dllimport)
#endif
#elif defined(__GNUC__)
#define QE_API __attribute__((visibility("default")))
#else
#define QE_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/**
 * \file QuenmarEquationsC.h
 * \brief The solvers of QuenmarEquations as C functions over opaque handles.
 *
 * Every function behaves as the class member it stands for: the same effects, the same messages
 * on the debug-output channel. The conventions below hold for every function of this header;
 * docs/c-api.md gives them with examples.
 *
 * - A result that means success or failure is an int, 1 or 0 and nothing else, so that
 *   `if (qe_dense_calc_value(system))` is the right check.
 * - Every function sets the calling thread's last status before it returns: QE_OK on success,
 *   the reason for a failure otherwise, read with qe_last_status(). The only exceptions are the
 *   queries that read the last status, the last message code, a message's description, a
 *   status's text and the version.
 * - Every function that may write a message starts, when it is not called from inside a
 *   callback of another call, with the thread's last message code cleared: after it returns,
 *   qe_last_message_code() is the code of the last message it wrote, QE_MESSAGE_NONE if none.
 * - Functions that change something and have no result of their own (setters, resets,
 *   assignments) return a qe_status, the same value as the last status.
 * - A NULL handle, or a NULL pointer that must receive or give a value, is a failure with
 *   QE_ERROR_NULL_ARGUMENT and changes nothing (the `_destroy` functions accept NULL).
 * - No C++ exception leaves a function: memory that runs out is a failure with
 *   QE_ERROR_OUT_OF_MEMORY; a function that creates a handle returns NULL, with the reason in
 *   the last status and in its `status` argument as well (when that is not NULL).
 *
 * Handles are created by the `_create` and `_copy` functions, owned by the caller, and freed by
 * the matching `_destroy` function.
 */

/** \brief Why an operation failed: QE_OK for none. */
typedef int qe_status;

/** No failure. */
#define QE_OK 0
/** Memory ran out (where a class operation throws std::bad_alloc). */
#define QE_ERROR_OUT_OF_MEMORY 1
/** More unknowns than the solver can hold (where a constructor throws std::length_error). */
#define QE_ERROR_TOO_MANY_UNKNOWNS 2
/** A handle, pointer or function pointer that must be given was NULL. */
#define QE_ERROR_NULL_ARGUMENT 3
/** The caller's f ended the solve with qe_equation_abort(). */
#define QE_ERROR_ABORTED 4
/** Any other failure inside the library. */
#define QE_ERROR_INTERNAL 5
/** The operation failed for a reason of its own, the one its class member returns 0 for; its
 *  message, if it writes one, tells which (qe_last_message_code()). */
#define QE_ERROR_FAILED 6
/** An argument lies outside what the function accepts (a leading dimension below n). */
#define QE_ERROR_INVALID_ARGUMENT 7

/**
 * \brief An English description of \p status.
 * \param status a qe_status.
 * \returns a static NUL-terminated text; "unknown status" for a value that is none of the above.
 */
QE_API const char* qe_status_text(qe_status status);

/**
 * \brief The status that the last function called on this thread set (QE_OK before any).
 *
 * Read it right after the call whose result it explains: the next call sets it again. Calls made
 * from inside a callback (f, the progress callback, a sink) set it too, but the outer function
 * sets its own before it returns.
 * \returns the calling thread's last status.
 */
QE_API qe_status qe_last_status(void);

/* ---------------------------------------------------------------------------------------------
 * Version of the library that is loaded (the macros of QuenmarVersion.h give the headers')
 * ------------------------------------------------------------------------------------------- */

/** \brief The loaded library's version as major * 10000 + minor * 100 + patch, as the macro
 *  QUENMAR_VERSION gives it for the headers. \returns the number. */
QE_API int qe_version_number(void);

/** \brief The loaded library's version as "major.minor.patch", as QUENMAR_VERSION_STRING.
 *  \returns a static NUL-terminated text. */
QE_API const char* qe_version_string(void);

/* ---------------------------------------------------------------------------------------------
 * Diagnostic messages
 * ------------------------------------------------------------------------------------------- */

/** \brief Receives one message, a NUL-terminated wide string valid only during the call. */
typedef void (*qe_debug_output_sink)(const wchar_t* text);

/** \brief Receives one message and the \p user pointer given when the sink was installed. */
typedef void (*qe_debug_output_sink_with_user)(const wchar_t* text, void* user);

/**
 * \brief Installs \p sink for every message from now on (as SetDebugOutputSink()).
 *
 * The default sink is the platform's debug-output channel: OutputDebugStringW on Windows,
 * elsewhere the message as UTF-8 and a newline on standard error. Safe from any thread.
 *
 * The four forms of the sink (this one, with a user pointer, and the two message sinks below)
 * share one place: installing one replaces whichever was installed. The legacy forms receive
 * exactly the legacy texts.
 * \param sink the new sink, or NULL for the default.
 * \returns the sink installed before; NULL when that was the default or a sink of another form.
 */
QE_API qe_debug_output_sink qe_set_debug_output_sink(qe_debug_output_sink sink);

/**
 * \brief Installs \p sink with its \p user pointer for every message from now on.
 *
 * Both forms share one place: installing one replaces the other. Safe from any thread; a message
 * being written meanwhile goes whole to the old or the new sink.
 * \param sink the new sink, or NULL for the default.
 * \param user passed to every call of \p sink; the library never reads it.
 * \param previous_sink receives the sink installed before, NULL when that was the default or a
 *        sink without a user pointer; may be NULL.
 * \param previous_user receives that sink's user pointer; may be NULL.
 * \returns QE_OK.
 */
QE_API qe_status qe_set_debug_output_sink_with_user(qe_debug_output_sink_with_user sink, void* user,
                                                    qe_debug_output_sink_with_user* previous_sink,
                                                    void** previous_user);

/**
 * \brief Installs \p sink, which receives each message's code, its legacy text and its English
 *        text as wide strings, with its \p user pointer.
 * \param sink the new sink, or NULL for the default.
 * \param user passed to every call of \p sink; the library never reads it.
 * \param previous_sink receives the sink installed before, NULL when that was the default or a
 *        sink of another form; may be NULL.
 * \param previous_user receives that sink's user pointer; may be NULL.
 * \returns QE_OK.
 */
QE_API qe_status qe_set_message_sink(qe_message_sink sink, void* user,
                                     qe_message_sink* previous_sink, void** previous_user);

/**
 * \brief The same with both texts in UTF-8, the form for other languages.
 * \param sink the new sink, or NULL for the default.
 * \param user passed to every call of \p sink; the library never reads it.
 * \param previous_sink receives the sink installed before, NULL when that was the default or a
 *        sink of another form; may be NULL.
 * \param previous_user receives that sink's user pointer; may be NULL.
 * \returns QE_OK.
 */
QE_API qe_status qe_set_message_sink_utf8(qe_message_sink_utf8 sink, void* user,
                                          qe_message_sink_utf8* previous_sink,
                                          void** previous_user);

/**
 * \brief The code of the last message written on the calling thread, whichever sink it went to
 *        (as errno, without a sink); QE_MESSAGE_NONE when none was since the last clear.
 *
 * Every function of this header that may write a message clears it first (see the file's
 * conventions), so after a failed call it tells the reason. Does not set the last status.
 * \returns the code.
 */
QE_API qe_message_code qe_last_message_code(void);

/** \brief Sets the calling thread's last message code to QE_MESSAGE_NONE, as the class members
 *  never do. Does not set the last status. \returns QE_OK. */
QE_API qe_status qe_clear_last_message_code(void);

/**
 * \brief The library's description of \p code: its name, legacy and English texts, what it means
 *        and what the caller can do (the table of docs/messages.md). Does not set the last
 *        status.
 * \param code a message code.
 * \returns static data, or NULL for QE_MESSAGE_NONE and any value that is no code.
 */
QE_API const qe_message_info* qe_describe_message(qe_message_code code);

/* ---------------------------------------------------------------------------------------------
 * Threads of the linear solvers
 * ------------------------------------------------------------------------------------------- */

/**
 * \brief Sets how many threads each linear solve that starts from now on may use, the calling
 *        thread included (as SetSolverThreadCount()).
 *
 * By default no thread is started; the environment variable QUENMAR_NUM_THREADS gives the count
 * instead, and this function overrides both. Results, messages and progress calls are the same for
 * any count, and messages and progress calls come from the calling thread only. Safe from any
 * thread.
 * \param count the number of threads; 0 restores the environment's count or the default of 1; a
 *        negative count is ignored with a message, and nothing changes.
 * \returns the count set before by this function, 0 when none was.
 */
QE_API int qe_set_solver_thread_count(int count);

/* ---------------------------------------------------------------------------------------------
 * Instruction set of the linear solvers
 * ------------------------------------------------------------------------------------------- */

/**
 * \brief Caps the instruction set of every linear solve that starts from now on (as
 *        SetSolverInstructionSetCap()): 1 portable C++ only, 2 AVX2, 3 AVX-512.
 *
 * Overrides the environment variable QUENMAR_ISA; a cap above what the processor has means what
 * it has. Every set gives the same bits. Safe from any thread.
 * \param cap 1, 2 or 3; 0 restores QUENMAR_ISA's cap, or none; any other value is ignored with a
 *        message, and nothing changes.
 * \returns the cap set before by this function, 0 when none was.
 */
QE_API int qe_set_solver_instruction_set_cap(int cap);

/**
 * \brief The instruction set the linear solvers use now (as GetSolverInstructionSet()): the best
 *        this processor has under the cap in force.
 * \returns 1 (portable), 2 (AVX2) or 3 (AVX-512).
 */
QE_API int qe_solver_instruction_set(void);

/* ---------------------------------------------------------------------------------------------
 * Tests on doubles (the statics of CalcEquation)
 * ------------------------------------------------------------------------------------------- */

/** \brief 1 exactly when |x| < 1e-16 (NaN is not zero), else 0. \param x the value. \returns 1 or
 * 0. */
QE_API int qe_double_is_zero(double x);
/** \brief 1 exactly when |a - b| < 1e-16 (an absolute threshold). \param a, b the values. \returns
 * 1 or 0. */
QE_API int qe_double_is_equality(double a, double b);
/** \brief 1 when x lies within 1e-16 of its truncation to a signed 32-bit integer; 0 outside
 *  that range, for NaN and infinities. \param x the value. \returns 1 or 0. */
QE_API int qe_double_is_int(double x);
/** \brief Whether a to the power b is defined in the real numbers. \param a base. \param b
 * exponent. \returns 1 or 0. */
QE_API int qe_pow_is_suc(double a, double b);
/** \brief x cut toward zero after \p decimals decimals (x itself for 0; defined for 1 to 9).
 *  \param x the value. \param decimals how many decimals to keep. \returns the cut value. */
QE_API double qe_double_format(double x, unsigned int decimals);

/* ---------------------------------------------------------------------------------------------
 * One equation f(x) = 0: what the bisection, bracketed and secant solvers share
 * ------------------------------------------------------------------------------------------- */

/** \brief Any single-equation solver: a bisection, bracketed or secant solver, or one of the
 *  caller's own. */
typedef struct qe_equation qe_equation;

/**
 * \brief The caller's f(x).
 *
 * Where f cannot be evaluated at \p x it calls qe_equation_set_error(\p equation); the value it
 * returns then does not matter. It may call qe_equation_abort(\p equation) to end the solve at
 * once. f must not let a C++ exception (or a longjmp) leave it: catch it inside f, and end the
 * solve with qe_equation_abort() if need be.
 * \param x the point.
 * \param user the pointer given with f.
 * \param equation the solver that evaluates f.
 * \returns f(x).
 */
typedef double (*qe_function)(double x, void* user, qe_equation* equation);

/**
 * \brief The caller's own solve, for an equation made with qe_equation_create().
 * \param x receives the root.
 * \param user the pointer given with it.
 * \param equation the equation to solve.
 * \returns 1 when solved, else 0.
 */
typedef int (*qe_solve_function)(double* x, void* user, qe_equation* equation);

/**
 * \brief An equation of the caller's own: the shared state (tolerance 1e-9, error flag clear),
 *        f and a solve of its own (as a class derived from CalcEquation directly).
 * \param f the caller's f; must not be NULL.
 * \param solve the caller's solve, called by qe_equation_clac_value(); must not be NULL.
 * \param user passed to \p f and \p solve.
 * \param status receives QE_OK or why no equation was made; may be NULL.
 * \returns the new handle, or NULL.
 */
QE_API qe_equation* qe_equation_create(qe_function f, qe_solve_function solve, void* user,
                                       qe_status* status);

/**
 * \brief A new solver of the same kind as \p source, with the same state, f and user pointer
 *        (a copy of the whole object).
 * \param source any single-equation handle.
 * \param status receives QE_OK or why no copy was made; may be NULL.
 * \returns the new handle, to be freed with qe_equation_destroy(), or NULL.
 */
QE_API qe_equation* qe_equation_copy(const qe_equation* source, qe_status* status);

/**
 * \brief Frees any single-equation handle (as deleting through a CalcEquation pointer).
 * \param equation the handle; NULL does nothing.
 */
QE_API void qe_equation_destroy(qe_equation* equation);

/**
 * \brief Copies the tolerance and the error flag of \p source into \p target (as the base's
 *        copy assignment); everything else of \p target stays.
 * \param target the equation that changes.
 * \param source the equation copied from; may be \p target.
 * \returns QE_OK, or QE_ERROR_NULL_ARGUMENT.
 */
QE_API qe_status qe_equation_assign(qe_equation* target, const qe_equation* source);

/**
 * \brief Replaces f and the user pointer.
 * \param equation the equation.
 * \param f the new f; must not be NULL.
 * \param user passed to \p f (and to the solve of an equation made with qe_equation_create()).
 * \returns QE_OK, or QE_ERROR_NULL_ARGUMENT (nothing changed) for a NULL handle or f.
 */
QE_API qe_status qe_equation_set_function(qe_equation* equation, qe_function f, void* user);

/**
 * \brief Evaluates f at \p x (as calling CalcFunValue).
 * \param equation the equation.
 * \param x the point.
 * \returns f(x); NaN for a NULL handle.
 */
QE_API double qe_equation_calc_fun_value(qe_equation* equation, double x);

/**
 * \brief Solves f(x) = 0 with the solver's own method (as the virtual ClacValue).
 * \param equation the equation.
 * \param x receives the root on success, as the solver's method writes it.
 * \returns 1 when solved; 0 on failure: QE_ERROR_FAILED (with the solver's message, if it
 *          writes one), QE_ERROR_ABORTED when f called qe_equation_abort().
 */
QE_API int qe_equation_clac_value(qe_equation* equation, double* x);

/** \brief Raises the error flag (as SetError); meant to be called from f. \param equation the
 * equation. \returns QE_OK, or QE_ERROR_NULL_ARGUMENT. */
QE_API qe_status qe_equation_set_error(qe_equation* equation);
/** \brief Clears the error flag (as ReSetError). \param equation the equation. \returns QE_OK,
 * or QE_ERROR_NULL_ARGUMENT. */
QE_API qe_status qe_equation_reset_error(qe_equation* equation);
/** \brief As NoError. \param equation the equation. \returns 1 when the error flag is clear, else
 * 0 (also for a NULL handle, with QE_ERROR_NULL_ARGUMENT as the last status). */
QE_API int qe_equation_no_error(const qe_equation* equation);

/**
 * \brief Ends the solve in progress as soon as f returns: the solving function returns 0 with
 *        the last status QE_ERROR_ABORTED, writes no message and leaves its out-parameters
 *        unchanged.
 *
 * Called from f only. The request ends with that solve; the error flag is not touched.
 * \param equation the equation whose f is running.
 * \returns QE_OK, or QE_ERROR_NULL_ARGUMENT.
 */
QE_API qe_status qe_equation_abort(qe_equation* equation);

/**
 * \brief The root-bracket search (as CalcYouGenQuJian): outward from \p start in steps of
 *        \p step, up to \p count steps on each side, for a zero or a sign change of f.
 * \param equation the equation.
 * \param start the start point.
 * \param step the step; its sign orders the ends.
 * \param count the number of steps on each side.
 * \param first_end receives the first end on success; untouched otherwise.
 * \param second_end receives the second end on success; untouched otherwise.
 * \returns 1 when an interval was found; 0 when none was or the error flag is raised
 *          (QE_ERROR_FAILED), or when f called qe_equation_abort() (QE_ERROR_ABORTED).
 */
QE_API int qe_equation_calc_you_gen_qu_jian(qe_equation* equation, double start, double step,
                                            int count, double* first_end, double* second_end);

/** \brief The tolerance m_dEps. \param equation the equation. \returns its value; NaN for a NULL
 * handle. */
QE_API double qe_equation_get_eps(const qe_equation* equation);
/** \brief Replaces the tolerance m_dEps. \param equation the equation. \param eps the new value.
 * \returns QE_OK, or QE_ERROR_NULL_ARGUMENT. */
QE_API qe_status qe_equation_set_eps(qe_equation* equation, double eps);
/** \brief The error flag m_nError as stored. \param equation the equation. \returns its value; 0
 * for a NULL handle. */
QE_API int qe_equation_get_error_flag(const qe_equation* equation);
/** \brief Stores \p flag as the error flag m_nError; any non-zero value counts as raised.
 *  \param equation the equation. \param flag the new value. \returns QE_OK, or
 *  QE_ERROR_NULL_ARGUMENT. */
QE_API qe_status qe_equation_set_error_flag(qe_equation* equation, int flag);

/* ---------------------------------------------------------------------------------------------
 * Bisection solver (CalcEquationErFenFa)
 * ------------------------------------------------------------------------------------------- */

/** \brief A bisection solver with the caller's f. */
typedef struct qe_bisection qe_bisection;

/**
 * \brief A bisection solver (as the constructor of CalcEquationErFenFa).
 * \param start start point of the bracket search.
 * \param step its step.
 * \param step_count how many steps the search walks on each side of \p start.
 * \param max_iter the largest number of midpoints evaluated; below 1 still allows one.
 * \param eps tolerance on |f(mid)|, stored as m_dEps.
 * \param f the caller's f; must not be NULL.
 * \param user passed to \p f.
 * \param status receives QE_OK or why no solver was made; may be NULL.
 * \returns the new handle, or NULL.
 */
QE_API qe_bisection* qe_bisection_create(double start, double step, int step_count, int max_iter,
                                         double eps, qe_function f, void* user, qe_status* status);

/**
 * \brief A copy of \p source: all six fields, f and the user pointer.
 * \param source the solver copied.
 * \param status receives QE_OK or why no copy was made; may be NULL.
 * \returns the new handle, or NULL.
 */
QE_API qe_bisection* qe_bisection_copy(const qe_bisection* source, qe_status* status);

/**
 * \brief Copies the six fields of \p source into \p target (as the copy assignment); f and the
 *        user pointer of \p target stay.
 * \param target the solver that changes.
 * \param source the solver copied from; may be \p target.
 * \returns QE_OK, or QE_ERROR_NULL_ARGUMENT.
 */
QE_API qe_status qe_bisection_assign(qe_bisection* target, const qe_bisection* source);

/** \brief Frees the solver. \param solver the handle; NULL does nothing. */
QE_API void qe_bisection_destroy(qe_bisection* solver);

/** \brief The solver as a qe_equation, for the shared functions. \param solver the solver.
 *  \returns the same object; freed with the solver. */
QE_API qe_equation* qe_bisection_equation(qe_bisection* solver);

/**
 * \brief Solves f(x) = 0 (as ClacValue): bracket search, then halving.
 * \param solver the solver.
 * \param x receives the root on success; unchanged on failure.
 * \returns 1 when solved; 0 with QE_ERROR_FAILED and one message ("方程没有找到有根区间",
 *          "在求解时,数学函数发生异常" or "完成指定的递归次数扔不能求解"), or with
 *          QE_ERROR_ABORTED when f called qe_equation_abort().
 */
QE_API int qe_bisection_clac_value(qe_bisection* solver, double* x);

/**
 * \brief Whether the bracket search with the stored parameters finds an interval (as
 *        isExistYouGenQuJian). Writes nothing.
 * \param solver the solver.
 * \returns 1 when it finds one; 0 when not (QE_ERROR_FAILED) or when f called
 *          qe_equation_abort() (QE_ERROR_ABORTED).
 */
QE_API int qe_bisection_is_exist_you_gen_qu_jian(qe_bisection* solver);

/**
 * \brief Reads the fields m_dStart, m_dStep, m_nStepNum and m_nMaxIter.
 * \param solver the solver.
 * \param start receives the start point; may be NULL.
 * \param step receives the step; may be NULL.
 * \param step_count receives the step count; may be NULL.
 * \param max_iter receives the iteration limit; may be NULL.
 * \returns QE_OK, or QE_ERROR_NULL_ARGUMENT.
 */
QE_API qe_status qe_bisection_get_parameters(const qe_bisection* solver, double* start,
                                             double* step, int* step_count, int* max_iter);

/**
 * \brief Replaces the fields m_dStart, m_dStep, m_nStepNum and m_nMaxIter (what a derived class
 *        may change); the tolerance and the error flag stay.
 * \param solver the solver.
 * \param start the start point.
 * \param step the step.
 * \param step_count the step count.
 * \param max_iter the iteration limit.
 * \returns QE_OK, or QE_ERROR_NULL_ARGUMENT.
 */
QE_API qe_status qe_bisection_set_parameters(qe_bisection* solver, double start, double step,
                                             int step_count, int max_iter);

/* ---------------------------------------------------------------------------------------------
 * Bracketed interpolation solver (CalcEquationQuJianChaZhiFa)
 * ------------------------------------------------------------------------------------------- */

/** \brief A bracketed interpolation solver with the caller's f. */
typedef struct qe_bracketed qe_bracketed;

/**
 * \brief A solver within the interval between \p a and \p b (as the first constructor of
 *        CalcEquationQuJianChaZhiFa).
 * \param a, b the interval's ends, in either order.
 * \param max_eval the largest number of evaluations of f, the two ends included.
 * \param x_eps tolerance on the width of the interval, beyond 4 DBL_EPSILON |x|.
 * \param f_eps tolerance on |f|, stored as m_dEps.
 * \param f the caller's f; must not be NULL.
 * \param user passed to \p f.
 * \param status receives QE_OK or why no solver was made; may be NULL.
 * \returns the new handle, or NULL.
 */
QE_API qe_bracketed* qe_bracketed_create(double a, double b, int max_eval, double x_eps,
                                         double f_eps, qe_function f, void* user,
                                         qe_status* status);

/**
 * \brief A solver that first searches outward from \p start (as the second constructor of
 *        CalcEquationQuJianChaZhiFa).
 * \param start, step, step_count the search's start point, step and steps on each side.
 * \param max_eval the largest number of evaluations of f within the interval found.
 * \param x_eps, f_eps, f, user, status as for qe_bracketed_create().
 * \returns the new handle, or NULL.
 */
QE_API qe_bracketed* qe_bracketed_create_search(double start, double step, int step_count,
                                                int max_eval, double x_eps, double f_eps,
                                                qe_function f, void* user, qe_status* status);

/**
 * \brief A copy of \p source: its parameters, tolerances, error flag and last report, f and the
 *        user pointer.
 * \param source the solver copied.
 * \param status receives QE_OK or why no copy was made; may be NULL.
 * \returns the new handle, or NULL.
 */
QE_API qe_bracketed* qe_bracketed_copy(const qe_bracketed* source, qe_status* status);

/**
 * \brief Copies everything but f and the user pointer of \p source into \p target (as the copy
 *        assignment).
 * \param target the solver that changes.
 * \param source the solver copied from; may be \p target.
 * \returns QE_OK, or QE_ERROR_NULL_ARGUMENT.
 */
QE_API qe_status qe_bracketed_assign(qe_bracketed* target, const qe_bracketed* source);

/** \brief Frees the solver. \param solver the handle; NULL does nothing. */
QE_API void qe_bracketed_destroy(qe_bracketed* solver);

/** \brief The solver as a qe_equation, for the shared functions. \param solver the solver.
 *  \returns the same object; freed with the solver. */
QE_API qe_equation* qe_bracketed_equation(qe_bracketed* solver);

/**
 * \brief Solves f(x) = 0 (as ClacValue): the search if one is set, then the interpolation.
 * \param solver the solver.
 * \param x receives the root on success; unchanged on failure.
 * \returns 1 when solved; 0 with QE_ERROR_FAILED and one message (QE_MESSAGE_BRACKETED_NO_BRACKET,
 *          QE_MESSAGE_BRACKETED_FUNCTION_FAILED or QE_MESSAGE_BRACKETED_EVALUATION_LIMIT), or with
 *          QE_ERROR_ABORTED when f called qe_equation_abort().
 */
QE_API int qe_bracketed_clac_value(qe_bracketed* solver, double* x);

/** \brief Later solves work within [a, b] (as InitQuJian). \param solver the solver.
 *  \param a, b the interval's ends. \returns QE_OK, or QE_ERROR_NULL_ARGUMENT. */
QE_API qe_status qe_bracketed_init_qu_jian(qe_bracketed* solver, double a, double b);
/** \brief Later solves search from \p start (as InitSearch). \param solver the solver.
 *  \param start, step, step_count the search's parameters.
 *  \returns QE_OK, or QE_ERROR_NULL_ARGUMENT. */
QE_API qe_status qe_bracketed_init_search(qe_bracketed* solver, double start, double step,
                                          int step_count);
/** \brief Replaces the limit and the tolerances (as InitTolerance). \param solver the solver.
 *  \param max_eval, x_eps, f_eps as for qe_bracketed_create().
 *  \returns QE_OK, or QE_ERROR_NULL_ARGUMENT. */
QE_API qe_status qe_bracketed_init_tolerance(qe_bracketed* solver, int max_eval, double x_eps,
                                             double f_eps);

/** \brief As GetFunCallNum. \param solver the solver. \returns the evaluations of f in the last
 *  solve, those of the search included; 0 with QE_ERROR_NULL_ARGUMENT for NULL. */
QE_API long long qe_bracketed_get_fun_call_num(const qe_bracketed* solver);

/**
 * \brief The interval the last solve ended with (as GetYouGenQuJian).
 * \param solver the solver.
 * \param a, b receive the ends, a <= b; untouched when there is none.
 * \returns 1, or 0 with QE_ERROR_FAILED when the last solve had no interval (with
 *          QE_ERROR_NULL_ARGUMENT for a NULL pointer).
 */
QE_API int qe_bracketed_get_you_gen_qu_jian(const qe_bracketed* solver, double* a, double* b);

/**
 * \brief The last solve's root or best estimate and f there (as GetBestValue).
 * \param solver the solver.
 * \param x, fx receive the point and f there; untouched when there is none.
 * \returns 1, or 0 with QE_ERROR_FAILED when the last solve evaluated no such point (with
 *          QE_ERROR_NULL_ARGUMENT for a NULL pointer).
 */
QE_API int qe_bracketed_get_best_value(const qe_bracketed* solver, double* x, double* fx);

/**
 * \brief Reads the fields m_nSearch, m_dA, m_dB, m_dStart, m_dStep, m_nStepNum, m_nMaxEval and
 *        m_dXEps; any pointer may be NULL.
 * \param solver the solver.
 * \param search, a, b, start, step, step_count, max_eval, x_eps receive the fields.
 * \returns QE_OK, or QE_ERROR_NULL_ARGUMENT.
 */
QE_API qe_status qe_bracketed_get_parameters(const qe_bracketed* solver, int* search, double* a,
                                             double* b, double* start, double* step,
                                             int* step_count, int* max_eval, double* x_eps);

/**
 * \brief Replaces those fields (what a derived class may change); m_dEps and the error flag
 *        stay.
 * \param solver the solver.
 * \param search, a, b, start, step, step_count, max_eval, x_eps the new values.
 * \returns QE_OK, or QE_ERROR_NULL_ARGUMENT.
 */
QE_API qe_status qe_bracketed_set_parameters(qe_bracketed* solver, int search, double a, double b,
                                             double start, double step, int step_count,
                                             int max_eval, double x_eps);

/* ---------------------------------------------------------------------------------------------
 * Secant solver (CalcEquationXuanQueFa)
 * ------------------------------------------------------------------------------------------- */

/** \brief A secant solver with the caller's f. */
typedef struct qe_secant qe_secant;

/**
 * \brief A secant solver (as the constructor of CalcEquationXuanQueFa).
 * \param x0 first start point.
 * \param x1 second start point.
 * \param max_iter steps that may fail to converge: at most max(max_iter, 0) + 1 steps run.
 * \param x_eps tolerance on the change of x.
 * \param f the caller's f; must not be NULL.
 * \param user passed to \p f.
 * \param status receives QE_OK or why no solver was made; may be NULL.
 * \returns the new handle, or NULL.
 */
QE_API qe_secant* qe_secant_create(double x0, double x1, int max_iter, double x_eps, qe_function f,
                                   void* user, qe_status* status);

/**
 * \brief A copy of \p source: all six fields, f and the user pointer.
 * \param source the solver copied.
 * \param status receives QE_OK or why no copy was made; may be NULL.
 * \returns the new handle, or NULL.
 */
QE_API qe_secant* qe_secant_copy(const qe_secant* source, qe_status* status);

/**
 * \brief Copies the six fields of \p source into \p target (as the copy assignment); f and the
 *        user pointer of \p target stay.
 * \param target the solver that changes.
 * \param source the solver copied from; may be \p target.
 * \returns QE_OK, or QE_ERROR_NULL_ARGUMENT.
 */
QE_API qe_status qe_secant_assign(qe_secant* target, const qe_secant* source);

/** \brief Frees the solver. \param solver the handle; NULL does nothing. */
QE_API void qe_secant_destroy(qe_secant* solver);

/** \brief The solver as a qe_equation, for the shared functions. \param solver the solver.
 *  \returns the same object; freed with the solver. */
QE_API qe_equation* qe_secant_equation(qe_secant* solver);

/**
 * \brief Replaces the four parameters (as InitData); the error flag stays as it is.
 * \param solver the solver.
 * \param x0 first start point.
 * \param x1 second start point.
 * \param max_iter the iteration limit.
 * \param x_eps tolerance on the change of x.
 * \returns QE_OK, or QE_ERROR_NULL_ARGUMENT.
 */
QE_API qe_status qe_secant_init_data(qe_secant* solver, double x0, double x1, int max_iter,
                                     double x_eps);

/**
 * \brief Reads the fields m_dX0, m_dX1, m_nMaxIter and m_dXEps.
 * \param solver the solver.
 * \param x0 receives the first start point; may be NULL.
 * \param x1 receives the second start point; may be NULL.
 * \param max_iter receives the iteration limit; may be NULL.
 * \param x_eps receives the tolerance; may be NULL.
 * \returns QE_OK, or QE_ERROR_NULL_ARGUMENT.
 */
QE_API qe_status qe_secant_get_parameters(const qe_secant* solver, double* x0, double* x1,
                                          int* max_iter, double* x_eps);

/**
 * \brief Solves f(x) = 0 by the secant method (as ClacValue).
 * \param solver the solver.
 * \param x receives the new point when a step converges (also when the error flag then makes the
 *        result 0).
 * \returns 1 when solved with the flag clear; 0 otherwise (messages "除数为零,失败退出!" and
 *          "数学函数出现异常!" where they apply, none for an exhausted limit) with QE_ERROR_FAILED,
 *          or with QE_ERROR_ABORTED when f called qe_equation_abort().
 */
QE_API int qe_secant_clac_value(qe_secant* solver, double* x);

/* ---------------------------------------------------------------------------------------------
 * Sparse linear solver (CCalcEquGroupYueDangXiaoQuFa)
 *
 * Equation i (1..n) reads A[i][1] x_1 + ... + A[i][n] x_n = A[i][0]. Messages:
 * "EQS:i的值不能小于等于零" for i = 0, "EQS:i,j的值不合理" for i or j beyond n, "EQS:Aii不能为零"
 * then "EQS:数据有问题" for a zero diagonal, the pivot message for a pivot that became zero.
 * ------------------------------------------------------------------------------------------- */

/** \brief A sparse Gauss-Jordan solver. It cannot be copied. */
typedef struct qe_sparse_system qe_sparse_system;

/**
 * \brief An empty system of \p n equations in \p n unknowns.
 * \param n the number of unknowns, below 60000; 0 gives a solver on which every operation fails.
 * \param status receives QE_OK, QE_ERROR_TOO_MANY_UNKNOWNS for n >= 60000, or
 *        QE_ERROR_OUT_OF_MEMORY; may be NULL.
 * \returns the new handle, or NULL.
 */
QE_API qe_sparse_system* qe_sparse_create(unsigned int n, qe_status* status);

/** \brief Frees the solver. \param system the handle; NULL does nothing. */
QE_API void qe_sparse_destroy(qe_sparse_system* system);

/**
 * \brief Stores A[i][j] = value (as SetParam), also when it is 0.0.
 * \param system the solver. \param i equation, 1..n. \param j column, 0..n. \param value the value.
 * \returns 1; 0 for a bad index (QE_ERROR_FAILED, with its message) or when memory ran out
 *          (QE_ERROR_OUT_OF_MEMORY).
 */
QE_API int qe_sparse_set_param(qe_sparse_system* system, unsigned int i, unsigned int j,
                               double value);

/**
 * \brief Reads A[i][j] (as GetParam).
 * \param system the solver. \param i equation. \param j column.
 * \param value receives the entry; unchanged when there is none.
 * \returns 1 when present; 0 with QE_ERROR_FAILED when absent (no message) or for a bad index
 *          (with its message).
 */
QE_API int qe_sparse_get_param(qe_sparse_system* system, unsigned int i, unsigned int j,
                               double* value);

/**
 * \brief Reads the solved x_i (as GetX).
 * \param system the solver. \param i the unknown, 1..n.
 * \param x receives it; unchanged when none is stored.
 * \returns 1 when stored; 0 with QE_ERROR_FAILED when not (no message) or for a bad index (with
 *          its message).
 */
QE_API int qe_sparse_get_x(qe_sparse_system* system, unsigned int i, double* x);

/**
 * \brief Stores entries from coordinate arrays (as SetEntries): the same as
 *        qe_sparse_set_param(system, rows[k], columns[k], values[k]) for k = 0..count - 1, in
 *        that order, with the same messages; a later duplicate overwrites, 0.0 is stored.
 * \param system the solver.
 * \param rows equation numbers, 1..n; may be NULL when \p count is 0.
 * \param columns columns, 0..n; may be NULL when \p count is 0.
 * \param values the values; may be NULL when \p count is 0.
 * \param count how many entries.
 * \returns 1 when every entry was stored; 0 with QE_ERROR_FAILED when an index was bad (with its
 *          message; the entries with good indexes are stored), QE_ERROR_NULL_ARGUMENT (nothing
 *          stored) or QE_ERROR_OUT_OF_MEMORY (the entries before are stored).
 */
QE_API int qe_sparse_set_entries(qe_sparse_system* system, const unsigned int* rows,
                                 const unsigned int* columns, const double* values, size_t count);

/**
 * \brief Reads every solved x_i into x[i - 1] (as GetSolution): qe_sparse_get_x for i = 1..n.
 * \param system the solver.
 * \param x room for n values; an x_i that is not stored leaves its place unchanged. May be NULL
 *        when n is 0.
 * \returns 1 when all n are stored; 0 with QE_ERROR_FAILED when one is not (no message), or
 *          with QE_ERROR_NULL_ARGUMENT.
 */
QE_API int qe_sparse_get_solution(qe_sparse_system* system, double* x);

/**
 * \brief Checks the diagonal, eliminates in place and stores every x_i (as CalcValue).
 * \param system the solver.
 * \returns 1 when solved; 0 with QE_ERROR_FAILED and messages (the last one's code tells why:
 *          QE_MESSAGE_NOT_SOLVED_ZERO_DIAGONAL, QE_MESSAGE_NOT_SOLVED_EMPTY_SYSTEM or
 *          QE_MESSAGE_SPARSE_ZERO_PIVOT), or with QE_ERROR_OUT_OF_MEMORY.
 */
QE_API int qe_sparse_calc_value(qe_sparse_system* system);

/**
 * \brief Discards every entry, solutions included (as ReSetParam); n stays.
 * \param system the solver.
 * \returns QE_OK, QE_ERROR_NULL_ARGUMENT or QE_ERROR_OUT_OF_MEMORY.
 */
QE_API qe_status qe_sparse_reset_param(qe_sparse_system* system);

/**
 * \brief Writes "EQS:A<i><k> = <value>" for every coefficient, row by row (as DebugOutInfo).
 * \param system the solver.
 * \returns QE_OK, QE_ERROR_NULL_ARGUMENT or QE_ERROR_OUT_OF_MEMORY.
 */
QE_API qe_status qe_sparse_debug_out_info(qe_sparse_system* system);

/* ---------------------------------------------------------------------------------------------
 * Dense linear solver (CCalcEquGroupYueDangXiaoQuFa2)
 * ------------------------------------------------------------------------------------------- */

/** \brief A dense Gauss-Jordan solver with an optional progress callback. */
typedef struct qe_dense_system qe_dense_system;

/** \brief Progress callback (the legacy form): (step just finished, n). */
typedef void (*qe_progress_callback)(int step, int n);

/** \brief Progress callback with the user pointer given when it was set. */
typedef void (*qe_progress_callback_with_user)(int step, int n, void* user);

/**
 * \brief A system of \p n equations, every element 0.0, no callback.
 * \param n the number of unknowns, at most 46339; 0 gives a solver without a matrix.
 * \param status receives QE_OK, QE_ERROR_TOO_MANY_UNKNOWNS for n > 46339, or
 *        QE_ERROR_OUT_OF_MEMORY; may be NULL.
 * \returns the new handle, or NULL.
 */
QE_API qe_dense_system* qe_dense_create(unsigned int n, qe_status* status);

/**
 * \brief A deep copy: the same n, the same callback and a matrix of its own.
 * \param source the solver copied.
 * \param status receives QE_OK or QE_ERROR_OUT_OF_MEMORY; may be NULL.
 * \returns the new handle, or NULL.
 */
QE_API qe_dense_system* qe_dense_copy(const qe_dense_system* source, qe_status* status);

/**
 * \brief Makes \p target a deep copy of \p source (as the copy assignment).
 * \param target the solver that changes; unchanged on failure.
 * \param source the solver copied from; may be \p target.
 * \returns QE_OK, QE_ERROR_NULL_ARGUMENT or QE_ERROR_OUT_OF_MEMORY.
 */
QE_API qe_status qe_dense_assign(qe_dense_system* target, const qe_dense_system* source);

/** \brief Frees the solver. \param system the handle; NULL does nothing. */
QE_API void qe_dense_destroy(qe_dense_system* system);

/**
 * \brief A[i][j] = value (as SetParam).
 * \param system the solver. \param i equation, 1..n. \param j column, 0..n. \param value the value.
 * \returns 1, or 0 with QE_ERROR_FAILED and a message for a bad index.
 */
QE_API int qe_dense_set_param(qe_dense_system* system, unsigned int i, unsigned int j,
                              double value);

/**
 * \brief Reads A[i][j] (as GetParam).
 * \param system the solver. \param i equation. \param j column.
 * \param value receives A[i][j]; unchanged on failure.
 * \returns 1, or 0 with QE_ERROR_FAILED and a message for a bad index.
 */
QE_API int qe_dense_get_param(qe_dense_system* system, unsigned int i, unsigned int j,
                              double* value);

/**
 * \brief Reads the solution x_i (as GetX): 0.0 before any solve.
 * \param system the solver. \param i the unknown, 1..n.
 * \param x receives it; unchanged on failure.
 * \returns 1, or 0 with QE_ERROR_FAILED and a message for a bad index.
 */
QE_API int qe_dense_get_x(qe_dense_system* system, unsigned int i, double* x);

/**
 * \brief Sets the whole system (as SetSystem): A[i][j] = a[(i - 1) * lda + (j - 1)] and
 *        A[i][0] = b[i - 1] for i, j = 1..n, the state that qe_dense_set_param() for each of
 *        them gives.
 * \param system the solver.
 * \param a the coefficients, row after row (row-major); may be NULL when n is 0.
 * \param lda the leading dimension: how far apart rows lie in \p a, at least n.
 * \param b the constant terms (right-hand side), n of them; may be NULL when n is 0.
 * \returns 1; 0 with QE_ERROR_INVALID_ARGUMENT for lda < n or QE_ERROR_NULL_ARGUMENT, nothing
 *          changed.
 */
QE_API int qe_dense_set_system(qe_dense_system* system, const double* a, size_t lda,
                               const double* b);

/**
 * \brief Reads every x_i into x[i - 1] (as GetSolution): qe_dense_get_x for i = 1..n.
 * \param system the solver.
 * \param x room for n values; may be NULL when n is 0.
 * \returns 1, or 0 with QE_ERROR_NULL_ARGUMENT.
 */
QE_API int qe_dense_get_solution(qe_dense_system* system, double* x);

/**
 * \brief Solves in place and stores every x_i (as CalcValue), calling the progress callback
 *        with (i, n) after each step i.
 * \param system the solver.
 * \returns 1 once the diagonal pre-check has passed; 0 with QE_ERROR_FAILED and messages (the
 *          last one's code tells why: QE_MESSAGE_NOT_SOLVED_ZERO_DIAGONAL or
 *          QE_MESSAGE_NOT_SOLVED_EMPTY_SYSTEM), with QE_ERROR_ABORTED when the progress callback
 *          called qe_dense_abort(), or with QE_ERROR_OUT_OF_MEMORY.
 */
QE_API int qe_dense_calc_value(qe_dense_system* system);

/** \brief Sets every element to 0.0 (as ReSetParam); n and the callback stay. \param system the
 * solver. \returns QE_OK, or QE_ERROR_NULL_ARGUMENT. */
QE_API qe_status qe_dense_reset_param(qe_dense_system* system);

/**
 * \brief Writes "EQS:DebugOutInfo", then "EQS:A<i><j> = <value>" for each coefficient.
 * \param system the solver.
 * \returns QE_OK, QE_ERROR_NULL_ARGUMENT or QE_ERROR_OUT_OF_MEMORY.
 */
QE_API qe_status qe_dense_debug_out_info(qe_dense_system* system);

/**
 * \brief Sets the progress callback (as SetEquGroupCallFun), replacing either form.
 * \param system the solver.
 * \param callback called with (step, n) after each step; NULL turns the reports off.
 * \returns QE_OK, or QE_ERROR_NULL_ARGUMENT.
 */
QE_API qe_status qe_dense_set_equ_group_call_fun(qe_dense_system* system,
                                                 qe_progress_callback callback);

/**
 * \brief Sets the progress callback with a user pointer, replacing either form.
 * \param system the solver.
 * \param callback called with (step, n, user) after each step, on the thread that solves;
 *        NULL turns the reports off.
 * \param user passed to \p callback.
 * \returns QE_OK, or QE_ERROR_NULL_ARGUMENT.
 */
QE_API qe_status qe_dense_set_progress_callback(qe_dense_system* system,
                                                qe_progress_callback_with_user callback,
                                                void* user);

/**
 * \brief Ends the solve in progress as soon as the progress callback returns:
 *        qe_dense_calc_value() then returns 0 with the last status QE_ERROR_ABORTED, writes no
 *        further message, calls the callback no more and leaves every x_i as it was before the
 *        solve; the matrix is left part eliminated.
 *
 * Called from the progress callback only (of either form); the request ends with that solve.
 * \param system the system being solved.
 * \returns QE_OK, or QE_ERROR_NULL_ARGUMENT.
 */
QE_API qe_status qe_dense_abort(qe_dense_system* system);

/* ---------------------------------------------------------------------------------------------
 * Dense linear solver with partial pivoting (CCalcEquGroupLieZhuYuanFa)
 * ------------------------------------------------------------------------------------------- */

/** \brief A dense solver by LU factorisation with partial pivoting. */
typedef struct qe_pivoting_system qe_pivoting_system;

/**
 * \brief A system of \p n equations, every element 0.0, no callback.
 * \param n the number of unknowns, at most 46339; 0 gives a solver without a matrix.
 * \param status receives QE_OK, QE_ERROR_TOO_MANY_UNKNOWNS for n > 46339, or
 *        QE_ERROR_OUT_OF_MEMORY; may be NULL.
 * \returns the new handle, or NULL.
 */
QE_API qe_pivoting_system* qe_pivoting_create(unsigned int n, qe_status* status);

/**
 * \brief A deep copy: the same n, callback, elements and factors.
 * \param source the solver copied.
 * \param status receives QE_OK, QE_ERROR_NULL_ARGUMENT or QE_ERROR_OUT_OF_MEMORY; may be NULL.
 * \returns the new handle, or NULL.
 */
QE_API qe_pivoting_system* qe_pivoting_copy(const qe_pivoting_system* source, qe_status* status);

/**
 * \brief Makes \p target a deep copy of \p source (as the copy assignment).
 * \param target the solver that changes; unchanged on failure.
 * \param source the solver copied from; may be \p target.
 * \returns QE_OK, QE_ERROR_NULL_ARGUMENT or QE_ERROR_OUT_OF_MEMORY.
 */
QE_API qe_status qe_pivoting_assign(qe_pivoting_system* target, const qe_pivoting_system* source);

/** \brief Frees the solver. \param system the handle; NULL does nothing. */
QE_API void qe_pivoting_destroy(qe_pivoting_system* system);

/**
 * \brief A[i][j] = value (as SetParam); a coefficient (j >= 1) discards the factors.
 * \param system the solver. \param i equation, 1..n. \param j column, 0..n. \param value the value.
 * \returns 1, or 0 with QE_ERROR_FAILED and a message for a bad index.
 */
QE_API int qe_pivoting_set_param(qe_pivoting_system* system, unsigned int i, unsigned int j,
                                 double value);

/**
 * \brief Reads A[i][j] as entered (as GetParam).
 * \param system the solver. \param i equation. \param j column.
 * \param value receives A[i][j]; unchanged on failure.
 * \returns 1, or 0 with QE_ERROR_FAILED and a message for a bad index.
 */
QE_API int qe_pivoting_get_param(qe_pivoting_system* system, unsigned int i, unsigned int j,
                                 double* value);

/**
 * \brief Reads the solution x_i (as GetX): 0.0 before a successful solve.
 * \param system the solver. \param i the unknown, 1..n.
 * \param x receives it; unchanged on failure.
 * \returns 1, or 0 with QE_ERROR_FAILED and a message for a bad index.
 */
QE_API int qe_pivoting_get_x(qe_pivoting_system* system, unsigned int i, double* x);

/**
 * \brief Sets the whole system (as SetSystem), as qe_dense_set_system() does; the factors are
 *        discarded.
 * \param system the solver.
 * \param a the coefficients, row after row (row-major); may be NULL when n is 0.
 * \param lda the leading dimension: how far apart rows lie in \p a, at least n.
 * \param b the constant terms (right-hand side), n of them; may be NULL when n is 0.
 * \returns 1; 0 with QE_ERROR_INVALID_ARGUMENT for lda < n or QE_ERROR_NULL_ARGUMENT, nothing
 *          changed.
 */
QE_API int qe_pivoting_set_system(qe_pivoting_system* system, const double* a, size_t lda,
                                  const double* b);

/**
 * \brief Reads every x_i into x[i - 1] (as GetSolution).
 * \param system the solver.
 * \param x room for n values; may be NULL when n is 0.
 * \returns 1, or 0 with QE_ERROR_NULL_ARGUMENT.
 */
QE_API int qe_pivoting_get_solution(qe_pivoting_system* system, double* x);

/**
 * \brief Factorises and solves (as CalcValue), calling the progress callback with (k, n) after
 *        each step k of the factorisation.
 * \param system the solver.
 * \returns 1 once solved; 0 with QE_ERROR_FAILED and a message (QE_MESSAGE_PIVOTING_ZERO_PIVOT
 *          or QE_MESSAGE_NOT_SOLVED_EMPTY_SYSTEM), with QE_ERROR_ABORTED when the progress
 *          callback called qe_pivoting_abort(), or with QE_ERROR_OUT_OF_MEMORY.
 */
QE_API int qe_pivoting_calc_value(qe_pivoting_system* system);

/**
 * \brief Solves again for the constant terms as they stand, with the factors of the last
 *        successful solve (as ReCalcValue).
 * \param system the solver.
 * \returns 1, or 0 with QE_ERROR_FAILED and QE_MESSAGE_PIVOTING_NO_FACTORS.
 */
QE_API int qe_pivoting_recalc_value(qe_pivoting_system* system);

/** \brief Sets every element to 0.0 and discards the factors (as ReSetParam). \param system the
 * solver. \returns QE_OK, or QE_ERROR_NULL_ARGUMENT. */
QE_API qe_status qe_pivoting_reset_param(qe_pivoting_system* system);

/**
 * \brief Writes "EQS:DebugOutInfo", then "EQS:A<i><j> = <value>" for each coefficient.
 * \param system the solver.
 * \returns QE_OK, QE_ERROR_NULL_ARGUMENT or QE_ERROR_OUT_OF_MEMORY.
 */
QE_API qe_status qe_pivoting_debug_out_info(qe_pivoting_system* system);

/**
 * \brief Sets the progress callback (as SetEquGroupCallFun), replacing either form.
 * \param system the solver.
 * \param callback called with (step, n) after each step; NULL turns the reports off.
 * \returns QE_OK, or QE_ERROR_NULL_ARGUMENT.
 */
QE_API qe_status qe_pivoting_set_equ_group_call_fun(qe_pivoting_system* system,
                                                    qe_progress_callback callback);

/**
 * \brief Sets the progress callback with a user pointer, replacing either form.
 * \param system the solver.
 * \param callback called with (step, n, user) after each step, on the thread that solves;
 *        NULL turns the reports off.
 * \param user passed to \p callback.
 * \returns QE_OK, or QE_ERROR_NULL_ARGUMENT.
 */
QE_API qe_status qe_pivoting_set_progress_callback(qe_pivoting_system* system,
                                                   qe_progress_callback_with_user callback,
                                                   void* user);

/**
 * \brief Ends the solve in progress as soon as the progress callback returns, as
 *        qe_dense_abort() does: qe_pivoting_calc_value() then returns 0 with the last status
 *        QE_ERROR_ABORTED, makes no further report and writes no message; the system has no
 *        factors and every x_i stays as it was.
 *
 * Called from the progress callback only (of either form); the request ends with that solve.
 * \param system the system being solved.
 * \returns QE_OK, or QE_ERROR_NULL_ARGUMENT.
 */
QE_API qe_status qe_pivoting_abort(qe_pivoting_system* system);

/**
 * \brief The row exchanges (as GetRowOrder): row i of the factors is entered equation
 *        \p equation.
 * \param system the solver. \param i row, 1..n.
 * \param equation receives it; unchanged on failure.
 * \returns 1, or 0 with QE_ERROR_FAILED and a message for a bad index or without factors.
 */
QE_API int qe_pivoting_get_row_order(qe_pivoting_system* system, unsigned int i,
                                     unsigned int* equation);

/**
 * \brief The estimate of the reciprocal condition number in the 1-norm (as GetRCond).
 * \param system the solver.
 * \param rcond receives it (0.0 after a zero pivot); unchanged on failure.
 * \returns 1, or 0 with QE_ERROR_FAILED and QE_MESSAGE_PIVOTING_NO_FACTORS, or with
 *          QE_ERROR_OUT_OF_MEMORY.
 */
QE_API int qe_pivoting_get_rcond(qe_pivoting_system* system, double* rcond);

/**
 * \brief The pivot growth max |U| / max |A| (as GetPivotGrowth).
 * \param system the solver.
 * \param growth receives it; unchanged on failure.
 * \returns 1, or 0 with QE_ERROR_FAILED and QE_MESSAGE_PIVOTING_NO_FACTORS.
 */
QE_API int qe_pivoting_get_pivot_growth(qe_pivoting_system* system, double* growth);

#ifdef __cplusplus
}
#endif

#endif /* QUENMAR_EQUATIONS_C_H */
