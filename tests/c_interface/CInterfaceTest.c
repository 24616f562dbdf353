/* Every function of <QuenmarEquationsC.h>, called from a program compiled as C. Prints each
 * failed check and exits with 1 when there was one. */
#include <QuenmarEquationsC.h>

#include <math.h>
#include <stdio.h>
#include <string.h>
#include <wchar.h>

/* Drives the library's C interface through one test function per area, comparing return values,
   results, last status, message codes and texts with fixed expectations. A failed check prints its
   place, adds to this counter and lets the test go on; main turns the total into the exit code.
   Messages reach the tests through a sink that appends to one MessageLog owned by main. The
   helpers that inspect the log also clear it, so a test must consume the messages its calls write,
   or the next test and main's closing check fail. A test that installs another sink has to put
   this one back. */
static int g_failures = 0;

/* The do/while (0) makes the macro one statement, so it works with a trailing semicolon under an
   if or in a loop. The condition is evaluated once, which lets a check contain the call under test
   with its side effects. A failure does not leave the function: the calls after it still run. */
#define CHECK(condition)                                                                           \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            printf("%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);                   \
            ++g_failures;                                                                          \
        }                                                                                          \
    } while (0)

/* Messages, captured by the sink with a user pointer. */
typedef struct {
    /* Counts past the 16 stored texts as well, so a flood of messages still shows as a wrong
       count. */
    int count;
    /* The first 16 messages, each cut to 159 characters and a terminator. Clearing the log resets
       only the count and leaves old texts here. */
    wchar_t text[16][160];
} MessageLog;

/* The sink most tests run with. The user pointer carries the log, so no global is needed. */
static void Capture(const wchar_t* text, void* user) {
    MessageLog* log = (MessageLog*)user;
    if (log->count < 16) {
        wcsncpy(log->text[log->count], text, 159);
        /* wcsncpy writes no terminator when the text has 159 characters or more, so the last
           element is set by hand. */
        log->text[log->count][159] = L'\0';
    }
    ++log->count;
}

/* The plain sink has no user pointer, so its count has to live in a global. */
static int g_plain_messages = 0;
static void CountPlain(const wchar_t* text) {
    (void)text;
    ++g_plain_messages;
}

/* Exactly the one message \p expected since the log was last cleared. */
static int OnlyMessage(MessageLog* log, const wchar_t* expected) {
    /* The count is tested first: after a clear, text[0] may still hold an old message, and
       comparing it alone could match a text that was not written again. */
    const int same = log->count == 1 && wcscmp(log->text[0], expected) == 0;
    /* Cleared on a mismatch too, so that one failure does not spoil the next check of the log. */
    log->count = 0;
    return same;
}

/* Succeeds when nothing was written since the last clear. Like OnlyMessage() it clears the log
   either way. */
static int NoMessage(MessageLog* log) {
    const int none = log->count == 0;
    log->count = 0;
    return none;
}

/* f(x) = x*x - 2 with what the test wants f to do at chosen points. */
typedef struct {
    /* Raised on each call of Square(); the tests compare it with the evaluation count a solver
       reports. */
    int evaluations;
    /* Compared with x by ==, so it must be a point the solver hits exactly. The tests use 1e300
       for a point that is not reached. */
    double raise_flag_at;
    double abort_at;
    /* The number subtracted from x*x: 2 gives the root sqrt(2), 4 gives the root 2, and -1 gives
       x*x + 1, which has no real root. */
    double root_square;
} Script;

/* Signals go through the equation handle the solver passes in, while the return value stays an
   ordinary function value. The solver therefore has to look at the flag and the abort request by
   itself. */
static double Square(double x, void* user, qe_equation* equation) {
    Script* script = (Script*)user;
    ++script->evaluations;
    /* Exact comparison works because the chosen points, such as 1.0, 1.5 and 2.0, have exact
       binary values. */
    if (x == script->raise_flag_at) {
        qe_equation_set_error(equation);
    }
    if (x == script->abort_at) {
        qe_equation_abort(equation);
    }
    return x * x - script->root_square;
}

/* Root 2.5. It reads neither the user pointer nor the handle, so it can be installed with a NULL
   user pointer. */
static double Linear(double x, void* user, qe_equation* equation) {
    (void)user;
    (void)equation;
    return x - 2.5;
}

/* A solve of the caller's own: the midpoint of the bracket around 0. */
static int MidpointOfBracket(double* x, void* user, qe_equation* equation) {
    double a = 0.0;
    double b = 0.0;
    (void)user;
    /* With Linear() the values at 0, 1, 2 and 3 are -2.5, -1.5, -0.5 and 0.5. The bracket comes
       back as 0 to 3, since its left end stays at the start of the search, and the midpoint is
       1.5. Without a bracket x is left unwritten. */
    if (qe_equation_calc_you_gen_qu_jian(equation, 0.0, 1.0, 5, &a, &b) != 1) {
        return 0;
    }
    *x = (a + b) * 0.5;
    return 1;
}

/* Runs before main installs a sink, so it looks at return values only. */
static void TestStatusAndStatics(void) {
    CHECK(strcmp(qe_status_text(QE_OK), "no error") == 0);
    CHECK(strcmp(qe_status_text(QE_ERROR_OUT_OF_MEMORY), "out of memory") == 0);
    CHECK(strcmp(qe_status_text(QE_ERROR_TOO_MANY_UNKNOWNS), "too many unknowns for this solver") ==
          0);
    CHECK(strcmp(qe_status_text(QE_ERROR_NULL_ARGUMENT), "a required argument is null") == 0);
    CHECK(strcmp(qe_status_text(QE_ERROR_FAILED),
                 "the operation failed; its message, if it wrote one, says why") == 0);
    CHECK(strcmp(qe_status_text(QE_ERROR_INVALID_ARGUMENT), "an argument is out of range") == 0);
    CHECK(strcmp(qe_status_text(QE_ERROR_ABORTED),
                 "the solve was aborted by the caller's function") == 0);
    CHECK(strcmp(qe_status_text(QE_ERROR_INTERNAL), "internal error in the library") == 0);
    /* A number outside the known statuses still gets a text, not NULL. */
    CHECK(strcmp(qe_status_text(99), "unknown status") == 0);

    /* These calls pin the limit for zero: 9.9e-17 counts as zero whatever its sign, 1e-16 no
       longer does, and NaN is not zero. */
    CHECK(qe_double_is_zero(1e-16) == 0);
    CHECK(qe_double_is_zero(-9.9e-17) == 1);
    CHECK(qe_double_is_zero(NAN) == 0);
    /* The second number is the next double after 1, about 2.2e-16 away and so not equal. In the
       next check the values differ by a factor of five but only by 4e-17, which counts as equal:
       the measure is absolute, not relative. */
    CHECK(qe_double_is_equality(1.0, 1.0000000000000002) == 0);
    CHECK(qe_double_is_equality(1e-17, 5e-17) == 1);
    /* The two borders of a 32-bit int: -2147483648 is its lowest value, 2147483648 is one more
       than its highest. */
    CHECK(qe_double_is_int(-2147483648.0) == 1);
    CHECK(qe_double_is_int(2147483648.0) == 0);
    CHECK(qe_double_is_int(3.5) == 0);
    /* A negative base has no real power for a fractional exponent, but has one for a whole
       exponent (-8 cubed is -512). Zero to a negative power would divide by zero. */
    CHECK(qe_pow_is_suc(-8.0, 1.0 / 3.0) == 0);
    CHECK(qe_pow_is_suc(-8.0, 3.0) == 1);
    CHECK(qe_pow_is_suc(0.0, -1.0) == 0);
    /* Formatting cuts digits off instead of rounding: 0.29 * 100 is 28.999999999999996 in double,
       which is cut to 28 and gives 0.28. */
    CHECK(qe_double_format(0.29, 2) == 0.28);
    CHECK(qe_double_format(-1.23456, 3) == -1.234);
    /* With 0 places the value comes back unchanged; it is not cut to 2. */
    CHECK(qe_double_format(2.5, 0) == 2.5);
}

static void TestThreadCount(MessageLog* log) {
    /* The setter returns the setting it replaces; 0 means that none was set. */
    CHECK(qe_set_solver_thread_count(3) == 0);
    /* A refused count is not stored: the call answers with the 3 still in force, and the next
       call, which sets 0, gets the same 3 back. */
    CHECK(qe_set_solver_thread_count(-1) == 3); /* ignored */
    CHECK(OnlyMessage(log, L"SetSolverThreadCount: a negative thread count is ignored"));
    CHECK(qe_set_solver_thread_count(0) == 3);
    /* Setting 0 a second time shows that the first reset took effect, and leaves the later tests
       without a setting of their own. */
    CHECK(qe_set_solver_thread_count(0) == 0);
}

static void TestInstructionSetCap(MessageLog* log) {
    /* Taken before any cap is set here, to compare with once the cap is lifted again. */
    const int best = qe_solver_instruction_set();
    CHECK(best >= 1 && best <= 3);
    CHECK(qe_set_solver_instruction_set_cap(1) == 0);
    CHECK(qe_solver_instruction_set() == 1);
    /* The refused cap answers with the one in force, 1. The checks after it show that a refusal
       writes a message but leaves the last status at QE_OK and the cap as it was. */
    CHECK(qe_set_solver_instruction_set_cap(4) == 1); /* ignored */
    CHECK(
        OnlyMessage(log, L"SetSolverInstructionSetCap: a cap other than 0, 1, 2 and 3 is ignored"));
    CHECK(qe_last_status() == QE_OK);
    CHECK(qe_solver_instruction_set() == 1);
    /* A cap of 0 lifts the limit, so the level must return to the one read at the start. */
    CHECK(qe_set_solver_instruction_set_cap(0) == 1);
    CHECK(qe_solver_instruction_set() == best);
}

