// The library's messages: to standard error at once with their English line, and kept for
// --json.
#include "MessageLog.h"
#include "Progress.h"
#include "StandardOutput.h"
#include "Utf8.h"

#include <cstdio>

MessageLog* MessageLog::current_ = nullptr;

MessageLog::MessageLog() : previous_sink_(SetDebugOutputSink(&Receive)), previous_log_(current_) {
    current_ = this;
}

MessageLog::~MessageLog() {
    current_ = previous_log_;
    SetDebugOutputSink(previous_sink_);
}

void MessageLog::Receive(const wchar_t* text) {
    std::string line = utf8::WideToUtf8(text);
    std::string explanation = current_ != nullptr
                                  ? Explain(line, current_->context_, current_->bracketed_)
                                  : Explain(line, nullptr);
    standard_output::Flush();
    Progress::InterruptCurrent();
    std::fprintf(stderr, "%s\n", line.c_str());
    if (!explanation.empty()) {
        std::fprintf(stderr, "%s%s\n", kExplanationPrefix, explanation.c_str());
    }
    std::fflush(stderr);
    if (current_ != nullptr) {
        current_->messages_.push_back(std::move(line));
        current_->explanations_.push_back(std::move(explanation));
    }
}
