/* The C interface: a root by bisection, and a dense system with a progress callback. */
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

int main(void) {
    qe_status status = QE_OK;
    /* f is -1 at 1 and 2 at 2, so a step of 1 finds a sign change to halve. */
    qe_bisection* solver = qe_bisection_create(0.0, 1.0, 10, 50, 1e-9, Square, NULL, &status);
    if (solver == NULL) {
        fprintf(stderr, "%s\n", qe_status_text(status));
        return 1;
    }
    double x = 0.0;
    if (qe_bisection_clac_value(solver, &x) == 1) {
        printf("root %.17g\n", x);
    }
    /* Freed before the system is created, so the early return below leaks nothing. */
    qe_bisection_destroy(solver);

    /* 2 x1 + x2 = 5, x1 + 3 x2 = 10 */
    qe_dense_system* system = qe_dense_create(2, &status);
    if (system == NULL) {
        fprintf(stderr, "%s\n", qe_status_text(status));
        return 1;
    }
    qe_dense_set_param(system, 1, 1, 2.0);
    qe_dense_set_param(system, 1, 2, 1.0);
    /* Column 0 holds the right-hand side; unknowns count from 1. */
    qe_dense_set_param(system, 1, 0, 5.0);
    qe_dense_set_param(system, 2, 1, 1.0);
    qe_dense_set_param(system, 2, 2, 3.0);
    qe_dense_set_param(system, 2, 0, 10.0);
    qe_dense_set_progress_callback(system, Progress, "dense");
    if (qe_dense_calc_value(system) == 1) {
        double x1 = 0.0, x2 = 0.0;
        qe_dense_get_x(system, 1, &x1);
        qe_dense_get_x(system, 2, &x2);
        printf("x1 = %g, x2 = %g\n", x1, x2);
    }
    qe_dense_destroy(system);
    return 0;
}