static void TestSinks(MessageLog* log) {
    /* Starts as Capture and not NULL, so that the NULL expected below must have been written by
       the call. */
    qe_debug_output_sink_with_user previous = Capture;
    void* previous_user = log;
    qe_bisection* no_root;
    Script script = {0, 1e300, 1e300, -1.0}; /* x*x + 1 has no root */
    double x = 0.0;

    /* From the plain form to the form with a user pointer and back. */
    qe_set_debug_output_sink_with_user(NULL, NULL, NULL, NULL);
    /* The sinks were just removed, so there is no previous one to report. */
    CHECK(qe_set_debug_output_sink(CountPlain) == NULL);
    /* Swaps the plain sink for the form with a user pointer. Each form reports a predecessor only
       of its own kind, hence the NULL for both outputs although CountPlain was installed. */
    qe_set_debug_output_sink_with_user(Capture, log, &previous, &previous_user);
    CHECK(previous == NULL); /* the plain form was installed */
    CHECK(previous_user == NULL);
    CHECK(qe_set_debug_output_sink(CountPlain) == NULL); /* the form with a user pointer was */
    /* The same sink is set again because only now is the predecessor a plain one that this call
       can return. */
    CHECK(qe_set_debug_output_sink(CountPlain) == CountPlain);

    /* One step from 0 to 1 over x*x + 1 meets no sign change, so a solve has exactly one message
       to write. */
    no_root = qe_bisection_create(0.0, 1.0, 1, 10, 1e-9, Square, &script, NULL);
    CHECK(qe_bisection_clac_value(no_root, &x) == 0);
    CHECK(g_plain_messages == 1);
    qe_set_debug_output_sink_with_user(Capture, log, &previous, &previous_user);
    CHECK(qe_bisection_clac_value(no_root, &x) == 0);
    /* The plain counter stays at 1 although the same message was written again: only the sink
       installed last is fed. */
    CHECK(g_plain_messages == 1);
    CHECK(OnlyMessage(log, L"方程没有找到有根区间"));
    qe_set_debug_output_sink_with_user(Capture, log, &previous, &previous_user);
    CHECK(previous == Capture);
    CHECK(previous_user == log);
    qe_bisection_destroy(no_root);
}

static void TestBisection(MessageLog* log) {
    Script script = {0, 1e300, 1e300, 2.0};
    /* Preset to an error, so that the QE_OK checked below must come from the create call. The
       failure cases do the reverse and preset QE_OK. */
    qe_status status = QE_ERROR_INTERNAL;
    /* Searches from 0 in up to 10 steps of 1, then halves the bracket at most 30 times, with eps
       1e-9. */
    qe_bisection* solver = qe_bisection_create(0.0, 1.0, 10, 30, 1e-9, Square, &script, &status);
    qe_bisection* copy;
    qe_equation* equation;
    double x = -1.0;
    double start = 0.0, step = 0.0;
    int step_count = 0, max_iter = 0;
    /* Marker values: if a failed call writes its outputs, the check for -7 shows it. */
    double a = -7.0, b = -7.0;

    CHECK(solver != NULL && status == QE_OK);
    /* This handle is the solver seen as a general equation. It belongs to the solver and is not
       destroyed on its own. */
    equation = qe_bisection_equation(solver);
    CHECK(qe_bisection_clac_value(solver, &x) == 1);
    /* Compared exactly on purpose. The value lies about 1.1e-11 above sqrt(2), well within eps,
       but a change in the order of halvings would give other digits. */
    CHECK(x == 1.4142135623842478);
    CHECK(NoMessage(log));
    CHECK(qe_equation_get_eps(equation) == 1e-9);
    qe_bisection_get_parameters(solver, &start, &step, &step_count, &max_iter);
    CHECK(start == 0.0 && step == 1.0 && step_count == 10 && max_iter == 30);
    /* Outputs the caller does not want may be NULL, here all four at once. */
    qe_bisection_get_parameters(solver, NULL, NULL, NULL, NULL);

    /* 29 midpoints are not enough. */
    qe_bisection_set_parameters(solver, 0.0, 1.0, 10, 29);
    x = -1.0;
    CHECK(qe_bisection_clac_value(solver, &x) == 0);
    CHECK(x == -1.0);
    CHECK(OnlyMessage(log, L"完成指定的递归次数扔不能求解"));

    /* f raises the flag at the second midpoint. */
    qe_bisection_set_parameters(solver, 0.0, 1.0, 10, 30);
    /* The bracket is 0 to 2, so the midpoints begin with 1.0 and then 1.5; this raises the flag in
       the halving and not in the search. */
    script.raise_flag_at = 1.5;
    CHECK(qe_bisection_clac_value(solver, &x) == 0);
    CHECK(OnlyMessage(log, L"在求解时,数学函数发生异常"));
    CHECK(qe_equation_no_error(equation) == 0);
    CHECK(qe_equation_get_error_flag(equation) == 1);
    /* Stops Square() from raising the flag again. The flag already raised stays until it is reset,
       which is why the next call still answers 0. */
    script.raise_flag_at = 1e300;
    CHECK(qe_bisection_is_exist_you_gen_qu_jian(solver) == 0); /* raised flag */
    CHECK(NoMessage(log));
    qe_equation_reset_error(equation);
    CHECK(qe_equation_no_error(equation) == 1);
    CHECK(qe_bisection_is_exist_you_gen_qu_jian(solver) == 1);
    /* A value other than 1 counts as an error as well; setting 0 has the effect of a reset. */
    qe_equation_set_error_flag(equation, 7);
    CHECK(qe_equation_no_error(equation) == 0);
    qe_equation_set_error_flag(equation, 0);

    /* Ending the solve from f: no message, x unchanged. */
    script.abort_at = 1.5;
    x = -1.0;
    CHECK(qe_bisection_clac_value(solver, &x) == 0 && qe_last_status() == QE_ERROR_ABORTED);
    CHECK(x == -1.0);
    CHECK(NoMessage(log));
    /* The same solve through the general handle must end the same way, with the status of the
       abort. */
    CHECK(qe_equation_clac_value(equation, &x) == 0 && qe_last_status() == QE_ERROR_ABORTED);
    CHECK(qe_bisection_is_exist_you_gen_qu_jian(solver) == 1); /* 1.5 is off the grid */
    /* The point 1.0 is on the search grid 0, 1, 2, so now the search for the bracket is itself
       ended. */
    script.abort_at = 1.0;
    CHECK(qe_bisection_is_exist_you_gen_qu_jian(solver) == 0 &&
          qe_last_status() == QE_ERROR_ABORTED);
    CHECK(qe_equation_calc_you_gen_qu_jian(equation, 0.0, 1.0, 10, &a, &b) == 0 &&
          qe_last_status() == QE_ERROR_ABORTED);
    /* An aborted search leaves both outputs untouched. */
    CHECK(a == -7.0 && b == -7.0);
    script.abort_at = 1e300;
    CHECK(qe_equation_clac_value(equation, &x) == 1); /* the request ended with its solve */
    CHECK(x == 1.4142135623842478);

    /* The shared operations. */
    CHECK(qe_equation_calc_fun_value(equation, 3.0) == 7.0);
    /* f is -2 at 0, -1 at 1 and 2 at 2: the right end is the first point past the sign change, the
       left end is still the start. */
    CHECK(qe_equation_calc_you_gen_qu_jian(equation, 0.0, 1.0, 10, &a, &b) == 1);
    CHECK(a == 0.0 && b == 2.0);
    qe_equation_set_eps(equation, 1e-3);
    CHECK(qe_equation_get_eps(equation) == 1e-3);
    /* A refused NULL keeps the function already installed; the solves further down still call
       Square(). */
    CHECK(qe_equation_set_function(equation, NULL, NULL) == QE_ERROR_NULL_ARGUMENT);
    CHECK(qe_last_status() == QE_ERROR_NULL_ARGUMENT);

    /* Copies: the whole object, or the fields only. */
    qe_equation_set_error(equation);
    copy = qe_bisection_copy(solver, &status);
    CHECK(copy != NULL && status == QE_OK);
    /* The original's flag was raised just before the copy, and the copy has it too. */
    CHECK(qe_equation_no_error(qe_bisection_equation(copy)) == 0);
    qe_equation_reset_error(qe_bisection_equation(copy));
    /* Set to 0 so that the count can only rise through the copy, which shows that it calls
       Square() with the same Script. */
    script.evaluations = 0;
    CHECK(qe_bisection_clac_value(copy, &x) == 1); /* the copy's f is the same */
    CHECK(script.evaluations > 0);
    /* Clearing the copy's flag did not touch the original's: after copying, each object has its
       own. */
    CHECK(qe_equation_no_error(equation) == 0);
    qe_equation_reset_error(equation);
    qe_equation_set_eps(equation, 1e-9);
    /* The copy gets the limit of 29 halvings, which is too low. The solve after the assignment can
       then fail only if that limit has arrived in the solver. */
    qe_bisection_set_parameters(copy, 0.0, 1.0, 10, 29);
    qe_equation_set_eps(qe_bisection_equation(copy), 1e-9);
    qe_bisection_assign(solver, copy);
    CHECK(qe_bisection_clac_value(solver, &x) == 0);
    CHECK(OnlyMessage(log, L"完成指定的递归次数扔不能求解"));
    /* Self-assignment must be accepted and leave the object usable. */
    qe_bisection_assign(solver, solver);
    qe_equation_set_eps(qe_bisection_equation(copy), 0.5);
    qe_equation_set_error(qe_bisection_equation(copy));
    /* Assignment between general handles takes eps and the error flag along, so the flag must be
       reset before the next solve. */
    qe_equation_assign(equation, qe_bisection_equation(copy));
    CHECK(qe_equation_get_eps(equation) == 0.5 && qe_equation_no_error(equation) == 0);
    qe_bisection_get_parameters(solver, NULL, NULL, NULL, &max_iter);
    CHECK(max_iter == 29);
    qe_bisection_destroy(copy);

    /* Through the shared handle: copied and destroyed as any single-equation solver. */
    qe_equation_reset_error(equation);
    qe_equation_set_eps(equation, 1e-9);
    qe_bisection_set_parameters(solver, 0.0, 1.0, 10, 30);
    {
        qe_equation* clone = qe_equation_copy(equation, &status);
        CHECK(clone != NULL && status == QE_OK);
        CHECK(qe_equation_clac_value(clone, &x) == 1 && x == 1.4142135623842478);
        CHECK(qe_equation_set_function(clone, Linear, NULL) == QE_OK);
        /* Checked with a margin, because 2.5 is five sixths of the bracket 0 to 3 and halving
           cannot land on it exactly. */
        CHECK(qe_equation_clac_value(clone, &x) == 1 && fabs(x - 2.5) <= 1e-9);
        qe_equation_destroy(clone);
    }
    qe_bisection_destroy(solver);
    /* Destroying NULL does nothing, so cleanup code needs no test before it. */
    qe_bisection_destroy(NULL);

    status = QE_OK;
    CHECK(qe_bisection_create(0.0, 1.0, 1, 1, 1e-9, NULL, NULL, &status) == NULL);
    CHECK(status == QE_ERROR_NULL_ARGUMENT);
}

