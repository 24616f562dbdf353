/* The C interface: a root by bisection, and a dense system with a progress callback. Every
 * result is 1 or 0; after a 0 the last status and the last message code tell why. */
#include <QuenmarEquationsC.h>
#include <stdio.h>

static double Square(double x, void* user, qe_equation* equation) {
    (void)user;
    /* The search starts at 0 and takes at most 10 steps of 1 each way, so this run never gets
       here; the branch shows how a callback reports failure. */
    if (x < -1e6) {
        qe_equation_set_error(equation); /* the counterpart of SetError() */
    }
    return x * x - 2.0;
}

/* Casts user back to a string, so whoever registers this callback must pass NUL-terminated text. */
static void Progress(int step, int n, void* user) {
    printf("%s: step %d of %d\n", (const char*)user, step, n);
}

/* Why the last call failed, from its status and the code of its last message. */
static void Explain(const char* what) {
    const qe_message_info* message = qe_describe_message(qe_last_message_code());
    fprintf(stderr, "%s: %s%s%s\n", what, qe_status_text(qe_last_status()),
            message != NULL ? ": " : "", message != NULL ? message->english_text : "");
}

int main(void) {
    qe_status status = QE_OK;
    qe_bisection* solver = qe_bisection_create(0.0, 1.0, 10, 50, 1e-9, Square, NULL, &status);
    if (solver == NULL) {
        fprintf(stderr, "%s\n", qe_status_text(status));
        return 1;
    }
    double x = 0.0;
    if (qe_bisection_clac_value(solver, &x)) {
        printf("root %.17g\n", x);
    } else {
        Explain("bisection");
    }
    qe_bisection_destroy(solver);

    /* 2 x1 + x2 = 5, x1 + 3 x2 = 10, set at once from a row-major array */
    const double a[] = {2.0, 1.0, 1.0, 3.0};
    const double b[] = {5.0, 10.0};
    double solution[2];
    qe_dense_system* system = qe_dense_create(2, &status);
    if (system == NULL) {
        fprintf(stderr, "%s\n", qe_status_text(status));
        return 1;
    }
    qe_dense_set_progress_callback(system, Progress, "dense");
    if (qe_dense_set_system(system, a, 2, b) && qe_dense_calc_value(system) &&
        qe_dense_get_solution(system, solution)) {
        printf("x1 = %g, x2 = %g\n", solution[0], solution[1]);
    } else {
        Explain("dense");
    }
    qe_dense_destroy(system);
    return 0;
}
