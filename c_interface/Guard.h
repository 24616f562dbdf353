// Library-internal: how the C functions keep every C++ exception inside the library and leave
// their status for the caller.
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

/// Makes \p status the calling thread's last status, and returns it.
qe_status SetLastStatus(qe_status status) noexcept;

/// Marks a call of the C interface for its lifetime. The outermost call on a thread (not one
/// made from inside a callback) starts with the thread's last message code cleared, so that the
/// code tells what this call wrote.
class CallScope {
public:
    CallScope() noexcept;
    ~CallScope();
    CallScope(const CallScope&) = delete;
    CallScope& operator=(const CallScope&) = delete;
};

/// The result 0 for a missing handle or pointer, with its status.
int RefuseNull() noexcept;

/// Runs \p body, whose result is a class member's 1 or 0; the result is 1 or 0, and the last
/// status QE_OK, QE_ERROR_FAILED or the status of an exception.
template <class Body> int GuardResult(Body&& body) noexcept {
    const CallScope scope;
    try {
        const int result = std::forward<Body>(body)();
        SetLastStatus(result != 0 ? QE_OK : QE_ERROR_FAILED);
        return result != 0 ? 1 : 0;
    } catch (...) {
        SetLastStatus(StatusOfCurrentException());
        return 0;
    }
}

/// Runs \p body, which returns nothing; the result is QE_OK or the status of its exception, and
/// the last status the same.
template <class Body> qe_status GuardStatus(Body&& body) noexcept {
    const CallScope scope;
    try {
        std::forward<Body>(body)();
        return SetLastStatus(QE_OK);
    } catch (...) {
        return SetLastStatus(StatusOfCurrentException());
    }
}

/// Runs \p make, which returns a std::unique_ptr to a new handle, and hands the handle over; on
/// an exception the result is null. \p status (optional) and the last status receive the
/// outcome.
template <class Make>
auto GuardCreate(qe_status* status, Make&& make) noexcept -> decltype(make().release()) {
    const CallScope scope;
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
    SetLastStatus(outcome);
    return handle;
}

/// Writes \p value to \p status when it is given and makes it the last status; the result is
/// null, for a refused creation.
std::nullptr_t Refuse(qe_status* status, qe_status value) noexcept;

} // namespace quenmar::c_interface