static void TestBracketed(MessageLog* log) {
    Script script = {0, 1e300, 1e300, 2.0};
    qe_status status = QE_ERROR_INTERNAL;
    /* Starts with a given interval, 0 to 2, and allows 100 evaluations. Both tolerances are 0, so
       the solver goes on to the limits of double precision. */
    qe_bracketed* solver = qe_bracketed_create(0.0, 2.0, 100, 0.0, 0.0, Square, &script, &status);
    qe_bracketed* copy;
    double x = -1.0, fx = 0.0, a = 0.0, b = 0.0, start = 0.0, step = 0.0, x_eps = -1.0;
    int search = -1, step_count = 0, max_eval = 0;

    CHECK(solver != NULL && status == QE_OK);
    CHECK(qe_bracketed_clac_value(solver, &x) == 1);
    CHECK(x == 1.4142135623730951);
    /* Counted by Square() itself; the next line compares the solver's own count with the same 10. */
    CHECK(script.evaluations == 10);
    CHECK(qe_bracketed_get_fun_call_num(solver) == 10);
    /* With x near 1.414, four times DBL_EPSILON times x is about 1.26e-15, which the check below
       rounds up to 1.3e-15. */
    CHECK(qe_bracketed_get_you_gen_qu_jian(solver, &a, &b) == 1);
    /* The interval is no wider than 4 DBL_EPSILON |x|. */
    CHECK(a <= x && x <= b && b - a <= 1.3e-15 && b - a > 0.0);
    /* a is reused here for the best x; its role as an interval end is over. */
    CHECK(qe_bracketed_get_best_value(solver, &a, &fx) == 1);
    CHECK(a == x && fx == x * x - 2.0);
    CHECK(NoMessage(log));
    CHECK(qe_equation_get_eps(qe_bracketed_equation(solver)) == 0.0);

    /* The search, from 0 in steps of 1: the same root. */
    qe_bracketed_init_search(solver, 0.0, 1.0, 10);
    /* Switching to the search sets its own fields only: the interval 0 to 2 and the limit of 100
       are still stored. */
    qe_bracketed_get_parameters(solver, &search, &a, &b, &start, &step, &step_count, &max_eval,
                                &x_eps);
    CHECK(search == 1 && a == 0.0 && b == 2.0 && start == 0.0 && step == 1.0 && step_count == 10 &&
          max_eval == 100 && x_eps == 0.0);
    x = -1.0;
    CHECK(qe_bracketed_clac_value(solver, &x) == 1);
    /* One step of double precision below the result from the fixed interval: the search leads to
       the root over other points. */
    CHECK(x == 1.4142135623730949);

    /* The limit: the best estimate and the interval stay for the caller. */
    qe_bracketed_init_qu_jian(solver, 0.0, 2.0);
    /* Four evaluations are too few, so the solve stops early but keeps its best point and
       interval. */
    qe_bracketed_init_tolerance(solver, 4, 0.0, 0.0);
    x = -1.0;
    CHECK(qe_bracketed_clac_value(solver, &x) == 0 && qe_last_status() == QE_ERROR_FAILED);
    CHECK(qe_last_message_code() == QE_MESSAGE_BRACKETED_EVALUATION_LIMIT);
    CHECK(x == -1.0);
    CHECK(OnlyMessage(log, L"完成指定的递归次数扔不能求解"));
    /* Reading the best point overwrites x, which is why x is set back to -1 before the next case. */
    CHECK(qe_bracketed_get_best_value(solver, &x, &fx) == 1);
    CHECK(fx == x * x - 2.0 && x > 1.0 && x < 2.0);
    /* Reading the report leaves the solve's message code. */
    CHECK(qe_last_message_code() == QE_MESSAGE_BRACKETED_EVALUATION_LIMIT);
    x = -1.0;

    /* No sign change: no interval to report. */
    qe_bracketed_set_parameters(solver, 0, -1.0, 1.0, 0.0, 1.0, 3, 100, 0.0);
    /* Makes f equal x*x + 1, which is 2 at both ends of the interval -1 to 1. */
    script.root_square = -1.0;
    CHECK(qe_bracketed_clac_value(solver, &x) == 0);
    CHECK(qe_last_message_code() == QE_MESSAGE_BRACKETED_NO_BRACKET);
    CHECK(OnlyMessage(log, L"方程没有找到有根区间"));
    a = b = -7.0;
    /* Without a sign change there is no interval, so the call fails and leaves a at its marker.
       The best point is still available: the left end -1, where f is 2. */
    CHECK(qe_bracketed_get_you_gen_qu_jian(solver, &a, &b) == 0 && a == -7.0);
    CHECK(qe_last_status() == QE_ERROR_FAILED);
    CHECK(qe_bracketed_get_best_value(solver, &x, &fx) == 1 && x == -1.0 && fx == 2.0);
    x = -1.0;
    script.root_square = 2.0;

    /* The copy carries the flag; the assignment copies the fields. */
    qe_equation_set_error(qe_bracketed_equation(solver));
    copy = qe_bracketed_copy(solver, &status);
    CHECK(copy != NULL && status == QE_OK);
    CHECK(qe_equation_no_error(qe_bracketed_equation(copy)) == 0);
    qe_equation_reset_error(qe_bracketed_equation(copy));
    /* Gives the copy an interval the solver does not have, so that the assignment can be seen to
       carry it over. */
    qe_bracketed_init_qu_jian(copy, 1.0, 2.0);
    CHECK(qe_bracketed_assign(solver, copy) == QE_OK);
    /* The solver's own flag was raised. It reads as clear now because the assignment took over the
       copy's cleared flag. */
    CHECK(qe_equation_no_error(qe_bracketed_equation(solver)) == 1);
    qe_bracketed_get_parameters(solver, NULL, &a, &b, NULL, NULL, NULL, NULL, NULL);
    CHECK(a == 1.0 && b == 2.0);
    CHECK(qe_bracketed_assign(solver, solver) == QE_OK);
    /* The right end of the interval, a point the solver has to evaluate. */
    script.abort_at = 2.0;
    CHECK(qe_bracketed_clac_value(solver, &x) == 0 && qe_last_status() == QE_ERROR_ABORTED);
    CHECK(x == -1.0);
    CHECK(NoMessage(log));
    qe_bracketed_destroy(copy);
    qe_bracketed_destroy(solver);
    qe_bracketed_destroy(NULL);

    status = QE_OK;
    CHECK(qe_bracketed_create(0.0, 1.0, 10, 0.0, 0.0, NULL, NULL, &status) == NULL);
    CHECK(status == QE_ERROR_NULL_ARGUMENT);
    status = QE_OK;
    /* The second way to create this solver checks for a NULL function as well. */
    CHECK(qe_bracketed_create_search(0.0, 1.0, 3, 10, 0.0, 0.0, NULL, NULL, &status) == NULL);
    CHECK(status == QE_ERROR_NULL_ARGUMENT);
    solver = qe_bracketed_create_search(0.0, 1.0, 10, 100, 0.0, 0.0, Square, &script, &status);
    CHECK(solver != NULL && status == QE_OK);
    /* Has to come before the solve: abort_at is still 2.0, which lies on the search grid 0, 1, 2. */
    script.abort_at = 1e300;
    /* The same result as after switching an existing solver to the search with the same settings. */
    CHECK(qe_bracketed_clac_value(solver, &x) == 1 && x == 1.4142135623730949);
    qe_bracketed_destroy(solver);
}

