// The statics of the equation base and the diagnostic sink, as C functions.
#include <QuenmarEquationsC.h>

#include "equation/CalcEquation.h"
#include "support/DebugChannel.h"
#include "support/DebugOutput.h"
#include "support/ThreadCount.h"

// Passes plain C calls, arguments unchanged, to static members of CalcEquation for the number
// tests and formatting, and to library functions for the debug sink and the solver thread count.
// No state is kept here between calls.
int qe_double_is_zero(double x) {
    return CalcEquation::DoubleIsZero(x);
}

int qe_double_is_equality(double a, double b) {
    return CalcEquation::DoubleIsEquality(a, b);
}

int qe_double_is_int(double x) {
    return CalcEquation::DoubleIsInt(x);
}

int qe_pow_is_suc(double a, double b) {
    return CalcEquation::PowIsSuc(a, b);
}

double qe_double_format(double x, unsigned int decimals) {
    return CalcEquation::DoubleFormat(x, decimals);
}

qe_debug_output_sink qe_set_debug_output_sink(qe_debug_output_sink sink) {
    return SetDebugOutputSink(sink);
}

// The previous sink is a pair here, function and user pointer, so it takes two output parameters
// where the plain form returns one pointer.
void qe_set_debug_output_sink_with_user(qe_debug_output_sink_with_user sink, void* user,
                                        qe_debug_output_sink_with_user* previous_sink,
                                        void** previous_user) {
    quenmar::platform::SetDebugOutputSinkWithUser(sink, user, previous_sink, previous_user);
}

int qe_set_solver_thread_count(int count) {
    return SetSolverThreadCount(count);
}
