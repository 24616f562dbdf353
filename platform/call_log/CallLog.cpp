// The process's log of calls into the host platform's stand-ins.
#include "platform/call_log/CallLog.h"
#include "platform/call_log/NeverDestroyed.h"

#include <cstdint>
#include <cstdio>

namespace quenmar::platform {

namespace {

// Keeps a process-wide list of calls, each a function name with arguments already turned into
// text. Callers format arguments with Pointer() and Text(), hand them to Record(), and read back
// the tail of the list with CallsSince(). Text() builds its UTF-8 through AppendUtf8(), which
// checks nothing itself and relies on getting a valid code point.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace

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
    // Built on the first call, so code running during static initialisation can already log.
    static NeverDestroyed<CallLog> log;
    return log.get();
}

void CallLog::Record(std::string function, std::vector<std::string> arguments) {
    calls_.push_back(Call{std::move(function), std::move(arguments)});
}

std::vector<Call> CallLog::CallsSince(std::size_t first) const {
    // Keeps the iterator arithmetic below in range; with 5 calls logged, first = 3 returns the
    // last two and first = 5 none.
    if (first >= calls_.size()) {
        return {};
    }
    return std::vector<Call>(calls_.begin() + static_cast<std::ptrdiff_t>(first), calls_.end());
}

std::string CallLog::Pointer(const void* address) {
    if (address == nullptr) {
        return "null";
    }
    // Room for the 0x prefix, two hex digits per byte and the terminator: 19 characters for 8-byte
    // pointers.
    char buffer[2 + 2 * sizeof(std::uintptr_t) + 1];
    std::snprintf(buffer, sizeof buffer, "0x%llx",
                  static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(address)));
    return buffer;
}

std::string CallLog::Text(const wchar_t* text) {
    if (text == nullptr) {
        return "null";
    }
    std::string out = "\"";
    for (const wchar_t* p = text; *p != L'\0'; ++p) {
        char32_t cp = static_cast<char32_t>(*p);
        // wchar_t is UTF-16 on Windows.
        if (sizeof(wchar_t) == 2 && cp >= 0xD800 && cp < 0xDC00 && p[1] >= 0xDC00 &&
            p[1] < 0xE000) {
            // Each half carries 10 bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (static_cast<char32_t>(p[1]) - 0xDC00);
            ++p;
        }
        // Unpaired surrogates and values beyond Unicode have no valid UTF-8 form, so U+FFFD
        // replaces them.
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000)) {
            cp = 0xFFFD;
        }
        AppendUtf8(out, cp);
    }
    return out + "\"";
}

} // namespace quenmar::platform
