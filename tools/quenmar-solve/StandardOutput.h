// Writes to standard output whose failure is noticed, not lost.
#pragma once

#include <string_view>

namespace standard_output {

/// \brief Writes \p text to standard output; a failure is remembered for Finish().
void Write(std::string_view text);

/// \brief Flushes standard output (C stdio and C++ streams); a failure is remembered.
void Flush();

/// \brief Flushes, then turns a failed write or flush into the program's exit status.
///
/// A reader that quits early (a closed pipe, EPIPE, as after `| head -1`) is no error worth a
/// message: the status is then kExitBadInput without a word on standard error. (Where SIGPIPE
/// keeps its default action, as in a shell, the system ends the program before it sees EPIPE.)
/// Any other failure (a full disk, a device error) is reported on standard error and also gives
/// kExitBadInput.
/// \returns \p status when everything was written.
int Finish(int status);

} // namespace standard_output
