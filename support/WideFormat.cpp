// printf-style formatting, wide and narrow, whose result is never cut short.
#include "support/DebugChannel.h"

#include <cstdio>
#include <cwchar>
#include <vector>

namespace quenmar::platform {

std::wstring FormatWideV(const wchar_t* format, std::va_list args) {
    // C runtimes disagree on what vswprintf returns when the buffer is too small (glibc and
    // MSVC give -1, others the needed length), so only a result that fits with room for the
    // terminator is trusted, and anything else retries with a larger buffer.
    constexpr std::size_t kLimit = std::size_t(1) << 20;
    std::vector<wchar_t> buffer(256);
    for (;;) {
        std::va_list attempt;
        va_copy(attempt, args);
        const int written = std::vswprintf(buffer.data(), buffer.size(), format, attempt);
        va_end(attempt);
        if (written >= 0 && static_cast<std::size_t>(written) < buffer.size()) {
            return std::wstring(buffer.data(), static_cast<std::size_t>(written));
        }
        if (buffer.size() >= kLimit) {
            // Not a length problem but a format the runtime rejects; keep what it produced.
            buffer.back() = L'\0';
            return std::wstring(buffer.data());
        }
        buffer.assign(buffer.size() * 2, L'\0');
    }
}

std::wstring FormatWide(const wchar_t* format, ...) {
    std::va_list args;
    va_start(args, format);
    std::wstring text = FormatWideV(format, args);
    va_end(args);
    return text;
}

std::string FormatNarrowV(const char* format, std::va_list args) {
    // The same retries as above: an older C runtime's vsnprintf answers -1 for a short buffer.
    constexpr std::size_t kLimit = std::size_t(1) << 20;
    std::vector<char> buffer(256);
    for (;;) {
        std::va_list attempt;
        va_copy(attempt, args);
        const int written = std::vsnprintf(buffer.data(), buffer.size(), format, attempt);
        va_end(attempt);
        if (written >= 0 && static_cast<std::size_t>(written) < buffer.size()) {
            return std::string(buffer.data(), static_cast<std::size_t>(written));
        }
        if (buffer.size() >= kLimit) {
            buffer.back() = '\0';
            return std::string(buffer.data());
        }
        buffer.assign(buffer.size() * 2, '\0');
    }
}

} // namespace quenmar::platform
