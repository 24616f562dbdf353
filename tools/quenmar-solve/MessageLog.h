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

    /// \brief While muted, messages are dropped: neither shown nor kept. For a solve that
    /// only serves an estimate, whose messages would repeat or contradict the answer's own.
    void SetMuted(bool muted) { muted_ = muted; }

    /// The messages received so far, in UTF-8, in the order they arrived.
    const std::vector<std::string>& Messages() const { return messages_; }
    /// One English line per message, in the same order.
    const std::vector<std::string>& Explanations() const { return explanations_; }

    /// How an explanation line begins on standard error.
    static constexpr const char* kExplanationPrefix = "  means: ";

private:
    // The library's UTF-8 message sink: the texts need no conversion here.
    static void Receive(MessageCode code, const char* legacy, const char* english, void* user);

    std::vector<std::string> messages_;
    std::vector<std::string> explanations_;
    MessageContext* context_ = nullptr;
    bool muted_ = false;
    MessageSinkUtf8 previous_sink_ = nullptr;
    void* previous_user_ = nullptr;
};
