// The diagnostic channel: the installable sink and the platform's default.
#include "support/DebugOutput.h"
#include "support/DebugChannel.h"
#include "support/Utf8.h"

#include <cstdio>
#include <mutex>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// The installed sink in either form, null for the default. Writers copy it under the lock and
// call it outside, so the sink and its user pointer always go together.
struct SinkRecord {
    DebugOutputSink plain = nullptr;
    quenmar::platform::DebugOutputSinkWithUser with_user = nullptr;
    void* user = nullptr;
};

std::mutex g_lock;
SinkRecord g_record;

void DefaultSink(const wchar_t* text) {
#ifdef _WIN32
    ::OutputDebugStringW(text);
#else
    std::string line = quenmar::platform::WideToUtf8(text);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
#endif
}

SinkRecord Exchange(const SinkRecord& record) {
    const std::lock_guard<std::mutex> hold(g_lock);
    const SinkRecord previous = g_record;
    g_record = record;
    return previous;
}

} // namespace

DebugOutputSink SetDebugOutputSink(DebugOutputSink sink) {
    return Exchange(SinkRecord{sink, nullptr, nullptr}).plain;
}

namespace quenmar::platform {

void SetDebugOutputSinkWithUser(DebugOutputSinkWithUser sink, void* user,
                                DebugOutputSinkWithUser* previous_sink, void** previous_user) {
    const SinkRecord previous =
        Exchange(SinkRecord{nullptr, sink, sink != nullptr ? user : nullptr});
    if (previous_sink != nullptr) {
        *previous_sink = previous.with_user;
    }
    if (previous_user != nullptr) {
        *previous_user = previous.user;
    }
}

void WriteDebugOutput(const wchar_t* text) {
    SinkRecord record;
    {
        const std::lock_guard<std::mutex> hold(g_lock);
        record = g_record;
    }
    if (record.with_user != nullptr) {
        record.with_user(text, record.user);
    } else if (record.plain != nullptr) {
        record.plain(text);
    } else {
        DefaultSink(text);
    }
}

} // namespace quenmar::platform