static void TestSecant(MessageLog* log) {
    Script script = {0, 1e300, 1e300, 2.0};
    qe_status status = QE_ERROR_INTERNAL;
    qe_secant* solver = qe_secant_create(1.0, 2.0, 5, 1e-9, Square, &script, &status);
    qe_secant* copy;
    double x = -1.0, x0 = 0.0, x1 = 0.0, x_eps = 0.0;
    int max_iter = 0;

    CHECK(solver != NULL && status == QE_OK);
    CHECK(qe_secant_clac_value(solver, &x) == 1);
    CHECK(x == 1.4142135623730954);
    /* Pins the exact amount of work, so a change that evaluates f more often shows up even when
       the root stays the same. */
    CHECK(script.evaluations == 18);
    CHECK(NoMessage(log));
    CHECK(qe_equation_get_eps(qe_secant_equation(solver)) == 1e-9);

    /* Equal start points: the divisor guard. */
    qe_secant_init_data(solver, 1.0, 1.0, 5, 1e-9);
    /* Reads the data back to show that setting new start points replaced all four values. */
    qe_secant_get_parameters(solver, &x0, &x1, &max_iter, &x_eps);
    CHECK(x0 == 1.0 && x1 == 1.0 && max_iter == 5 && x_eps == 1e-9);
    x = -1.0;
    /* Both start points give f = -1, so the difference the secant step divides by is 0. */
    CHECK(qe_secant_clac_value(solver, &x) == 0);
    CHECK(x == -1.0);
    CHECK(OnlyMessage(log, L"除数为零,失败退出!"));

    /* A raised flag fails even a converged step, which still writes x: from the root 2 of
     * x*x - 4 as the second start point the first step does not move. */
    script.root_square = 4.0;
    /* f(2) is 0 for x*x - 4, so the correction to the second start point is 0 and the step counts
       as converged. */
    qe_secant_init_data(solver, 3.0, 2.0, 5, 1e-9);
    /* Raised before the solve and not by Square(): the solve does not clear a flag it finds. */
    qe_equation_set_error(qe_secant_equation(solver));
    CHECK(qe_secant_clac_value(solver, &x) == 0);
    CHECK(x == 2.0);
    CHECK(OnlyMessage(log, L"数学函数出现异常!"));
    script.root_square = 2.0;

    /* The copy carries the flag; the assignment copies the fields. */
    copy = qe_secant_copy(solver, &status);
    CHECK(copy != NULL && status == QE_OK);
    CHECK(qe_equation_no_error(qe_secant_equation(copy)) == 0);
    qe_equation_reset_error(qe_secant_equation(copy));
    qe_secant_init_data(copy, 1.0, 1.0, 5, 1e-9);
    qe_secant_assign(solver, copy);
    CHECK(qe_equation_no_error(qe_secant_equation(solver)) == 1);
    qe_secant_get_parameters(solver, &x0, &x1, NULL, NULL);
    CHECK(x0 == 1.0 && x1 == 1.0);
    qe_secant_assign(solver, solver);
    script.abort_at = 1.0;
    /* The start points are equal again, so finishing would give the zero-divisor message. An empty
       log shows that the abort at x = 1 took precedence. */
    CHECK(qe_secant_clac_value(solver, &x) == 0 && qe_last_status() == QE_ERROR_ABORTED);
    CHECK(NoMessage(log));
    qe_secant_destroy(copy);
    qe_secant_destroy(solver);
    qe_secant_destroy(NULL);

    status = QE_OK;
    CHECK(qe_secant_create(1.0, 2.0, 5, 1e-9, NULL, NULL, &status) == NULL);
    CHECK(status == QE_ERROR_NULL_ARGUMENT);
}

static void TestOwnEquation(void) {
    qe_status status = QE_ERROR_INTERNAL;
    /* Here the caller supplies both the function and the solve; the library calls the second when
       asked for a value. */
    qe_equation* equation = qe_equation_create(Linear, MidpointOfBracket, NULL, &status);
    qe_equation* copy;
    double x = -1.0;

    CHECK(equation != NULL && status == QE_OK);
    /* The create call takes no eps, so this is the default. */
    CHECK(qe_equation_get_eps(equation) == 1e-9);
    CHECK(qe_equation_no_error(equation) == 1);
    CHECK(qe_equation_clac_value(equation, &x) == 1);
    CHECK(x == 1.5); /* the interval 0 to 3 */
    qe_equation_set_error(equation);
    copy = qe_equation_copy(equation, &status);
    CHECK(copy != NULL && status == QE_OK);
    CHECK(qe_equation_clac_value(copy, &x) == 0); /* the flag travelled with the copy */
    qe_equation_destroy(copy);
    qe_equation_destroy(equation);
    qe_equation_destroy(NULL);

    /* Both functions are required. The last of these calls also passes no status pointer, which is
       allowed even on failure. */
    CHECK(qe_equation_create(Linear, NULL, NULL, &status) == NULL);
    CHECK(status == QE_ERROR_NULL_ARGUMENT);
    CHECK(qe_equation_create(NULL, MidpointOfBracket, NULL, NULL) == NULL);
}

static void TestSparse(MessageLog* log) {
    qe_status status = QE_ERROR_INTERNAL;
    qe_sparse_system* system = qe_sparse_create(2, &status);
    double value = -1.0;

    CHECK(system != NULL && status == QE_OK);
    /* Enters 2 x1 + x2 = 5 and x1 + 3 x2 = 10, whose solution is x1 = 1, x2 = 3. Rows and columns
       count from 1, and column 0 holds the constant term. */
    CHECK(qe_sparse_set_param(system, 1, 1, 2.0) == 1);
    CHECK(qe_sparse_set_param(system, 1, 2, 1.0) == 1);
    CHECK(qe_sparse_set_param(system, 1, 0, 5.0) == 1);
    CHECK(qe_sparse_set_param(system, 2, 1, 1.0) == 1);
    CHECK(qe_sparse_set_param(system, 2, 2, 3.0) == 1);
    CHECK(qe_sparse_set_param(system, 2, 0, 10.0) == 1);
    /* Two kinds of bad index with different messages: row 0 here, then column 3 in a system of two
       unknowns. */
    CHECK(qe_sparse_set_param(system, 0, 5, 1.0) == 0);
    CHECK(OnlyMessage(log, L"EQS:i的值不能小于等于零"));
    CHECK(qe_sparse_set_param(system, 1, 3, 1.0) == 0);
    CHECK(OnlyMessage(log, L"EQS:i,j的值不合理"));
    /* Asking for x before a solve fails without a message, unlike an index out of range. */
    CHECK(qe_sparse_get_x(system, 1, &value) == 0 && value == -1.0); /* nothing solved yet */
    CHECK(NoMessage(log));

    CHECK(qe_sparse_calc_value(system) == 1);
    CHECK(qe_sparse_get_x(system, 1, &value) == 1 && value == 1.0);
    CHECK(qe_sparse_get_x(system, 2, &value) == 1 && value == 3.0);
    /* The solve works on the entered system itself. Half of row 1 was subtracted from row 2, so
       its constant term is 10 - 2.5 = 7.5; its diagonal is 2.5, and 7.5 / 2.5 = 3. */
    CHECK(qe_sparse_get_param(system, 2, 0, &value) == 1 && value == 7.5);
    value = -1.0;
    CHECK(qe_sparse_get_param(system, 1, 2, &value) == 0 && value == -1.0); /* removed */
    CHECK(qe_sparse_get_x(system, 3, &value) == 0);
    CHECK(OnlyMessage(log, L"EQS:i,j的值不合理"));

    CHECK(qe_sparse_debug_out_info(system) == QE_OK);
    CHECK(log->count == 4 && wcscmp(log->text[0], L"EQS:A11 = 2.000000") == 0);
    log->count = 0;

    CHECK(qe_sparse_reset_param(system) == QE_OK);
    /* The reset drops the solution along with the entries, so x is no longer available. */
    CHECK(qe_sparse_get_x(system, 1, &value) == 0);
    CHECK(qe_sparse_calc_value(system) == 0);
    /* Two messages for one failure: the empty diagonal first, then the general one. */
    CHECK(log->count == 2 && wcscmp(log->text[0], L"EQS:Aii不能为零") == 0 &&
          wcscmp(log->text[1], L"EQS:数据有问题") == 0);
    log->count = 0;
    qe_sparse_destroy(system);
    qe_sparse_destroy(NULL);

    status = QE_OK;
    /* The limit lies between these two sizes: 60000 unknowns are refused, 59999 accepted. */
    CHECK(qe_sparse_create(60000, &status) == NULL);
    CHECK(status == QE_ERROR_TOO_MANY_UNKNOWNS);
    system = qe_sparse_create(59999, NULL);
    CHECK(system != NULL);
    qe_sparse_destroy(system);
}

typedef struct {
    /* Goes on counting after the eight recorded steps are full, so extra reports are not lost. */
    int calls;
    int steps[8];
    int n;
} Progress;

static void RecordProgress(int step, int n, void* user) {
    Progress* progress = (Progress*)user;
    if (progress->calls < 8) {
        progress->steps[progress->calls] = step;
    }
    ++progress->calls;
    progress->n = n;
}

/* The legacy callback has no user pointer, so its reports are counted in a global. */
static int g_plain_progress = 0;
static void CountProgress(int step, int n) {
    (void)step;
    (void)n;
    ++g_plain_progress;
}

/* Enters the same two equations as the sparse test. The dense solve changes the matrix it is
   given, so the tests call this again before solving the same system anew. */
static void EnterSystem(qe_dense_system* system) {
    CHECK(qe_dense_set_param(system, 1, 1, 2.0) == 1);
    CHECK(qe_dense_set_param(system, 1, 2, 1.0) == 1);
    CHECK(qe_dense_set_param(system, 1, 0, 5.0) == 1);
    CHECK(qe_dense_set_param(system, 2, 1, 1.0) == 1);
    CHECK(qe_dense_set_param(system, 2, 2, 3.0) == 1);
    CHECK(qe_dense_set_param(system, 2, 0, 10.0) == 1);
}

