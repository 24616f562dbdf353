// Where the library's diagnostic messages go while this program runs.
#pragma once

#include "Explanations.h"

#include <QuenmarEquations.h>

#include <string>
#include <vector>

/// \brief While it lives, receives every message of the library: writes each to standard error
/// as one UTF-8 line the moment it arrives, followed by a line that says in English what it
/// means, and keeps both for the --json output.
///
/// Standard output is flushed first, so that messages and results keep their order when both
/// streams go to the same place; a progress bar being drawn is interrupted.
class MessageLog {
public:
    MessageLog();
    ~MessageLog();
    MessageLog(const MessageLog&) = delete;
    MessageLog& operator=(const MessageLog&) = delete;

    /// \brief What the explanations may ask about the solve under way; null for none. The
    /// context must outlive its use, or be replaced first.
    void SetContext(MessageContext* context) { context_ = context; }
    /// \brief Whether the messages come from the bracketed interpolation solver, which writes
    /// texts of the bisection solver's.
    void SetBracketed(bool bracketed) { bracketed_ = bracketed; }

    /// The messages received so far, in UTF-8, in the order they arrived.
    const std::vector<std::string>& Messages() const { return messages_; }
    /// One English line per message, in the same order; empty for a message the program does not
    /// know.
    const std::vector<std::string>& Explanations() const { return explanations_; }

    /// How an explanation line begins on standard error.
    static constexpr const char* kExplanationPrefix = "  means: ";

private:
    static void Receive(const wchar_t* text);

    std::vector<std::string> messages_;
    std::vector<std::string> explanations_;
    MessageContext* context_ = nullptr;
    bool bracketed_ = false;
    DebugOutputSink previous_sink_;
    MessageLog* previous_log_;

    static MessageLog* current_;
};
