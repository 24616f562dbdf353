// The diagnostic channel: the installable sink and the platform's default.
#include "support/DebugOutput.h"
#include "support/DebugChannel.h"
#include "support/Utf8.h"

#include <atomic>
#include <cstdio>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

std::atomic<DebugOutputSink> g_sink{nullptr};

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

} // namespace

DebugOutputSink SetDebugOutputSink(DebugOutputSink sink) {
    return g_sink.exchange(sink);
}

namespace quenmar::platform {

void WriteDebugOutput(const wchar_t* text) {
    const DebugOutputSink sink = g_sink.load();
    (sink != nullptr ? sink : DefaultSink)(text);
}

} // namespace quenmar::platform
