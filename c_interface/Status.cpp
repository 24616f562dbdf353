// Status codes of the C interface and their texts.
#include "c_interface/Guard.h"

#include <stdexcept>

namespace quenmar::c_interface {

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

std::nullptr_t Refuse(qe_status* status, qe_status value) noexcept {
    if (status != nullptr) {
        *status = value;
    }
    // nullptr_t converts to every handle type, so one function serves all the create functions.
    return nullptr;
}

} // namespace quenmar::c_interface

const char* qe_status_text(qe_status status) {
    // Accepts the negated form that int results carry, so -QE_ERROR_ABORTED and QE_ERROR_ABORTED
    // give the same text.
    switch (status < 0 ? -status : status) {
    case QE_OK:
        return "no error";
    case QE_ERROR_OUT_OF_MEMORY:
        return "out of memory";
    case QE_ERROR_TOO_MANY_UNKNOWNS:
        return "too many unknowns for this solver";
    case QE_ERROR_NULL_ARGUMENT:
        return "a required function pointer is null";
    case QE_ERROR_ABORTED:
        return "the solve was aborted by the caller's function";
    case QE_ERROR_INTERNAL:
        return "internal error in the library";
    default:
        return "unknown status";
    }
}