static void TestDense(MessageLog* log) {
    qe_status status = QE_ERROR_INTERNAL;
    qe_dense_system* system = qe_dense_create(2, &status);
    qe_dense_system* copy;
    Progress progress = {0, {0}, 0};
    double value = -1.0;

    CHECK(system != NULL && status == QE_OK);
    EnterSystem(system);
    /* Unlike the sparse solver, this one answers for x before a solve: the call succeeds with 0. */
    CHECK(qe_dense_get_x(system, 1, &value) == 1 && value == 0.0); /* before any solve */
    CHECK(qe_dense_get_param(system, 1, 3, &value) == 0);
    CHECK(OnlyMessage(log, L"EQS:i,j的值不合理"));
    CHECK(qe_dense_get_x(system, 0, &value) == 0);
    CHECK(OnlyMessage(log, L"EQS:i的值不能小于等于零"));

    qe_dense_set_progress_callback(system, RecordProgress, &progress);
    /* Copied after the callback was set and before the solve changes the matrix, so the copy has
       both. */
    copy = qe_dense_copy(system, &status); /* before the solve: the entered system */
    CHECK(copy != NULL && status == QE_OK);
    CHECK(qe_dense_calc_value(system) == 1);
    /* One report per elimination step, counted from 1, with the number of unknowns beside it. */
    CHECK(progress.calls == 2 && progress.steps[0] == 1 && progress.steps[1] == 2 &&
          progress.n == 2);
    CHECK(qe_dense_get_x(system, 1, &value) == 1 && value == 1.0);
    CHECK(qe_dense_get_x(system, 2, &value) == 1 && value == 3.0);
    /* The matrix is reduced in place: 3 - 0.5 * 1 = 2.5. */
    CHECK(qe_dense_get_param(system, 2, 2, &value) == 1 && value == 2.5);
    CHECK(NoMessage(log));

    /* The copy has its own matrix and the same callback. */
    CHECK(qe_dense_get_x(copy, 1, &value) == 1 && value == 0.0);
    CHECK(qe_dense_calc_value(copy) == 1);
    /* The copy reports to the same Progress through the copied user pointer: two calls from each
       system. */
    CHECK(progress.calls == 4);
    CHECK(qe_dense_get_x(copy, 2, &value) == 1 && value == 3.0);

    /* The legacy form replaces the other, and a null callback turns reports off. */
    qe_dense_set_equ_group_call_fun(copy, CountProgress);
    /* Solves what the last solve left, without entering the system again; only the callback counts
       matter here. */
    CHECK(qe_dense_calc_value(copy) == 1);
    CHECK(g_plain_progress == 2 && progress.calls == 4);
    qe_dense_set_progress_callback(copy, NULL, NULL);
    CHECK(qe_dense_calc_value(copy) == 1);
    CHECK(g_plain_progress == 2 && progress.calls == 4);

    /* Assignment takes the source's matrix and callback. */
    qe_dense_reset_param(system);
    CHECK(qe_dense_get_x(system, 1, &value) == 1 && value == 0.0);
    EnterSystem(system);
    /* The source still has RecordProgress(), so the copy, whose reports had been turned off, gets
       them back and the count rises to 6. */
    CHECK(qe_dense_assign(copy, system) == QE_OK);
    CHECK(qe_dense_assign(copy, copy) == QE_OK);
    CHECK(qe_dense_calc_value(copy) == 1);
    CHECK(progress.calls == 6);
    CHECK(qe_dense_get_x(copy, 1, &value) == 1 && value == 1.0);

    CHECK(qe_dense_debug_out_info(copy) == QE_OK);
    /* A heading and four entries. A11 still reads 2 after the solve because elimination does not
       change the first row. */
    CHECK(log->count == 5 && wcscmp(log->text[0], L"EQS:DebugOutInfo") == 0 &&
          wcscmp(log->text[1], L"EQS:A11 = 2.000000") == 0);
    log->count = 0;

    qe_dense_destroy(copy);
    qe_dense_destroy(system);
    qe_dense_destroy(NULL);

    status = QE_OK;
    CHECK(qe_dense_create(46340, &status) == NULL);
    CHECK(status == QE_ERROR_TOO_MANY_UNKNOWNS);
    /* A system without unknowns can be created; only solving it fails. */
    system = qe_dense_create(0, NULL);
    CHECK(system != NULL);
    CHECK(qe_dense_calc_value(system) == 0);
    CHECK(OnlyMessage(log, L"EQS:数据有问题"));
    qe_dense_destroy(system);
}

/* The legacy callback gets no user pointer, so the system to abort is passed through this global,
   set before the solve. */
static qe_dense_system* g_aborting = NULL;
/* Shared with the pivoting test, which sets it back to 0 first. */
static int g_abort_calls = 0;
static void AbortAtFirstStep(int step, int n) {
    (void)step;
    (void)n;
    ++g_abort_calls;
    CHECK(qe_dense_abort(g_aborting) == QE_OK);
}

/* The progress callback (here the legacy form) ends the solve: 0, aborted, x as before. */
static void TestDenseAbort(MessageLog* log) {
    qe_dense_system* system = qe_dense_create(2, NULL);
    double value = -1.0;

    EnterSystem(system);
    CHECK(qe_dense_calc_value(system) == 1);
    /* The first solve reduced the matrix, so it is entered again. The solution 1 and 3 from that
       solve stays stored for the comparison at the end. */
    EnterSystem(system);
    g_aborting = system;
    qe_dense_set_equ_group_call_fun(system, AbortAtFirstStep);
    CHECK(qe_dense_calc_value(system) == 0);
    CHECK(qe_last_status() == QE_ERROR_ABORTED);
    /* A system of two unknowns would report twice; one call shows that the solve ended after the
       first step. */
    CHECK(g_abort_calls == 1);
    CHECK(NoMessage(log));
    CHECK(qe_dense_get_x(system, 2, &value) == 1 && value == 3.0);
    CHECK(qe_dense_abort(NULL) == QE_ERROR_NULL_ARGUMENT);
    qe_dense_destroy(system);
}

static void TestVersion(void) {
    CHECK(qe_version_number() == QUENMAR_VERSION);
    CHECK(strcmp(qe_version_string(), QUENMAR_VERSION_STRING) == 0);
    /* The major version is the part of the number above the last four decimal digits. */
    CHECK(qe_version_number() / 10000 == QUENMAR_VERSION_MAJOR);
}

/* A failed call tells its reason through the last status and the last message code, without a
 * look at any text. */
static void TestReasons(MessageLog* log) {
    qe_dense_system* dense = qe_dense_create(2, NULL);
    qe_dense_system* empty = qe_dense_create(0, NULL);
    qe_sparse_system* sparse = qe_sparse_create(2, NULL);
    Script script = {0, 1e300, 1e300, 2.0};
    /* A single iteration is too few for eps 1e-9, which gives a failure without a message further
       down. */
    qe_secant* secant = qe_secant_create(1.0, 2.0, 1, 1e-9, Square, &script, NULL);
    double x = 0.0;

    CHECK(qe_dense_set_param(dense, 1, 1, 1.0) == 1);
    CHECK(qe_last_status() == QE_OK && qe_last_message_code() == QE_MESSAGE_NONE);
    CHECK(qe_dense_set_param(dense, 0, 1, 1.0) == 0);
    CHECK(qe_last_status() == QE_ERROR_FAILED);
    CHECK(qe_last_message_code() == QE_MESSAGE_ROW_INDEX_ZERO);
    CHECK(qe_dense_get_x(dense, 3, &x) == 0);
    CHECK(qe_last_message_code() == QE_MESSAGE_INDEX_OUT_OF_RANGE);
    log->count = 0;

    /* A22 = 0: the pre-check; an empty system; a sparse pivot that becomes zero. */
    CHECK(qe_dense_calc_value(dense) == 0);
    CHECK(qe_last_status() == QE_ERROR_FAILED);
    /* The solve writes two messages, and the last code is that of the second. */
    CHECK(qe_last_message_code() == QE_MESSAGE_NOT_SOLVED_ZERO_DIAGONAL);
    CHECK(log->count == 2 && wcscmp(log->text[0], L"EQS:A22不能为零") == 0 &&
          wcscmp(log->text[1], L"EQS:数据有问题") == 0);
    log->count = 0;
    CHECK(qe_dense_calc_value(empty) == 0);
    CHECK(qe_last_message_code() == QE_MESSAGE_NOT_SOLVED_EMPTY_SYSTEM);
    CHECK(OnlyMessage(log, L"EQS:数据有问题"));
    /* All four coefficients are 1, so the second pivot becomes 1 - 1 * 1 = 0 although the diagonal
       passed the check before the solve. */
    CHECK(qe_sparse_set_param(sparse, 1, 1, 1.0) == 1 && qe_sparse_set_param(sparse, 1, 2, 1.0) &&
          qe_sparse_set_param(sparse, 2, 1, 1.0) && qe_sparse_set_param(sparse, 2, 2, 1.0));
    CHECK(qe_sparse_calc_value(sparse) == 0);
    CHECK(qe_last_status() == QE_ERROR_FAILED);
    CHECK(qe_last_message_code() == QE_MESSAGE_SPARSE_ZERO_PIVOT);
    log->count = 0;

    /* The dense solver's replaced pivot is a warning: the solve succeeds. */
    CHECK(qe_dense_set_param(dense, 2, 1, 1.0) && qe_dense_set_param(dense, 1, 2, 1.0) &&
          qe_dense_set_param(dense, 2, 2, 1.0));
    /* The same matrix that the sparse solver refuses. A message code therefore does not mean
       failure by itself; the status has to be read with it. */
    CHECK(qe_dense_calc_value(dense) == 1);
    CHECK(qe_last_status() == QE_OK);
    CHECK(qe_last_message_code() == QE_MESSAGE_DENSE_PIVOT_REPLACED);
    log->count = 0;

    /* The secant's exhausted limit writes nothing: the code of an earlier call does not stay. */
    CHECK(qe_secant_clac_value(secant, &x) == 0);
    CHECK(qe_last_status() == QE_ERROR_FAILED);
    /* The dense solve left a warning code behind. It must be gone here, or a caller would blame
       the wrong cause. */
    CHECK(qe_last_message_code() == QE_MESSAGE_NONE);
    CHECK(NoMessage(log));
    CHECK(qe_secant_init_data(secant, 1.0, 1.0, 1, 1e-9) == QE_OK);
    CHECK(qe_secant_clac_value(secant, &x) == 0);
    CHECK(qe_last_message_code() == QE_MESSAGE_SECANT_ZERO_DIVISOR);
    CHECK(OnlyMessage(log, L"除数为零,失败退出!"));
    CHECK(qe_clear_last_message_code() == QE_OK && qe_last_message_code() == QE_MESSAGE_NONE);

    qe_secant_destroy(secant);
    qe_sparse_destroy(sparse);
    qe_dense_destroy(empty);
    qe_dense_destroy(dense);
}

