// The process's log of calls into the host platform's stand-ins.
#include "host_standins/call_log/CallLog.h"
#include "host_standins/call_log/NeverDestroyed.h"
#include "support/Utf8.h"

#include <cstdint>
#include <cstdio>

namespace quenmar::platform {

// Keeps an ordered, process-wide list of calls whose arguments are already text. A recorder
// formats its arguments first, with the pointer and text helpers where they fit, and then appends
// the call to the single instance. Positions stay valid until the log is cleared, so a reader can
// note the count and later fetch just what followed.
std::string Call::ToString() const {
    std::string text = function + "(";
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (i > 0) {
            text += ", ";
        }
        text += arguments[i];
    }
    return text + ")";
}

CallLog& CallLog::Instance() {
    static NeverDestroyed<CallLog> log;
    return log.get();
}

void CallLog::Record(std::string function, std::vector<std::string> arguments) {
    calls_.push_back(Call{std::move(function), std::move(arguments)});
}

std::vector<Call> CallLog::CallsSince(std::size_t first) const {
    // A position noted before Clear() can lie beyond the end; it gives an empty list instead of an
    // invalid iterator.
    if (first >= calls_.size()) {
        return {};
    }
    return std::vector<Call>(calls_.begin() + static_cast<std::ptrdiff_t>(first), calls_.end());
}

std::string CallLog::Pointer(const void* address) {
    if (address == nullptr) {
        return "null";
    }
    // Room for "0x", two digits per byte and the zero: 19 characters with 8-byte pointers.
    char buffer[2 + 2 * sizeof(std::uintptr_t) + 1];
    std::snprintf(buffer, sizeof buffer, "0x%llx",
                  static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(address)));
    return buffer;
}

std::string CallLog::Text(const wchar_t* text) {
    if (text == nullptr) {
        return "null";
    }
    return "\"" + WideToUtf8(text) + "\"";
}

} // namespace quenmar::platform
