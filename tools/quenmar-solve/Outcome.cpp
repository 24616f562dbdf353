// Results to standard output, as text or as JSON.
#include "Outcome.h"
#include "Format.h"
#include "Json.h"

#include <cstdio>

std::string OutcomeJson(const Outcome& outcome, bool scalar,
                        const std::vector<std::string>& messages) {
    JsonWriter json;
    json.BeginObject();
    json.Key("result");
    json.Integer(outcome.result);
    json.Key("x");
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
    json.Key("messages");
    json.BeginArray();
    for (const std::string& message : messages) {
        json.String(message);
    }
    json.EndArray();
    json.EndObject();
    return json.Text();
}

int Report(const Outcome& outcome, bool json, bool scalar,
           const std::vector<std::string>& messages) {
    const bool solved = outcome.result == 1;
    if (json) {
        std::printf("%s\n", OutcomeJson(outcome, scalar, messages).c_str());
    } else if (solved) {
        for (const double value : outcome.x) {
            std::printf("%s\n", FormatDouble(value).c_str());
        }
    } else {
        std::fflush(stdout);
        std::fprintf(stderr, "quenmar-solve: not solved\n");
    }
    std::fflush(stdout);
    return solved ? kExitSolved : kExitNotSolved;
}
