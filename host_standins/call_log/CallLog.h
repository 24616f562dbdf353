// The record of every call that a module makes into the stand-ins of its host platform.
#pragma once

#include "host_standins/call_log/CallLogExport.h"

#include <cstddef>
#include <string>
#include <vector>

namespace quenmar::platform {

/// \brief One call into the host platform: the function's name and its arguments as text.
struct QUENMAR_CALL_LOG_EXPORT Call {
    std::string function;
    std::vector<std::string> arguments;

    /// \returns "function(argument, argument)".
    std::string ToString() const;
};

/// \brief The process's one log of calls, in the order they were made.
///
/// The stand-ins of the host, of MFC and of the loader record into it; tests and the host
/// simulator read it. It is never destroyed, so that a module unloaded at exit can still record.
class QUENMAR_CALL_LOG_EXPORT CallLog {
public:
    /// \returns the process's log.
    static CallLog& Instance();

    /// Appends one call.
    void Record(std::string function, std::vector<std::string> arguments = {});
    /// \returns every call recorded since the last Clear(), oldest first.
    const std::vector<Call>& Calls() const { return calls_; }
    /// \returns the calls recorded from position \p first on.
    std::vector<Call> CallsSince(std::size_t first) const;
    /// Forgets every call recorded so far.
    void Clear() { calls_.clear(); }

    /// \returns \p address as the log writes a pointer: "null" or "0x" and lower-case hex digits.
    static std::string Pointer(const void* address);
    /// \returns \p text quoted, as UTF-8; "null" for a null pointer.
    static std::string Text(const wchar_t* text);

private:
    CallLog() = default;
    template <typename T> friend class NeverDestroyed;

    std::vector<Call> calls_;
};

} // namespace quenmar::platform
