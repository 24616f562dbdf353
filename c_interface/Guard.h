// Library-internal: how the C functions keep every C++ exception inside the library.
#pragma once

#include <QuenmarEquationsC.h>

#include <memory>
#include <new>
#include <utility>

namespace quenmar::c_interface {

/// Thrown from inside a solve when the caller's f asked for the solve to end.
struct AbortRequested {};

/// The status that stands for the exception being handled. Call only inside a catch block.
qe_status StatusOfCurrentException() noexcept;

/// Runs \p body, whose result is an int result of the C interface; an exception becomes its
/// negated status.
template <class Body> int GuardResult(Body&& body) noexcept {
    try {
        return std::forward<Body>(body)();
    } catch (...) {
        return -StatusOfCurrentException();
    }
}

/// Runs \p body, which returns nothing; the result is QE_OK or the status of its exception.
template <class Body> qe_status GuardStatus(Body&& body) noexcept {
    try {
        std::forward<Body>(body)();
        return QE_OK;
    } catch (...) {
        return StatusOfCurrentException();
    }
}

/// Runs \p make, which returns a std::unique_ptr to a new handle, and hands the handle over; on
/// an exception the result is null. \p status (optional) receives the outcome.
template <class Make>
auto GuardCreate(qe_status* status, Make&& make) noexcept -> decltype(make().release()) {
    qe_status outcome = QE_OK;
    decltype(make().release()) handle = nullptr;
    try {
        handle = std::forward<Make>(make)().release();
    } catch (...) {
        outcome = StatusOfCurrentException();
    }
    if (status != nullptr) {
        *status = outcome;
    }
    return handle;
}

/// Writes \p value to \p status when it is given; the result is null, for a refused creation.
std::nullptr_t Refuse(qe_status* status, qe_status value) noexcept;

} // namespace quenmar::c_interface
