// Status codes of the C interface, each thread's last status, and their texts.
#include "c_interface/Guard.h"
#include "support/DebugChannel.h"

#include <stdexcept>

namespace quenmar::c_interface {

namespace {

thread_local qe_status t_last_status = QE_OK;
// How many calls of the C interface are running on this thread (callbacks nest them).
thread_local int t_call_depth = 0;

} // namespace

// Turns exceptions into status codes and status codes into texts. The guards call this from their
// catch blocks; it rethrows the current exception to sort it by type, and any type without a code
// of its own becomes an internal error.
qe_status StatusOfCurrentException() noexcept {
    try {
        throw;
    } catch (const AbortRequested&) {
        return QE_ERROR_ABORTED;
    } catch (const std::bad_alloc&) {
        return QE_ERROR_OUT_OF_MEMORY;
    } catch (const std::length_error&) {
        // The constructors' refusal of more unknowns than the storage can index.
        return QE_ERROR_TOO_MANY_UNKNOWNS;
    } catch (...) {
        return QE_ERROR_INTERNAL;
    }
}

qe_status SetLastStatus(qe_status status) noexcept {
    t_last_status = status;
    return status;
}

CallScope::CallScope() noexcept {
    if (t_call_depth++ == 0) {
        platform::ClearLastMessageCode();
    }
}

CallScope::~CallScope() {
    --t_call_depth;
}

int RefuseNull() noexcept {
    SetLastStatus(QE_ERROR_NULL_ARGUMENT);
    return 0;
}

std::nullptr_t Refuse(qe_status* status, qe_status value) noexcept {
    if (status != nullptr) {
        *status = value;
    }
    SetLastStatus(value);
    return nullptr;
}

} // namespace quenmar::c_interface

qe_status qe_last_status(void) {
    return quenmar::c_interface::t_last_status;
}

const char* qe_status_text(qe_status status) {
    switch (status) {
    case QE_OK:
        return "no error";
    case QE_ERROR_OUT_OF_MEMORY:
        return "out of memory";
    case QE_ERROR_TOO_MANY_UNKNOWNS:
        return "too many unknowns for this solver";
    case QE_ERROR_NULL_ARGUMENT:
        return "a required argument is null";
    case QE_ERROR_ABORTED:
        return "the solve was aborted by the caller's function";
    case QE_ERROR_INTERNAL:
        return "internal error in the library";
    case QE_ERROR_FAILED:
        return "the operation failed; its message, if it wrote one, says why";
    case QE_ERROR_INVALID_ARGUMENT:
        return "an argument is out of range";
    default:
        return "unknown status";
    }
}
