// Public API of the diagnostic channel: where the solvers' messages go.
#pragma once

#include "support/QuenmarExport.h"

/// \file
/// \brief Where the library's diagnostic messages go: DebugOutputSink and SetDebugOutputSink().

/// \brief Receives one diagnostic message of the library.
///
/// \param text the whole message as a NUL-terminated wide string, without a line break. It is
///             valid only for the duration of the call.
typedef void (*DebugOutputSink)(const wchar_t* text);

/// \brief Installs \p sink for every diagnostic message the library writes from now on.
///
/// The default sink is the platform's debug-output channel: `OutputDebugStringW` on Windows,
/// elsewhere the message as UTF-8 followed by a newline on standard error.
///
/// \param sink the new sink, or nullptr to restore the default.
/// \returns the sink installed before, nullptr when that was the default.
/// \note Safe to call from any thread. A message being written while the sink changes goes to
///       either the old or the new sink, whole.
QUENMAR_EXPORT DebugOutputSink SetDebugOutputSink(DebugOutputSink sink);
