// The library's messages: to standard error at once with their English line, and kept for
// --json.
#include "MessageLog.h"
#include "Progress.h"
#include "StandardOutput.h"

#include <cstdio>

// Hooks this object into the library's message sink and saves the sink it displaces, which the
// destructor puts back, so nested logs must end in reverse order.
MessageLog::MessageLog() {
    SetMessageSinkUtf8(&Receive, this, &previous_sink_, &previous_user_);
}

MessageLog::~MessageLog() {
    SetMessageSinkUtf8(previous_sink_, previous_user_);
}

void MessageLog::Receive(MessageCode code, const char* legacy, const char* english, void* user) {
    MessageLog& log = *static_cast<MessageLog*>(user);
    if (log.muted_) {
        return;
    }
    std::string line = legacy;
    std::string explanation = Explain(code, english, log.context_);
    standard_output::Flush();
    Progress::InterruptCurrent();
    std::fprintf(stderr, "%s\n", line.c_str());
    if (!explanation.empty()) {
        std::fprintf(stderr, "%s%s\n", kExplanationPrefix, explanation.c_str());
    }
    std::fflush(stderr);
    // Both lists grow together, an empty explanation included, so one index finds a message and
    // its meaning.
    log.messages_.push_back(std::move(line));
    log.explanations_.push_back(std::move(explanation));
}