/* Every function that takes a handle fails cleanly on NULL. */
static void TestNullHandles(MessageLog* log) {
    double x = 0.0, a = 0.0, b = 0.0;
    int flag = 0;
    /* A valid index, so that the NULL handle is the only thing wrong with the calls that take it. */
    unsigned int row = 1;
    qe_status status = QE_OK;
/* For calls that report failure as 0. The status is read after the call, as && fixes the order. */
#define NULL_FAILS(call) CHECK((call) == 0 && qe_last_status() == QE_ERROR_NULL_ARGUMENT)
/* For calls that return the status itself. The macro runs the call twice, so it suits only calls
   that may be repeated, as these with a NULL handle may. */
#define NULL_REFUSED(call) CHECK((call) == QE_ERROR_NULL_ARGUMENT && qe_last_status() == (call))
    NULL_FAILS(qe_sparse_get_param(NULL, 1, 1, &x));
    NULL_FAILS(qe_sparse_set_param(NULL, 1, 1, 1.0));
    NULL_FAILS(qe_sparse_get_x(NULL, 1, &x));
    NULL_FAILS(qe_sparse_calc_value(NULL));
    NULL_FAILS(qe_sparse_set_entries(NULL, &row, &row, &x, 1));
    NULL_FAILS(qe_sparse_get_solution(NULL, &x));
    NULL_REFUSED(qe_sparse_reset_param(NULL));
    NULL_REFUSED(qe_sparse_debug_out_info(NULL));
    NULL_FAILS(qe_dense_set_param(NULL, 1, 1, 1.0));
    NULL_FAILS(qe_dense_get_param(NULL, 1, 1, &x));
    NULL_FAILS(qe_dense_get_x(NULL, 1, &x));
    NULL_FAILS(qe_dense_calc_value(NULL));
    NULL_FAILS(qe_dense_set_system(NULL, &x, 1, &x));
    NULL_FAILS(qe_dense_get_solution(NULL, &x));
    NULL_REFUSED(qe_dense_reset_param(NULL));
    NULL_REFUSED(qe_dense_debug_out_info(NULL));
    NULL_REFUSED(qe_dense_assign(NULL, NULL));
    NULL_REFUSED(qe_dense_set_equ_group_call_fun(NULL, CountProgress));
    NULL_REFUSED(qe_dense_set_progress_callback(NULL, RecordProgress, NULL));
    CHECK(qe_dense_copy(NULL, &status) == NULL && status == QE_ERROR_NULL_ARGUMENT);
    NULL_FAILS(qe_equation_clac_value(NULL, &x));
    NULL_FAILS(qe_equation_calc_you_gen_qu_jian(NULL, 0.0, 1.0, 1, &a, &b));
    NULL_FAILS(qe_equation_no_error(NULL));
    NULL_FAILS(qe_equation_get_error_flag(NULL));
    /* A function returning a double answers NaN for a NULL handle, because 0 is a valid eps or
       function value. */
    CHECK(isnan(qe_equation_get_eps(NULL)) && qe_last_status() == QE_ERROR_NULL_ARGUMENT);
    CHECK(isnan(qe_equation_calc_fun_value(NULL, 1.0)) &&
          qe_last_status() == QE_ERROR_NULL_ARGUMENT);
    NULL_REFUSED(qe_equation_set_error(NULL));
    NULL_REFUSED(qe_equation_reset_error(NULL));
    NULL_REFUSED(qe_equation_abort(NULL));
    NULL_REFUSED(qe_equation_set_eps(NULL, 1.0));
    NULL_REFUSED(qe_equation_set_error_flag(NULL, 1));
    NULL_REFUSED(qe_equation_assign(NULL, NULL));
    NULL_REFUSED(qe_equation_set_function(NULL, Linear, NULL));
    CHECK(qe_equation_copy(NULL, &status) == NULL && status == QE_ERROR_NULL_ARGUMENT);
    NULL_FAILS(qe_bisection_clac_value(NULL, &x));
    NULL_FAILS(qe_bisection_is_exist_you_gen_qu_jian(NULL));
    NULL_REFUSED(qe_bisection_assign(NULL, NULL));
    NULL_REFUSED(qe_bisection_get_parameters(NULL, &x, &x, &flag, &flag));
    NULL_REFUSED(qe_bisection_set_parameters(NULL, 0.0, 1.0, 1, 1));
    CHECK(qe_bisection_equation(NULL) == NULL && qe_last_status() == QE_ERROR_NULL_ARGUMENT);
    CHECK(qe_bisection_copy(NULL, &status) == NULL && status == QE_ERROR_NULL_ARGUMENT);
    NULL_FAILS(qe_secant_clac_value(NULL, &x));
    NULL_REFUSED(qe_secant_assign(NULL, NULL));
    NULL_REFUSED(qe_secant_init_data(NULL, 0.0, 1.0, 1, 1e-9));
    NULL_REFUSED(qe_secant_get_parameters(NULL, &x, &x, &flag, &x));
    CHECK(qe_secant_equation(NULL) == NULL && qe_last_status() == QE_ERROR_NULL_ARGUMENT);
    CHECK(qe_secant_copy(NULL, &status) == NULL && status == QE_ERROR_NULL_ARGUMENT);
    NULL_FAILS(qe_bracketed_clac_value(NULL, &x));
    NULL_REFUSED(qe_bracketed_assign(NULL, NULL));
    NULL_REFUSED(qe_bracketed_init_qu_jian(NULL, 0.0, 1.0));
    NULL_REFUSED(qe_bracketed_init_search(NULL, 0.0, 1.0, 1));
    NULL_REFUSED(qe_bracketed_init_tolerance(NULL, 10, 0.0, 0.0));
    NULL_REFUSED(qe_bracketed_get_parameters(NULL, &flag, &x, &x, &x, &x, &flag, &flag, &x));
    NULL_REFUSED(qe_bracketed_set_parameters(NULL, 0, 0.0, 1.0, 0.0, 1.0, 1, 10, 0.0));
    NULL_FAILS(qe_bracketed_get_fun_call_num(NULL));
    NULL_FAILS(qe_bracketed_get_you_gen_qu_jian(NULL, &a, &b));
    NULL_FAILS(qe_bracketed_get_best_value(NULL, &a, &b));
    CHECK(qe_bracketed_equation(NULL) == NULL && qe_last_status() == QE_ERROR_NULL_ARGUMENT);
    CHECK(qe_bracketed_copy(NULL, &status) == NULL && status == QE_ERROR_NULL_ARGUMENT);
    {
        /* ... and a NULL pointer that must receive the value. */
        qe_sparse_system* sparse = qe_sparse_create(1, NULL);
        qe_dense_system* dense = qe_dense_create(1, NULL);
        NULL_FAILS(qe_sparse_get_param(sparse, 1, 1, NULL));
        NULL_FAILS(qe_sparse_get_x(sparse, 1, NULL));
        /* One array is missing while the count is 1. With a count of 0 NULL arrays are accepted,
           as the bulk test shows. */
        NULL_FAILS(qe_sparse_set_entries(sparse, NULL, &row, &x, 1));
        NULL_FAILS(qe_sparse_get_solution(sparse, NULL));
        NULL_FAILS(qe_dense_get_param(dense, 1, 1, NULL));
        NULL_FAILS(qe_dense_get_x(dense, 1, NULL));
        NULL_FAILS(qe_dense_set_system(dense, NULL, 1, &x));
        NULL_FAILS(qe_dense_get_solution(dense, NULL));
        qe_dense_destroy(dense);
        qe_sparse_destroy(sparse);
    }
#undef NULL_FAILS
#undef NULL_REFUSED
    /* Misuse of pointers shows in the status only; not one of these calls may write to the sink. */
    CHECK(NoMessage(log));
}

/* The sinks with codes: the same legacy texts, an English text beside them, and the user
 * pointer. */
typedef struct {
    int count;
    /* Holds the latest message only, like the texts below: each message overwrites the one before. */
    qe_message_code code;
    wchar_t legacy[160];
    wchar_t english[200];
    char legacy_utf8[200];
    char english_utf8[200];
} CodedLog;

static void CaptureCoded(qe_message_code code, const wchar_t* legacy, const wchar_t* english,
                         void* user) {
    CodedLog* log = (CodedLog*)user;
    ++log->count;
    log->code = code;
    /* Copies at most one character less than the array holds. The terminator comes from the
       zeroing before use, since the last element is never written; the UTF-8 sink relies on the
       same. */
    wcsncpy(log->legacy, legacy, 159);
    wcsncpy(log->english, english, 199);
}

static void CaptureUtf8(qe_message_code code, const char* legacy, const char* english, void* user) {
    CodedLog* log = (CodedLog*)user;
    ++log->count;
    log->code = code;
    strncpy(log->legacy_utf8, legacy, 199);
    strncpy(log->english_utf8, english, 199);
}

static void TestMessageSinks(MessageLog* log) {
    static CodedLog coded;
    qe_message_sink previous = CaptureCoded;
    qe_message_sink_utf8 previous_utf8 = CaptureUtf8;
    void* previous_user = NULL;
    /* Twelve unknowns give two-digit indices, where the legacy text runs them together as A1212
       and the English one writes A[12][12]. */
    qe_dense_system* dense = qe_dense_create(12, NULL);
    const qe_message_info* info;

    memset(&coded, 0, sizeof coded);
    CHECK(qe_set_message_sink(CaptureCoded, &coded, &previous, &previous_user) == QE_OK);
    CHECK(previous == NULL && previous_user == NULL); /* the form with a user pointer was */
    CHECK(qe_dense_set_param(dense, 12, 12, 0.25) == 1);
    CHECK(qe_dense_calc_value(dense) == 0); /* A11 is zero */
    /* The missing A11 gives two messages, of which the second is the one still stored. */
    CHECK(coded.count == 2 && coded.code == QE_MESSAGE_NOT_SOLVED_ZERO_DIAGONAL);
    CHECK(wcscmp(coded.legacy, L"EQS:数据有问题") == 0);
    CHECK(wcscmp(coded.english,
                 L"the system was not solved: a diagonal entry is zero (see the message before)") ==
          0);
    CHECK(log->count == 0); /* the legacy sink is replaced, not fed as well */

    memset(&coded, 0, sizeof coded);
    CHECK(qe_set_message_sink_utf8(CaptureUtf8, &coded, &previous_utf8, &previous_user) == QE_OK);
    CHECK(previous_utf8 == NULL && previous_user == NULL); /* the wide form was */
    CHECK(qe_dense_set_param(dense, 1, 1, 3.0) == 1);
    CHECK(qe_dense_debug_out_info(dense) == QE_OK);
    /* One heading and 12 * 12 = 144 entries make 145; the last one written is A[12][12]. */
    CHECK(coded.count == 145 && coded.code == QE_MESSAGE_DUMP_ENTRY);
    CHECK(strcmp(coded.legacy_utf8, "EQS:A1212 = 0.250000") == 0);
    CHECK(strcmp(coded.english_utf8, "A[12][12] = 0.25") == 0);
    memset(&coded, 0, sizeof coded);
    {
        double value = 0.0;
        CHECK(qe_dense_get_x(dense, 0, &value) == 0);
    }
    CHECK(coded.count == 1 && strcmp(coded.legacy_utf8, "EQS:i的值不能小于等于零") == 0);
    CHECK(strcmp(coded.english_utf8, "the equation number i is 0; equations count from 1") == 0);
    /* Removes the sink and reads back the one that was there, together with its user pointer. */
    CHECK(qe_set_message_sink_utf8(NULL, NULL, &previous_utf8, &previous_user) == QE_OK);
    CHECK(previous_utf8 == CaptureUtf8 && previous_user == &coded);

    /* The table behind them. */
    info = qe_describe_message(QE_MESSAGE_DENSE_PIVOT_REPLACED);
    CHECK(info != NULL && info->code == QE_MESSAGE_DENSE_PIVOT_REPLACED);
    CHECK(strcmp(info->name, "QE_MESSAGE_DENSE_PIVOT_REPLACED") == 0);
    CHECK(info->kind == QE_MESSAGE_KIND_WARNING);
    /* The table holds the format with its placeholders, not a finished message. */
    CHECK(strcmp(info->legacy_text,
                 "EQS:A%d%d value:%lf   不能为零，方程组中有可能有等价方程,解方程失败!") == 0);
    CHECK(info->meaning[0] != '\0' && info->action[0] != '\0' && info->written_by[0] != '\0');
    CHECK(qe_describe_message(QE_MESSAGE_NONE) == NULL);
    CHECK(qe_describe_message((qe_message_code)999) == NULL);
    CHECK(qe_describe_message(QE_MESSAGE_THREAD_COUNT_NEGATIVE_IGNORED) != NULL);

    qe_dense_destroy(dense);
    /* Puts back the sink the remaining test depends on; without it that test's messages would not
       reach the log. */
    qe_set_debug_output_sink_with_user(Capture, log, NULL, NULL);
}

