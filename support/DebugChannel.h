// Library-internal: how the solvers write their diagnostic messages.
#pragma once

#include <cstdarg>
#include <string>

namespace quenmar::platform {

/// A sink that receives, with each message, the pointer given when it was installed.
using DebugOutputSinkWithUser = void (*)(const wchar_t* text, void* user);

/// Installs \p sink with \p user in the place SetDebugOutputSink() uses (null: the default), and
/// reports the sink installed before when it was one of this form (else null).
void SetDebugOutputSinkWithUser(DebugOutputSinkWithUser sink, void* user,
                                DebugOutputSinkWithUser* previous_sink, void** previous_user);

/// Writes one message, as one piece, to the installed sink.
void WriteDebugOutput(const wchar_t* text);

/// Formats with wide printf rules and writes the result as one message.
void WriteDebugOutputFormat(const wchar_t* format, ...);

/// Wide printf-style formatting whose result is never cut short, on any C runtime.
std::wstring FormatWide(const wchar_t* format, ...);
std::wstring FormatWideV(const wchar_t* format, std::va_list args);

} // namespace quenmar::platform
