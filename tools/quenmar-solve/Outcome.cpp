// Results to standard output, as text or as JSON; the verdict to standard error.
#include "Outcome.h"
#include "Format.h"
#include "Json.h"
#include "MessageLog.h"
#include "StandardOutput.h"

#include <cstdio>

// Builds and prints the report of a solve: OutcomeJson fills one object in a fixed order, and
// Report picks between it and bare values. In both forms standard output is written and flushed
// before the summary goes to standard error. The returned status is the one already stored in the
// outcome, since nothing is judged here.
std::string OutcomeJson(const Outcome& outcome, bool scalar, const MessageLog& log,
                        const std::function<void(JsonWriter&)>& details) {
    JsonWriter json;
    json.BeginObject();
    json.Key("result");
    json.Integer(outcome.result);
    json.Key("status");
    json.Integer(outcome.status);
    json.Key("x");
    // An x with result 1 is shown even when it failed the check and status is 1; text output
    // prints no value then.
    if (outcome.result != 1 || outcome.x.empty()) {
        json.Null();
    } else if (scalar) {
        json.Number(outcome.x.front());
    } else {
        json.BeginArray();
        for (const double value : outcome.x) {
            json.Number(value);
        }
        json.EndArray();
    }
    // Calling an empty std::function would throw, so a command without members of its own may pass
    // none.
    if (details) {
        details(json);
    }
    json.Key("summary");
    json.String(outcome.summary);
    json.Key("messages");
    json.BeginArray();
    for (const std::string& message : log.Messages()) {
        json.String(message);
    }
    json.EndArray();
    json.Key("explanations");
    json.BeginArray();
    for (const std::string& explanation : log.Explanations()) {
        json.String(explanation);
    }
    json.EndArray();
    json.EndObject();
    return json.Text();
}

int Report(const Outcome& outcome, bool json, bool scalar, const MessageLog& log,
           const std::function<void(JsonWriter&)>& details) {
    if (json) {
        standard_output::Write(OutcomeJson(outcome, scalar, log, details) + "\n");
    } else if (outcome.status == kExitSolved) {
        for (const double value : outcome.x) {
            standard_output::Write(FormatDouble(value) + "\n");
        }
    }
    // Flushing first keeps the values ahead of the summary when both streams share a terminal.
    standard_output::Flush();
    std::fprintf(stderr, "quenmar-solve: %s\n", outcome.summary.c_str());
    std::fflush(stderr);
    return outcome.status;
}

std::string Brief(double value) {
    // The longest "%.6g" text, such as -1.23457e-308, needs 13 characters and the terminator.
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}