/* The bulk calls give the state of the single calls, bit for bit. */
static int SameBits(double a, double b) {
    /* Compares bytes and not values, so 0.0 and -0.0 differ, which == would hide. */
    return memcmp(&a, &b, sizeof a) == 0;
}

static void TestBulk(MessageLog* log) {
    /* Enumerators are constant expressions, so the arrays below have a fixed size. Each matrix row
       has 7 places for 5 unknowns, which leaves two unused places at its end. */
    enum { n = 5, lda = 7 };
    double a[n * lda];
    double rhs[n];
    /* One element more than the solution needs, to show a write past its end. */
    double x[n + 1];
    double one = 0.0, other = 0.0;
    qe_dense_system* bulk = qe_dense_create(n, NULL);
    qe_dense_system* single = qe_dense_create(n, NULL);
    qe_sparse_system* sparse_bulk = qe_sparse_create(n, NULL);
    qe_sparse_system* sparse_single = qe_sparse_create(n, NULL);
    /* Three parallel arrays of row, column and value. The fourth entry repeats (1, 1) and replaces
       2.0 by -0.0, (3, 2) is an explicit zero, and column 0 gives constant terms. */
    unsigned int rows[] = {1, 2, 3, 1, 4, 5, 2, 3, 5, 4, 1};
    unsigned int columns[] = {1, 2, 3, 1, 4, 5, 0, 2, 1, 0, 5};
    double values[] = {2.0, 3.0, 4.0, -0.0, 5.0, 6.0, 1.5, 0.0, 0.125, 7.0, 1.0};
    int i, j, k, same = 1;

    for (k = 0; k < n * lda; ++k) {
        /* The places past column 5 get 1e300, which would spoil the result if they were read. The
           last term adds 1 on the diagonal, where k is a multiple of 8. For k = 8: 63352 % 13 is
           3, so the entry is 0.3 - 0.55 + 1 = 0.75. */
        a[k] = (k % lda) >= n ? 1e300 : ((k * 7919) % 13) * 0.1 - 0.55 + (k % (lda + 1) == 0);
    }
    for (i = 0; i < n; ++i) {
        rhs[i] = i * 0.3 - 1.0;
    }
    /* Row 3, column 2, counted from 1: a negative zero, so that the sign of a zero is part of the
       input. */
    a[2 * lda + 1] = -0.0;
    CHECK(qe_dense_set_system(bulk, a, lda, rhs) == 1 && qe_last_status() == QE_OK);
    for (i = 1; i <= n; ++i) {
        CHECK(qe_dense_set_param(single, (unsigned)i, 0, rhs[i - 1]) == 1);
        for (j = 1; j <= n; ++j) {
            CHECK(qe_dense_set_param(single, (unsigned)i, (unsigned)j, a[(i - 1) * lda + j - 1]));
        }
    }
    CHECK(qe_dense_calc_value(bulk) == 1 && qe_dense_calc_value(single) == 1);
    for (i = 1; i <= n; ++i) {
        for (j = 0; j <= n; ++j) {
            qe_dense_get_param(bulk, (unsigned)i, (unsigned)j, &one);
            qe_dense_get_param(single, (unsigned)i, (unsigned)j, &other);
            /* Collects 30 comparisons into one result, so a difference is reported once. */
            same &= SameBits(one, other);
        }
    }
    CHECK(same);
    x[n] = 42.0;
    CHECK(qe_dense_get_solution(bulk, x) == 1 && x[n] == 42.0);
    for (i = 1; i <= n; ++i) {
        qe_dense_get_x(single, (unsigned)i, &other);
        CHECK(SameBits(x[i - 1], other));
    }
    /* Keeps A11 as the solve left it, to show below that a refused call changes nothing. */
    qe_dense_get_param(bulk, 1, 1, &other);
    /* The call must be refused before the matrix is read: rhs, passed in its place, holds only
       five numbers. */
    CHECK(qe_dense_set_system(bulk, rhs, n - 1, rhs) == 0); /* a leading dimension below n */
    CHECK(qe_last_status() == QE_ERROR_INVALID_ARGUMENT);
    CHECK(qe_dense_get_param(bulk, 1, 1, &one) == 1 && SameBits(one, other)); /* unchanged */
    CHECK(NoMessage(log));

    /* Coordinates in order: a duplicate overwrites, an explicit zero stays an entry. */
    CHECK(qe_sparse_set_entries(sparse_bulk, rows, columns, values, 11) == 1);
    for (k = 0; k < 11; ++k) {
        CHECK(qe_sparse_set_param(sparse_single, rows[k], columns[k], values[k]) == 1);
    }
    for (i = 1; i <= n; ++i) {
        for (j = 0; j <= n; ++j) {
            int present_bulk, present_single;
            /* Both start from the same marker, so an entry absent from both systems compares as
               equal. */
            one = other = -99.0;
            present_bulk = qe_sparse_get_param(sparse_bulk, (unsigned)i, (unsigned)j, &one);
            present_single = qe_sparse_get_param(sparse_single, (unsigned)i, (unsigned)j, &other);
            CHECK(present_bulk == present_single && SameBits(one, other));
        }
    }
    CHECK(qe_sparse_get_param(sparse_bulk, 3, 2, &one) == 1 && SameBits(one, 0.0));
    CHECK(qe_sparse_get_param(sparse_bulk, 1, 1, &one) == 1 && SameBits(one, -0.0));
    /* Nothing solved yet: no solution is stored, and x keeps its values. */
    x[0] = 42.0;
    CHECK(qe_sparse_get_solution(sparse_bulk, x) == 0 && qe_last_status() == QE_ERROR_FAILED);
    CHECK(x[0] == 42.0);
    /* A11 is still -0.0 from the repeated entry and would fail the check of the diagonal, so both
       systems get a nonzero value before the solve. */
    CHECK(qe_sparse_set_param(sparse_bulk, 1, 1, 2.0) &&
          qe_sparse_set_param(sparse_single, 1, 1, 2.0));
    CHECK(qe_sparse_calc_value(sparse_bulk) == 1 && qe_sparse_calc_value(sparse_single) == 1);
    CHECK(qe_sparse_get_solution(sparse_bulk, x) == 1);
    for (i = 1; i <= n; ++i) {
        CHECK(qe_sparse_get_x(sparse_single, (unsigned)i, &other) == 1 &&
              SameBits(x[i - 1], other));
    }
    /* A bad index fails with its message; the others are stored. */
    rows[1] = 0;
    columns[2] = 9;
    /* Of the first four entries, the second has row 0 and the third has column 9. The fourth comes
       after them and must still be stored, which the -0.0 in A11 shows. */
    CHECK(qe_sparse_set_entries(sparse_bulk, rows, columns, values, 4) == 0);
    CHECK(qe_last_status() == QE_ERROR_FAILED);
    CHECK(log->count == 2 && wcscmp(log->text[0], L"EQS:i的值不能小于等于零") == 0 &&
          wcscmp(log->text[1], L"EQS:i,j的值不合理") == 0);
    log->count = 0;
    CHECK(qe_last_message_code() == QE_MESSAGE_INDEX_OUT_OF_RANGE);
    CHECK(qe_sparse_get_param(sparse_bulk, 1, 1, &one) == 1 && SameBits(one, -0.0));
    CHECK(qe_sparse_set_entries(sparse_bulk, NULL, NULL, NULL, 0) == 1);

    qe_sparse_destroy(sparse_single);
    qe_sparse_destroy(sparse_bulk);
    qe_dense_destroy(single);
    qe_dense_destroy(bulk);
}

/* Equations 0 x1 + x2 = 2 and x1 + x2 = 3: the first pivot is zero, so rows are exchanged. */
static void EnterPivotingSystem(qe_pivoting_system* system) {
    CHECK(qe_pivoting_set_param(system, 1, 1, 0.0) == 1);
    CHECK(qe_pivoting_set_param(system, 1, 2, 1.0) == 1);
    CHECK(qe_pivoting_set_param(system, 1, 0, 2.0) == 1);
    CHECK(qe_pivoting_set_param(system, 2, 1, 1.0) == 1);
    CHECK(qe_pivoting_set_param(system, 2, 2, 1.0) == 1);
    CHECK(qe_pivoting_set_param(system, 2, 0, 3.0) == 1);
}

