// The diagnostic channel: the installable sink in its forms, the platform's default, and each
// thread's last message.
#include "support/DebugOutput.h"
#include "support/DebugChannel.h"
#include "support/MessageTable.h"
#include "support/Utf8.h"

#include <cstdio>
#include <cwchar>
#include <mutex>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

using quenmar::platform::DebugOutputSinkWithUser;

// The installed sink in one of its forms, null for the default. Writers copy it under the lock
// and call it outside, so the sink and its user pointer always go together.
struct SinkRecord {
    DebugOutputSink plain = nullptr;
    DebugOutputSinkWithUser with_user = nullptr;
    qe_message_sink message = nullptr;
    qe_message_sink_utf8 message_utf8 = nullptr;
    void* user = nullptr;
};

// Guards g_record alone. It is not recursive, so no sink may be called while it is held: a sink
// that writes a message or installs another sink would lock it again.
std::mutex g_lock;
SinkRecord g_record;

// Per thread, so it needs no lock; a thread that has written nothing reads QE_MESSAGE_NONE.
thread_local qe_message_code t_last_code = QE_MESSAGE_NONE;

void DefaultSink(const wchar_t* text) {
#ifdef _WIN32
    ::OutputDebugStringW(text);
#else
    // Text and newline go out in one fwrite, so that another thread's output cannot land between
    // them.
    std::string line = quenmar::platform::WideToUtf8(text);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
#endif
}

// Swaps the whole record in one locked step, so each of two racing installers gets the record it
// really replaced. A writer that copied the old record earlier may still call the old sink after
// this returns, so its user data must outlive such calls.
SinkRecord Exchange(const SinkRecord& record) {
    const std::lock_guard<std::mutex> hold(g_lock);
    const SinkRecord previous = g_record;
    g_record = record;
    return previous;
}

SinkRecord Installed() {
    const std::lock_guard<std::mutex> hold(g_lock);
    return g_record;
}

// The user pointer is reported only with a sink of the caller's own form. If a message sink with
// user U was installed, SetDebugOutputSinkWithUser() reports null and null, not U. Either output
// pointer may be null.
template <class Sink>
void Report(Sink sink, Sink* previous_sink, void* previous_user, void** previous_user_out) {
    if (previous_sink != nullptr) {
        *previous_sink = sink;
    }
    if (previous_user_out != nullptr) {
        *previous_user_out = sink != nullptr ? previous_user : nullptr;
    }
}

// Widens char by char, which is right only for ASCII; the English texts must stay within it.
std::wstring Widen(const std::string& ascii) {
    return std::wstring(ascii.begin(), ascii.end());
}

} // namespace

// Null also comes back when the sink replaced was of another form, not just for the default.
DebugOutputSink SetDebugOutputSink(DebugOutputSink sink) {
    SinkRecord record;
    record.plain = sink;
    return Exchange(record).plain;
}

namespace quenmar::platform {

void SetDebugOutputSinkWithUser(DebugOutputSinkWithUser sink, void* user,
                                DebugOutputSinkWithUser* previous_sink, void** previous_user) {
    // Starting from an empty record clears the other forms, so at most one sink pointer is ever
    // set.
    SinkRecord record;
    record.with_user = sink;
    record.user = sink != nullptr ? user : nullptr;
    const SinkRecord previous = Exchange(record);
    Report(previous.with_user, previous_sink, previous.user, previous_user);
}

void SetMessageSink(qe_message_sink sink, void* user, qe_message_sink* previous_sink,
                    void** previous_user) {
    SinkRecord record;
    record.message = sink;
    record.user = sink != nullptr ? user : nullptr;
    const SinkRecord previous = Exchange(record);
    Report(previous.message, previous_sink, previous.user, previous_user);
}

void SetMessageSinkUtf8(qe_message_sink_utf8 sink, void* user, qe_message_sink_utf8* previous_sink,
                        void** previous_user) {
    SinkRecord record;
    record.message_utf8 = sink;
    record.user = sink != nullptr ? user : nullptr;
    const SinkRecord previous = Exchange(record);
    Report(previous.message_utf8, previous_sink, previous.user, previous_user);
}

namespace {

// A percent sign in the legacy text decides for both texts, so a row must have conversions in both
// or in neither.
void Deliver(const MessageEntry& entry, std::va_list args) {
    // Fixed texts go out as they are; only a text with numbers is composed.
    const bool formatted = std::wcschr(entry.legacy_text, L'%') != nullptr;
    std::wstring legacy;
    if (formatted) {
        legacy = FormatWideV(entry.legacy_text, args);
    }
    const wchar_t* const legacy_text = formatted ? legacy.c_str() : entry.legacy_text;
    // Set before the sink runs, so a sink that calls LastMessageCode() sees this message; if
    // composing the legacy text throws, the earlier code stays.
    t_last_code = entry.code;

    const SinkRecord record = Installed();
    if (record.message != nullptr || record.message_utf8 != nullptr) {
        // The English text is composed only for a sink that receives it.
        const std::string english =
            formatted ? FormatNarrowV(entry.english_text, args) : std::string(entry.english_text);
        if (record.message != nullptr) {
            record.message(entry.code, legacy_text, Widen(english).c_str(), record.user);
        } else {
            record.message_utf8(entry.code, WideToUtf8(legacy_text).c_str(), english.c_str(),
                                record.user);
        }
    } else if (record.with_user != nullptr) {
        record.with_user(legacy_text, record.user);
    } else if (record.plain != nullptr) {
        record.plain(legacy_text);
    } else {
        DefaultSink(legacy_text);
    }
}

} // namespace

void WriteMessage(int code, ...) {
    std::va_list args;
    va_start(args, code);
    // Formatting and the sink may throw, and va_end must run in the function that called va_start,
    // so it is called on both ways out.
    try {
        Deliver(*FindMessageEntry(static_cast<qe_message_code>(code)), args);
    } catch (...) {
        va_end(args);
        throw;
    }
    va_end(args);
}

qe_message_code LastMessageCode() {
    return t_last_code;
}

void ClearLastMessageCode() {
    t_last_code = QE_MESSAGE_NONE;
}

} // namespace quenmar::platform
