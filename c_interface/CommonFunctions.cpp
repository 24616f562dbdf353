// The statics of the equation base, the sinks, the messages, the thread count, the
// instruction-set cap and the version, as C functions.
#include <QuenmarEquationsC.h>

#include "c_interface/Guard.h"
#include "equation/CalcEquation.h"
#include "support/DebugChannel.h"
#include "support/DebugOutput.h"
#include "support/MessageTable.h"
#include "support/SolverInstructionSet.h"
#include "support/ThreadCount.h"

using quenmar::c_interface::CallScope;
using quenmar::c_interface::SetLastStatus;

namespace {

// For the functions whose result is a value, not a success: they cannot fail.
template <class Value> Value Done(Value value) {
    // The value is an argument, so the wrapped call has already run when this records QE_OK;
    // whatever status that call left behind is replaced.
    SetLastStatus(QE_OK);
    return value;
}

} // namespace

int qe_double_is_zero(double x) {
    return Done(CalcEquation::DoubleIsZero(x));
}

int qe_double_is_equality(double a, double b) {
    return Done(CalcEquation::DoubleIsEquality(a, b));
}

int qe_double_is_int(double x) {
    return Done(CalcEquation::DoubleIsInt(x));
}

int qe_pow_is_suc(double a, double b) {
    return Done(CalcEquation::PowIsSuc(a, b));
}

double qe_double_format(double x, unsigned int decimals) {
    return Done(CalcEquation::DoubleFormat(x, decimals));
}

qe_debug_output_sink qe_set_debug_output_sink(qe_debug_output_sink sink) {
    return Done(SetDebugOutputSink(sink));
}

// The result is a status here, so the earlier sink and its user pointer travel back through the
// two out-parameters, which go to the platform function as they are.
qe_status qe_set_debug_output_sink_with_user(qe_debug_output_sink_with_user sink, void* user,
                                             qe_debug_output_sink_with_user* previous_sink,
                                             void** previous_user) {
    quenmar::platform::SetDebugOutputSinkWithUser(sink, user, previous_sink, previous_user);
    return SetLastStatus(QE_OK);
}

qe_status qe_set_message_sink(qe_message_sink sink, void* user, qe_message_sink* previous_sink,
                              void** previous_user) {
    quenmar::platform::SetMessageSink(sink, user, previous_sink, previous_user);
    return SetLastStatus(QE_OK);
}

qe_status qe_set_message_sink_utf8(qe_message_sink_utf8 sink, void* user,
                                   qe_message_sink_utf8* previous_sink, void** previous_user) {
    quenmar::platform::SetMessageSinkUtf8(sink, user, previous_sink, previous_user);
    return SetLastStatus(QE_OK);
}

// Opens no CallScope: an outermost scope clears the message code, which would wipe out the very
// value asked for. The last status stays untouched too.
qe_message_code qe_last_message_code(void) {
    return quenmar::platform::LastMessageCode();
}

// Returns QE_OK without recording it, so the last status is still that of the call before.
qe_status qe_clear_last_message_code(void) {
    quenmar::platform::ClearLastMessageCode();
    return QE_OK;
}

// Leaves the last status and the message code alone, so a caller can look up a message in the
// middle of handling a failed call.
const qe_message_info* qe_describe_message(qe_message_code code) {
    return quenmar::platform::FindMessageInfo(code);
}

// The scope must open before the count is set. The status is QE_OK even when a message was
// written, so the message code is what tells a caller about a refused count.
int qe_set_solver_thread_count(int count) {
    const CallScope scope; // a negative count writes a message
    return Done(SetSolverThreadCount(count));
}

int qe_set_solver_instruction_set_cap(int cap) {
    const CallScope scope; // a cap out of range writes a message
    return Done(SetSolverInstructionSetCap(cap));
}

int qe_solver_instruction_set(void) {
    return Done(GetSolverInstructionSet());
}

// The macro is expanded when the library is built, so the result describes the library and not the
// header a caller was compiled with.
int qe_version_number(void) {
    return QUENMAR_VERSION;
}

const char* qe_version_string(void) {
    return QUENMAR_VERSION_STRING;
}