/* Passes the system to the legacy callback, which has no user pointer. */
static qe_pivoting_system* g_aborting_pivoting = NULL;
static void AbortPivotingAtFirstStep(int step, int n) {
    (void)step;
    (void)n;
    ++g_abort_calls;
    CHECK(qe_pivoting_abort(g_aborting_pivoting) == QE_OK);
}

/* The same for the pivoting solver: 0, aborted, no factors, x as before. */
static void TestPivotingAbort(MessageLog* log) {
    qe_pivoting_system* system = qe_pivoting_create(2, NULL);
    double value = -1.0;

    EnterPivotingSystem(system);
    CHECK(qe_pivoting_calc_value(system) == 1);
    EnterPivotingSystem(system);
    g_aborting_pivoting = system;
    g_abort_calls = 0;
    qe_pivoting_set_equ_group_call_fun(system, AbortPivotingAtFirstStep);
    CHECK(qe_pivoting_calc_value(system) == 0);
    CHECK(qe_last_status() == QE_ERROR_ABORTED);
    CHECK(g_abort_calls == 1);
    CHECK(NoMessage(log));
    CHECK(qe_pivoting_get_x(system, 2, &value) == 1 && value == 2.0);
    /* The interrupted factorisation must not be used, so solving with stored factors is refused,
       even though x from the earlier solve can still be read. */
    CHECK(qe_pivoting_recalc_value(system) == 0);
    CHECK(qe_last_message_code() == QE_MESSAGE_PIVOTING_NO_FACTORS);
    log->count = 0;
    CHECK(qe_pivoting_abort(NULL) == QE_ERROR_NULL_ARGUMENT);
    qe_pivoting_destroy(system);
}

static void TestPivoting(MessageLog* log) {
    qe_status status = QE_ERROR_INTERNAL;
    qe_pivoting_system* system = qe_pivoting_create(2, &status);
    qe_pivoting_system* copy;
    Progress progress = {0, {0}, 0};
    double value = -1.0;
    unsigned int equation = 0;

    CHECK(system != NULL && status == QE_OK);
    EnterPivotingSystem(system);
    CHECK(qe_pivoting_get_param(system, 1, 3, &value) == 0);
    CHECK(OnlyMessage(log, L"EQS:i,j的值不合理"));
    CHECK(qe_pivoting_recalc_value(system) == 0);
    CHECK(OnlyMessage(log, L"EQS:no factorisation: call CalcValue first"));

    CHECK(qe_pivoting_set_progress_callback(system, RecordProgress, &progress) == QE_OK);
    CHECK(qe_pivoting_calc_value(system) == 1);
    CHECK(progress.calls == 2 && progress.steps[0] == 1 && progress.steps[1] == 2 &&
          progress.n == 2);
    CHECK(qe_pivoting_get_x(system, 1, &value) == 1 && value == 1.0);
    CHECK(qe_pivoting_get_x(system, 2, &value) == 1 && value == 2.0);
    /* Unlike the dense solver above, this one leaves the entered matrix readable after the solve. */
    CHECK(qe_pivoting_get_param(system, 1, 1, &value) == 1 && value == 0.0); /* as entered */
    /* The first pivot row is equation 2, because equation 1 has 0 in column 1. */
    CHECK(qe_pivoting_get_row_order(system, 1, &equation) == 1 && equation == 2);
    CHECK(qe_pivoting_get_row_order(system, 2, &equation) == 1 && equation == 1);
    /* After the exchange the rows are (1, 1) and (0, 1): no element grew beyond the largest
       entered one, so the growth is 1. */
    CHECK(qe_pivoting_get_pivot_growth(system, &value) == 1 && value == 1.0);
    /* The largest column sum is 2 both for the matrix and for its inverse, so the exact reciprocal
       is 1 / (2 * 2) = 0.25; the range leaves room for an estimate. */
    CHECK(qe_pivoting_get_rcond(system, &value) == 1 && value > 0.2 && value <= 1.0);
    CHECK(NoMessage(log));

    /* New constant terms, solved with the same factors. */
    CHECK(qe_pivoting_set_param(system, 1, 0, 1.0) == 1);
    CHECK(qe_pivoting_set_param(system, 2, 0, 1.0) == 1);
    /* Changing only constant terms keeps the factors valid. Now x2 = 1 and x1 + x2 = 1, so x1 = 0. */
    CHECK(qe_pivoting_recalc_value(system) == 1);
    /* No elimination took place, so the progress callback was not called again. */
    CHECK(progress.calls == 2);
    CHECK(qe_pivoting_get_x(system, 1, &value) == 1 && value == 0.0);
    CHECK(qe_pivoting_get_x(system, 2, &value) == 1 && value == 1.0);

    /* The copy has the factors and the callback; the legacy form replaces the other. */
    copy = qe_pivoting_copy(system, &status);
    CHECK(copy != NULL && status == QE_OK);
    CHECK(qe_pivoting_recalc_value(copy) == 1);
    CHECK(qe_pivoting_set_equ_group_call_fun(copy, CountProgress) == QE_OK);
    g_plain_progress = 0;
    CHECK(qe_pivoting_calc_value(copy) == 1);
    CHECK(g_plain_progress == 2 && progress.calls == 2);

    /* A singular system: the column is named, nothing solved. */
    CHECK(qe_pivoting_set_param(copy, 1, 2, 1.0) == 1);
    /* Together with A11 = 0 this empties column 1, so no exchange of rows can find a pivot. */
    CHECK(qe_pivoting_set_param(copy, 2, 1, 0.0) == 1);
    CHECK(qe_pivoting_set_param(copy, 2, 2, 1.0) == 1);
    CHECK(qe_pivoting_calc_value(copy) == 0);
    CHECK(qe_last_message_code() == QE_MESSAGE_PIVOTING_ZERO_PIVOT);
    CHECK(OnlyMessage(log, L"EQS:column 1 has no nonzero pivot: the matrix is singular"));
    CHECK(qe_pivoting_get_rcond(copy, &value) == 1 && value == 0.0);
    CHECK(qe_pivoting_get_x(copy, 1, &value) == 1 && value == 0.0);

    CHECK(qe_pivoting_assign(copy, system) == QE_OK);
    CHECK(qe_pivoting_assign(copy, copy) == QE_OK);
    /* The failed solve had left the copy without a factorisation; the assignment brought the
       source's factors with it. */
    CHECK(qe_pivoting_recalc_value(copy) == 1);
    CHECK(qe_pivoting_reset_param(system) == QE_OK);
    CHECK(qe_pivoting_recalc_value(system) == 0);
    CHECK(qe_last_status() == QE_ERROR_FAILED &&
          qe_last_message_code() == QE_MESSAGE_PIVOTING_NO_FACTORS);
    CHECK(OnlyMessage(log, L"EQS:no factorisation: call CalcValue first"));

    CHECK(qe_pivoting_debug_out_info(copy) == QE_OK);
    CHECK(log->count == 5 && wcscmp(log->text[0], L"EQS:DebugOutInfo") == 0 &&
          wcscmp(log->text[1], L"EQS:A11 = 0.000000") == 0);
    log->count = 0;

    /* The bulk calls: the same system at once, the solution at once. */
    {
        const double a[4] = {0.0, 1.0, 1.0, 1.0};
        const double b[2] = {2.0, 3.0};
        double x[2] = {0.0, 0.0};
        CHECK(qe_pivoting_set_system(copy, a, 2, b) == 1);
        /* Loading a matrix invalidates the factors, even though the numbers are the same as
           before. */
        CHECK(qe_pivoting_recalc_value(copy) == 0); /* the factors went with the old system */
        log->count = 0;
        CHECK(qe_pivoting_calc_value(copy) == 1);
        CHECK(qe_pivoting_get_solution(copy, x) == 1 && x[0] == 1.0 && x[1] == 2.0);
        /* A leading dimension of 1 is less than the two unknowns in a row. */
        CHECK(qe_pivoting_set_system(copy, a, 1, b) == 0);
        CHECK(qe_last_status() == QE_ERROR_INVALID_ARGUMENT);
        CHECK(qe_pivoting_get_solution(copy, NULL) == 0);
        CHECK(qe_last_status() == QE_ERROR_NULL_ARGUMENT);
        CHECK(qe_pivoting_get_rcond(NULL, x) == 0);
        CHECK(qe_last_status() == QE_ERROR_NULL_ARGUMENT);
    }

    qe_pivoting_destroy(copy);
    qe_pivoting_destroy(system);
    qe_pivoting_destroy(NULL);

    status = QE_OK;
    CHECK(qe_pivoting_create(46340, &status) == NULL);
    CHECK(status == QE_ERROR_TOO_MANY_UNKNOWNS);
}

int main(void) {
    static MessageLog log;
    TestStatusAndStatics();
    TestSinks(&log);
    /* The sink test installs sinks of its own and may leave messages behind, so the log is cleared
       before the common sink is set for the tests that follow. */
    log.count = 0;
    qe_set_debug_output_sink_with_user(Capture, &log, NULL, NULL);
    TestThreadCount(&log);
    TestInstructionSetCap(&log);
    TestBisection(&log);
    TestBracketed(&log);
    TestSecant(&log);
    TestOwnEquation();
    TestSparse(&log);
    TestDense(&log);
    TestDenseAbort(&log);
    TestPivoting(&log);
    TestPivotingAbort(&log);
    TestVersion();
    TestReasons(&log);
    TestNullHandles(&log);
    TestMessageSinks(&log);
    TestBulk(&log);
    /* Catches messages that a test did not expect and did not look at. */
    CHECK(log.count == 0);
    /* Takes the log's address away from the library before the program ends. */
    qe_set_debug_output_sink_with_user(NULL, NULL, NULL, NULL);
    if (g_failures != 0) {
        printf("%d checks failed\n", g_failures);
        return 1;
    }
    printf("all checks passed\n");
    return 0;
}
