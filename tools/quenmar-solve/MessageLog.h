// Where the library's diagnostic messages go while this program runs.
#pragma once

#include <QuenmarEquations.h>

#include <string>
#include <vector>

/// \brief While it lives, receives every message of the library: writes each to standard error
/// as one UTF-8 line the moment it arrives, and keeps it for the --json output.
///
/// Standard output is flushed first, so that messages and results keep their order when both
/// streams go to the same place; a progress bar being drawn is interrupted.
class MessageLog {
public:
    MessageLog();
    ~MessageLog();
    MessageLog(const MessageLog&) = delete;
    MessageLog& operator=(const MessageLog&) = delete;

    /// The messages received so far, in UTF-8, in the order they arrived.
    const std::vector<std::string>& Messages() const { return messages_; }

private:
    static void Receive(const wchar_t* text);

    std::vector<std::string> messages_;
    DebugOutputSink previous_sink_;
    MessageLog* previous_log_;

    static MessageLog* current_;
};
