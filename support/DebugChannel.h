// Library-internal: how the solvers write their diagnostic messages.
#pragma once

#include <QuenmarMessages.h>

#include <cstdarg>
#include <string>

namespace quenmar::platform {

/// A sink that receives, with each message, the pointer given when it was installed.
using DebugOutputSinkWithUser = void (*)(const wchar_t* text, void* user);

/// Installs \p sink with \p user in the place SetDebugOutputSink() uses (null: the default), and
/// reports the sink installed before when it was one of this form (else null).
void SetDebugOutputSinkWithUser(DebugOutputSinkWithUser sink, void* user,
                                DebugOutputSinkWithUser* previous_sink, void** previous_user);

/// The same for the sinks that receive the code and both texts, wide or in UTF-8. All forms
/// share one place: installing one replaces whichever was installed.
void SetMessageSink(qe_message_sink sink, void* user, qe_message_sink* previous_sink,
                    void** previous_user);
void SetMessageSinkUtf8(qe_message_sink_utf8 sink, void* user, qe_message_sink_utf8* previous_sink,
                        void** previous_user);

/// Writes the message \p code, its texts formatted with the arguments its table row asks for
/// (none, or the index twice and for some a double), as one piece to the installed sink, and
/// makes it the calling thread's last message.
/// \param code a qe_message_code, passed as int: the parameter before the "..." must be of a type
///        that default argument promotion leaves as it is.
void WriteMessage(int code, ...);

/// The code of the last message written on the calling thread, QE_MESSAGE_NONE after a clear.
qe_message_code LastMessageCode();
void ClearLastMessageCode();

/// Wide printf-style formatting whose result is never cut short, on any C runtime.
std::wstring FormatWide(const wchar_t* format, ...);
std::wstring FormatWideV(const wchar_t* format, std::va_list args);

/// The same for narrow text.
std::string FormatNarrowV(const char* format, std::va_list args);

} // namespace quenmar::platform
